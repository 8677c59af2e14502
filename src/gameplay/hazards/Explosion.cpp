/*
 * Carries out a blast as one pass over the colliders in a circle: each one's relay is told first,
 * then its body is thrown if it still exists. The DoExplosion overloads funnel into the one
 * without arguments and store what they are given in the component, so a reused blast keeps its
 * last radius and mask until a caller sets new ones. Spawn takes a blast from the pool and
 * detonates it within the same call.
 */
#include "gameplay/hazards/Explosion.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShakeAnimator.h"
#include "engine/core/Scene.h"
#include "foundation/SmartPool.h"
#include "gameplay/enemies/Strike.h"
#include "gameplay/enemies/TriggerEvent.h"

namespace slowshot {

void Explosion::Awake() {
    found_.reserve(kExpectedFound);
    Strike::Of(gameObject());
}

void Explosion::DoExplosion(engine::LayerMask mask, float blastRadius) {
    radius = blastRadius;
    DoExplosion(mask);
}

void Explosion::DoExplosion(engine::LayerMask mask) {
    layerMask = mask;
    DoExplosion();
}

void Explosion::DoExplosion() {
    const glm::vec3 at = transform()->position();
    Strike::Of(gameObject())->Begin(); // each detonation reaches every character once
    if (shakeCamera)
        if (auto* shake = scene().FindObjectOfType<engine::ShakeAnimator>()) shake->SetTrigger(shake->trigger);
    engine().physics().OverlapCircleAll({at.x, at.y}, radius, layerMask, found_);
    engine::Ref<Explosion> self(this);
    for (const auto& ref : found_) {
        // A relay may set off another blast or destroy things: re-check both sides each time.
        if (!self) return;
        engine::Collider2D* c = ref.Get();
        if (!c) continue;
        engine::GameObject* g = c->gameObject();
        if (TriggerEvent* relay = g->GetComponent<TriggerEvent>()) relay->OnEnter(gameObject());
        if (!ref) continue;
        engine::Rigidbody2D* body = g->GetComponent<engine::Rigidbody2D>();
        if (body && body->bodyType() == engine::RigidbodyType2D::Dynamic && body->simulated()) {
            const glm::vec3 d = g->transform()->position() - at;
            const float len = glm::length(d);
            // A body centred on the blast has no direction, so it gets zero velocity instead of a
            // division by zero. An offset of (3, 4, 0) has length 5 and direction (0.6, 0.8),
            // which with force 25 gives (15, 20) at any distance.
            const glm::vec3 n = len > 1e-6f ? d / len : glm::vec3(0.0f);
            body->SetVelocity(glm::vec2(n.x, n.y) * force);
        }
    }
}

Explosion* Explosion::Spawn(const std::shared_ptr<const engine::Template>& blast, glm::vec3 position,
                            engine::LayerMask mask, float blastRadius) {
    SmartPool* pool = SmartPool::Instance();
    // A missing template or pool ends here without a log; the error below is for a spawn that gave
    // no usable blast.
    if (!blast || !pool) return nullptr;
    // glm takes w first, so this is the identity rotation.
    engine::GameObject* g = pool->Spawn(blast, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Explosion* e = g ? g->GetComponent<Explosion>() : nullptr;
    if (!e) {
        engine::Log::Error("blast template has no Explosion component; nothing blew up");
        return nullptr;
    }
    e->DoExplosion(mask, blastRadius);
    return e;
}

} // namespace slowshot
