#pragma once
// A straight run from the action object's position by `endPoint`, at 6 units per second of game time.
#include "gameplay/actions/ActionBase.h"

namespace slowshot {

class RunAction : public ActionBase {
public:
    /// The run's displacement from the action object.
    glm::vec2 endPoint{0.0f};
    /// Units per second of game time.
    static constexpr float speed = 6.0f;

    /// timeTotal = |endPoint| / GetSpeed(); targetPoint = position + endPoint; then the base enable.
    void OnEnable() override;
    void UpdateTime(float deltaTime) override;
    /// lerp(position, targetPoint, clamp01(t)).
    glm::vec2 GetPositionByTimeLine(float t) override;
    StateCharacter GetStateStart() const override { return StateCharacter::Run; }
    virtual float GetSpeed() const { return speed; }

    glm::vec2 targetPoint() const { return targetPoint_; }

    static void Reflect(engine::TypeBuilder<RunAction>& t);

private:
    glm::vec2 targetPoint_{0.0f};
};

} // namespace slowshot
