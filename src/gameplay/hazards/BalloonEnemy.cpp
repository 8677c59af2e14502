/*
 * Ties a balloon to its soldier through two callbacks: a touch on the relay leads to Burst, and
 * the soldier's death leads to Release. Until either happens, Update copies the anchor's position.
 * burst_ is shared by both paths and decides which of them removes the object.
 */
#include "gameplay/hazards/BalloonEnemy.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/SmartPool.h"
#include "gameplay/enemies/EnemyController.h"
#include "gameplay/hazards/OwnRelay.h"
#include "gameplay/player/RefCharacter.h"

namespace slowshot {

void BalloonEnemy::Awake() {
    if (!effectExplosion.empty()) effect_ = effectExplosion.Get(engine().resources());
    if (SmartPool* pool = SmartPool::Instance()) pool->Prewarm(effect_); // made with the segment, not in the frame it bursts
}

void BalloonEnemy::Start() {
    engine::Ref<BalloonEnemy> self(this);
    OwnRelay(gameObject())->triggerEnter = [self](engine::GameObject* other) {
        if (BalloonEnemy* b = self.Get()) b->Burst(other);
    };
    if (EnemyController* e = enemy.Get())
        e->callbackDie = [self] {
            if (BalloonEnemy* b = self.Get()) b->Release();
        };
}

void BalloonEnemy::Update() {
    if (engine::Transform* t = target.Get()) transform()->SetPosition(t->position());
}

void BalloonEnemy::Burst(engine::GameObject* other) {
    if (burst_ || !IsProjectileOrBlast(other)) return;
    // Set before the soldier is killed below, so that if his death calls Release, it does not
    // schedule a second removal.
    burst_ = true;
    // The effect appears at the first child when there is one, otherwise at the object's own
    // position; it is read before the object is destroyed.
    const glm::vec3 at = transform()->childCount() > 0 ? transform()->GetChild(0)->position() : transform()->position();
    scene().Destroy(gameObject());
    if (EnemyController* e = enemy.Get()) {
        e->DieByExplosionBalloon();
        if (RefCharacter* rig = e->refCharacter.Get()) rig->AddForceDie(diePhysicData);
    }
    if (effect_)
        if (SmartPool* pool = SmartPool::Instance()) pool->Spawn(effect_, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void BalloonEnemy::Release() {
    // Without an anchor Update stops setting the position, which would otherwise override the
    // physics movement started here.
    target.Reset();
    if (engine::Rigidbody2D* body = rigidbody2D.Get()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    if (!burst_) scene().Destroy(gameObject(), kReleasedLife);
}

} // namespace slowshot
