#pragma once
// A move that carries a target object (a lift, a cart, a hook) along `endPoint` with the
// character, progress following the `speed` curve. The target is required.
#include "gameplay/actions/ActionBase.h"
#include "gameplay/actions/CarriedBody.h"

namespace slowshot {

class MoveTargetAction : public ActionBase {
public:
    glm::vec2 endPoint{0.0f}; ///< displacement from the action object
    /// Progress along the displacement as a function of timeLine (clamped to 0..1 when used).
    engine::KeyframeCurve speed = engine::KeyframeCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    StateCharacter stateCharacter = StateCharacter::Hangging1;
    /// The object carried along; required (an action without one logs an error and moves only the character).
    engine::Ref<engine::GameObject> targetObject;

    /// Finds the target's physics body, moves the target to the action object, then the base enable.
    void OnEnable() override;
    void UpdateTime(float deltaTime) override;
    /// The path point at t; moves the target object (through its body when it has one) there.
    glm::vec2 GetPositionByTimeLine(float t) override;
    StateCharacter GetStateStart() const override { return stateCharacter; }

    glm::vec2 targetPoint() const { return targetPoint_; }

    static void Reflect(engine::TypeBuilder<MoveTargetAction>& t);

private:
    engine::Ref<CarriedBody> targetRigidbody_;
    glm::vec2 targetPoint_{0.0f};
};

} // namespace slowshot
