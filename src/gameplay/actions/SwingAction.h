#pragma once
// A swing on a rope (or any hanging move): progress along `endPoint` from the action object
// follows the `speed` curve; an optional target object travels with the character.
#include "gameplay/actions/ActionBase.h"
#include "gameplay/actions/CarriedBody.h"

namespace slowshot {

class SwingAction : public ActionBase {
public:
    glm::vec2 endPoint{0.0f}; ///< displacement from the action object
    /// Progress along the displacement as a function of timeLine (clamped to 0..1 when used).
    engine::KeyframeCurve speed = engine::KeyframeCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    StateCharacter stateCharacter = StateCharacter::Hangging1;
    /// Optional object that travels with the character (a rope handle, a zip-line trolley).
    engine::Ref<engine::GameObject> targetObject;
    /// Rope drawn towards endPoint by the path preview only.
    engine::Ref<engine::GameObject> rope;

    /// Finds the target's physics body, then the base enable, then places the target at the path's start.
    void OnEnable() override;
    void UpdateTime(float deltaTime) override;
    /// The path point at t; moves the target object (through its body when it has one) there.
    glm::vec2 GetPositionByTimeLine(float t) override;
    StateCharacter GetStateStart() const override { return stateCharacter; }
    /// Hanging by both hands (Hangging1, Hangging2) leaves no hand to aim with.
    bool CanControlHandLeft() const override;

    glm::vec2 targetPoint() const { return targetPoint_; }

    static void Reflect(engine::TypeBuilder<SwingAction>& t);

private:
    engine::Ref<CarriedBody> targetRigidbody_;
    glm::vec2 targetPoint_{0.0f};
};

} // namespace slowshot
