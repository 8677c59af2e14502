/*
 * Waits for the first bullet, which sets the drum rolling away from the side it was hit on. From
 * then on Update turns the hole to match the distance rolled from the starting x.
 */
#include "gameplay/hazards/DrumTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/hazards/OwnRelay.h"

namespace slowshot {

void DrumTrigger::Awake() {
    isXTransform = transform()->position().x;
    engine::Ref<DrumTrigger> self(this);
    OwnRelay(gameObject())->triggerEnter = [self](engine::GameObject* other) {
        if (DrumTrigger* d = self.Get()) d->Hit(other);
    };
}

void DrumTrigger::Hit(engine::GameObject* other) {
    if (isTrigger || !other || !other->CompareTag("Bullet")) return;
    Trigger(other->transform()->position().x - transform()->position().x);
    isTrigger = true;
}

void DrumTrigger::Trigger(float x) {
    // x is the bullet's offset from the drum: a hit from the right rolls it left, and an offset of
    // exactly zero rolls it right.
    if (engine::Rigidbody2D* body = rigid.Get()) body->SetVelocity({x > 0.0f ? -kRollSpeed : kRollSpeed, 0.0f});
}

void DrumTrigger::Update() {
    if (!isTrigger) return;
    engine::Transform* hole = transformHole.Get();
    if (!hole) return;
    const engine::Rigidbody2D* body = rigid.Get();
    const float turn = body ? body->rotation() : 0.0f;
    glm::vec3 e = hole->localEulerAngles();
    // Two units to the right of the start gives -2 * kDegreesPerUnit, plus the body's own
    // rotation.
    e.z = (isXTransform - transform()->position().x) * kDegreesPerUnit + turn;
    hole->SetLocalEulerAngles(e);
}

} // namespace slowshot
