// Gun icons: the atlas "Gun" holds one sprite per gun, named by the gun's id.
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

} // namespace slowshot
