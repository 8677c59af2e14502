/*
 * Awake resolves the casing and magazine templates, fills the pool with them and collects the
 * flash's drawables, which Shoot, Reload and SetLayer then use. The object references are
 * optional: a part that is not set is skipped and the rest still works.
 */
#include "gameplay/player/GunController.h"

#include "core/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/SmartPool.h"

namespace slowshot {

void GunController::Awake() {
    if (!cartouche.empty()) casing_ = cartouche.Get(engine().resources());
    if (!managine.empty()) magazine_ = managine.Get(engine().resources());
    // Made with the gun (while the level loads): the first shot and reload make nothing.
    if (SmartPool* pool = SmartPool::Instance()) {
        pool->Prewarm(casing_, kWarmCasings);
        pool->Prewarm(magazine_);
    }
    if (engine::GameObject* flash = effectShoot.Get()) {
        std::vector<engine::Drawable*> found;
        flash->GetComponentsInChildren<engine::Drawable>(found, true);
        flashDrawables_.assign(found.begin(), found.end());
        flash->SetActive(false); // nothing shows until the first shot
    }
}

void GunController::Shoot() {
    if (engine::GameObject* flash = effectShoot.Get()) {
        // The flash may still be active from the last shot, when SetActive(true) alone would
        // change nothing; switching it off first makes it restart.
        flash->SetActive(false);
        flash->SetActive(true);
    }
    if (engine::Transform* at = posCartouche.Get(); at && casing_)
        if (SmartPool* pool = SmartPool::Instance()) pool->Spawn(casing_, at->position(), at->rotation());
    if (engine::AudioSource* a = audioShoot.Get()) a->Play();
}

void GunController::Reload() {
    if (engine::Transform* at = posManagine.Get(); at && magazine_)
        if (SmartPool* pool = SmartPool::Instance()) pool->Spawn(magazine_, at->position(), at->rotation());
}

void GunController::SetLayer(int order) {
    // Stored even when there is no sprite to apply it to, so sortingOrder() returns the last order
    // asked for.
    sortingOrder_ = order;
    if (engine::SpriteRenderer* s = spriteRenderer.Get()) s->sortingOrder = order;
    for (const auto& d : flashDrawables_)
        if (engine::Drawable* live = d.Get()) live->sortingOrder = order;
}

int GunController::SetSkin(int skin) {
    const GameManager* gm = GameManager::Instance();
    // The skin is settled before the sprite name is built: gun 3 asked for a skin it cannot show
    // gets "3_1". Without a GameManager skin 1 is used, whatever was asked for.
    const int shown = gm ? gm->GetShowableSkinOfGun(idGun, skin) : 1;
    if (engine::SpriteRenderer* s = spriteRenderer.Get())
        s->SetSprite("GunSkin", std::to_string(idGun) + "_" + std::to_string(shown));
    return shown;
}

} // namespace slowshot
