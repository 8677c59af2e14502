/*
 * Takes the mine from waiting through aiming and flight to its blast. SetTarGet accepts the first
 * target, turns the beams and starts Launch, which sets isMove when the aiming time is over;
 * Update then closes in until it calls Explosion. A projectile gets to Explosion straight from the
 * relay, so isDie keeps the two paths to one blast.
 */
#include "gameplay/hazards/LaserExplosion.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/SmartPool.h"
#include "gameplay/hazards/Explosion.h"
#include "gameplay/hazards/LaserExplosionChild.h"
#include "gameplay/hazards/OwnRelay.h"

namespace slowshot {

void LaserExplosion::Awake() {
    if (!efectTNTExplosion.empty()) blast_ = efectTNTExplosion.Get(engine().resources());
    if (SmartPool* pool = SmartPool::Instance()) pool->Prewarm(blast_); // made with the segment, not in the frame it blows
}

void LaserExplosion::Start() {
    isDie = false;
    time = 0.0f;
    engine::Ref<LaserExplosion> self(this);
    OwnRelay(gameObject())->triggerEnter = [self](engine::GameObject* other) {
        LaserExplosion* m = self.Get();
        if (m && IsProjectile(other)) m->Explosion();
    };
}

void LaserExplosion::SetTarGet(engine::Transform* target) {
    // Once a target is held, a report from another beam is dropped and cannot start a second
    // launch.
    if (targetPlayer || !target) return;
    if (engine::AudioSource* a = audioLaser.Get()) a->Play();
    targetPlayer = target;
    if (engine::Transform* beams = listLaser.Get())
        for (engine::Transform* c : beams->children())
            if (auto* beam = c->gameObject()->GetComponent<LaserExplosionChild>()) {
                beam->target = target;
                // The same duration as the wait in Launch, so the swing ends about when the flight
                // begins.
                beam->ActionTarget(timeTarget);
            }
    StartRoutine(Launch());
}

engine::Routine LaserExplosion::Launch() {
    co_await engine::WaitForSeconds(timeTarget);
    isMove = true;
}

void LaserExplosion::Update() {
    if (!isMove || isDie) return;
    engine::Transform* t = targetPlayer.Get();
    if (!t) return;
    // The field time hides the inherited time(), hence the qualified call.
    time += ::engine::Component::time().deltaTime;
    const float k = timeMove > 0.0f ? std::clamp(time / timeMove, 0.0f, 1.0f) : 1.0f;
    const glm::vec2 goal{t->position().x, t->position().y};
    engine::Rigidbody2D* body = rigid.Get();
    const glm::vec2 p = body ? body->position() : glm::vec2(transform()->position());
    // The share is taken from the gap that remains, not from the first one. With timeMove 1.5 and
    // 0.3 seconds flown, k is 0.2 and a gap of 10 shrinks to 8 in that frame.
    const glm::vec2 next = p + (goal - p) * k;
    if (body) body->SetPosition(next);
    else transform()->SetPosition({next, transform()->position().z});
    const glm::vec2 d = goal - next;
    if (glm::dot(d, d) < kReachSquared) Explosion();
}

void LaserExplosion::Explosion() {
    if (isDie) return;
    isDie = true;
    // Qualified because plain Explosion means this method here. With no template there is no
    // blast, but the mine is still removed.
    slowshot::Explosion::Spawn(blast_, transform()->position(), layerMask, radius);
    engine().scene().Destroy(gameObject());
}

} // namespace slowshot
