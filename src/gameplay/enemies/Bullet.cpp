#include "gameplay/enemies/Bullet.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/DeSpawnByTime.h"
#include "foundation/SmartPool.h"
#include "gameplay/enemies/Strike.h"
#include "gameplay/enemies/TriggerEvent.h"

namespace slowshot {

namespace {
// A frame's segment rarely crosses more than a few boxes; reserving avoids growth later.
constexpr size_t kExpectedHits = 16;

float DistanceSquared2D(glm::vec3 a, glm::vec2 b) {
    glm::vec2 d = glm::vec2(a) - b;
    return glm::dot(d, d);
}
} // namespace

void Bullet::Reflect(engine::TypeBuilder<Bullet>& t) {
    t.Field("speed", &Bullet::speed)
        .Field("lifeTime", &Bullet::lifeTime)
        .Field("effect", &Bullet::effect)
        .Field("layerTrigger", &Bullet::layerTrigger)
        .Field("effectBulletTrigger", &Bullet::effectBulletTrigger)
        .Field("layerTriggerEffect", &Bullet::layerTriggerEffect)
        .Field("force", &Bullet::force)
        .Field("audioImpact", &Bullet::audioImpact);
}

void Bullet::Awake() {
    hitAll.reserve(kExpectedHits);
    // Its strike too: a trap's arrows lie in the level disabled and first fly in a level's frame.
    Strike::Of(gameObject());
    // A projectile is made while a level loads (its pool is warmed then): so is its impact's.
    if (SmartPool* pool = SmartPool::Instance()) pool->Prewarm(ImpactTemplate());
}

void Bullet::OnEnable() {
    time = 0.0f;
    Strike::Of(gameObject())->Begin(); // a new flight: it may reach every character once again
    if (engine::TrailRenderer* trail = effect.Get()) trail->Clear();
    if (SetsLastPositionOnEnable()) lastPoss = transform()->position();
}

float Bullet::FrameTime() const { return Component::time().deltaTime; }

const std::shared_ptr<const engine::Template>& Bullet::ImpactTemplate() {
    if (!impactLoaded_) {
        impactLoaded_ = true;
        if (!effectBulletTrigger.empty()) impact_ = effectBulletTrigger.Get(engine().resources());
    }
    return impact_;
}

void Bullet::Remove() {
    if (gameObject()->GetComponent<DeSpawnByTime>()) {
        if (SmartPool* pool = SmartPool::Instance()) {
            pool->Despawn(gameObject());
            return;
        }
    }
    scene().Destroy(gameObject());
}

void Bullet::Update() {
    if (lifeTime <= time) {
        // A finished projectile flies no further: a shot that ended on a wall must not
        // step past it and reach what stands behind on the frame it is removed.
        Remove();
        return;
    }
    lastPoss = transform()->position();
    Move();
    CheckTrigger();
}

void Bullet::Move() {
    const float dt = FrameTime();
    engine::Transform* t = transform();
    t->SetPosition(t->position() + t->right() * (speed * dt));
    time += dt;
}

void Bullet::PlayAudioImpact() {
    if (engine::AudioSource* a = audioImpact.Get(); a && !a->isPlaying()) a->Play();
}

void Bullet::CheckTrigger() {
    const glm::vec3 here = transform()->position();
    engine::PhysicsWorld& physics = engine().physics();
    physics.LinecastAll(glm::vec2(lastPoss), glm::vec2(here), layerTrigger, hitAll);
    const glm::vec3 step = lastPoss - here;
    maxDistance = glm::dot(step, step);

    // The nearest surface limits what this frame's segment reaches.
    for (const engine::RaycastHit2D& hit : hitAll) {
        engine::GameObject* g = hit.gameObject();
        if (!g || !layerTriggerEffect.Contains(g->layer())) continue;
        checkDistance = DistanceSquared2D(lastPoss, hit.point);
        if (checkDistance < maxDistance) maxDistance = checkDistance;
    }

    const glm::vec3 right = transform()->right();
    for (const engine::RaycastHit2D& hit : hitAll) {
        engine::GameObject* g = hit.gameObject(); // empty once an earlier hit destroyed it
        if (!g) continue;
        checkDistance = DistanceSquared2D(lastPoss, hit.point);
        if (checkDistance > maxDistance) continue;
        PlayAudioImpact();
        triggerEvent = g->GetComponent<TriggerEvent>();
        if (TriggerEvent* relay = triggerEvent.Get()) {
            relay->OnEnter(gameObject());
            if (engine::Rigidbody2D* body = hit.rigidbody();
                body && body->bodyType() == engine::RigidbodyType2D::Dynamic && body->simulated())
                body->SetVelocity(glm::vec2(right) * force);
            continue; // hit boxes do not stop the projectile
        }
        const int layer = g->layer();
        if (!layerTriggerEffect.Contains(layer)) continue;
        if (const auto& impact = ImpactTemplate())
            if (SmartPool* pool = SmartPool::Instance())
                pool->Spawn(impact, glm::vec3(hit.point, 0.0f), glm::quat(1, 0, 0, 0));
        if (layer == kLayerEndsProjectiles) {
            time = lifeTime;
            transform()->SetPosition(glm::vec3(hit.point, 0.0f));
        }
    }
}

} // namespace slowshot
