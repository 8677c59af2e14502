/*
 * Listens on its object's relay from Start and, at the first projectile or blast, enables the
 * listed arrows and plays the sound.
 */
#include "gameplay/hazards/ArrawTrigger.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Collider2D.h"
#include "gameplay/enemies/Bullet.h"
#include "gameplay/hazards/OwnRelay.h"

namespace slowshot {

void ArrawTrigger::Start() {
    isDie = false;
    engine::Ref<ArrawTrigger> self(this);
    OwnRelay(gameObject())->triggerEnter = [self](engine::GameObject* other) {
        if (ArrawTrigger* a = self.Get()) a->Fire(other);
    };
}

void ArrawTrigger::Fire(engine::GameObject* other) {
    if (isDie || !IsProjectileOrBlast(other)) return;
    // Set before the releases below, so a further touch stops at the check above even if it comes
    // while they run.
    isDie = true;
    if (auto* box = gameObject()->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
    for (const auto& arrow : listBullet)
        if (Bullet* b = arrow.Get()) b->SetEnabled(true);
    if (engine::AudioSource* a = audio.Get()) a->Play();
}

} // namespace slowshot
