#pragma once
// The rolling drum: the first object tagged "Bullet" that reaches its relay (the heavy round;
// projectiles and physics contacts both arrive there) sends it rolling away from
// the side it was hit on at 40 units per second; its hole turns as it rolls. The hole's
// angle is 300 degrees per unit rolled plus the drum body's own turn angle in degrees.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
class Rigidbody2D;
class Transform;
} // namespace engine

namespace slowshot {

class DrumTrigger : public engine::Component {
public:
    /// Rolling speed, units per second.
    static constexpr float kRollSpeed = 40.0f;
    /// Hole turn per unit rolled, degrees.
    static constexpr float kDegreesPerUnit = 300.0f;

    engine::Ref<engine::Rigidbody2D> rigid;
    bool isTrigger = false;
    engine::Ref<engine::Transform> transformHole;
    float isXTransform = 0.0f;

    /// Rolls away from a hit `x` units to the right of the drum (left of it when negative).
    void Trigger(float x);

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<DrumTrigger>& t) {
        t.Field("rigid", &DrumTrigger::rigid).Field("transformHole", &DrumTrigger::transformHole);
    }

private:
    void Hit(engine::GameObject* other);
};

} // namespace slowshot
