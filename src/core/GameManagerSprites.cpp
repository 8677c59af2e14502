// Gun pictures: the atlas "Gun" holds one icon per gun, named by the gun's id; the atlas
// "GunSkin" one picture per skin, "<id>_<skin>" (skin 1 looks like the icon).
#include <string>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"

namespace slowshot {

GameManager::GunSprite GameManager::LoadSpriteGun(int id) {
    GunSprite result;
    engine::Engine* e = engine::Engine::Current();
    if (!e) return result;
    result.atlas = e->platform().renderer().atlases().Get("Gun"); // logs a missing atlas once
    if (!result.atlas) return result;
    result.frame = result.atlas->Find(std::to_string(id));
    if (result.frame < 0) engine::Log::Error("Atlas \"Gun\" has no sprite \"" + std::to_string(id) + "\"");
    return result;
}

void GameManager::LoadGunPictures() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    for (const char* atlas : {"Gun", "GunSkin"}) e->platform().renderer().atlases().Get(atlas); // logs a missing one once
}

int GameManager::GetShowableSkinOfGun(int id, int skin) const {
    if (skin < 1 || skin > GetMaxSkinByID(id)) return 1;
    engine::Engine* e = engine::Engine::Current();
    if (!e || skin == 1) return skin;
    const engine::SpriteAtlas* atlas = e->platform().renderer().atlases().Get("GunSkin"); // logs a missing atlas once
    if (!atlas) return 1;
    const std::string name = std::to_string(id) + "_" + std::to_string(skin);
    if (atlas->Find(name) >= 0) return skin;
    // The table promises a skin the atlas does not draw: the first skin, never an invisible gun.
    engine::Log::Warning("Atlas \"GunSkin\" has no sprite \"" + name + "\"; gun " + std::to_string(id) +
                         " shows skin 1");
    return 1;
}

int GameManager::GetSkinOfPlayersGun(int id) const {
    return id == GetIDCurrentGun() ? GetShowableSkinOfGun(id, GetIDSkinCurrentGun()) : 1;
}

} // namespace slowshot
