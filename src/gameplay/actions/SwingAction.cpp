/*
 * Moves a character along a displacement shaped by the speed curve, taking an optional target
 * object with it. OnEnable prepares the body and end point that GetPositionByTimeLine needs, and
 * UpdateTime advances the timeline.
 */
#include "gameplay/actions/SwingAction.h"

#include "gameplay/actions/CarriedPath.h"

namespace slowshot {

void SwingAction::Reflect(engine::TypeBuilder<SwingAction>& t) {
    t.Base<ActionBase>()
        .Field("endPoint", &SwingAction::endPoint)
        .Field("speed", &SwingAction::speed)
        .Field("stateCharacter", &SwingAction::stateCharacter)
        .Field("targetObject", &SwingAction::targetObject)
        .Field("rope", &SwingAction::rope);
}

void SwingAction::OnEnable() {
    // Drops the body found by an earlier enable, which would otherwise remain when the target is
    // now unset.
    targetRigidbody_.Reset();
    if (engine::GameObject* target = targetObject.Get()) targetRigidbody_ = target->GetComponent<CarriedBody>();
    timeLine = 0.0f;
    targetPoint_ = WorldPosition() + endPoint;
    ActionBase::OnEnable();
    // Called for its side effect, so it must follow the body lookup and targetPoint_.
    GetPositionByTimeLine(0.0f); // the target waits at the start of the path
}

void SwingAction::UpdateTime(float deltaTime) {
    ActionBase::UpdateTime(deltaTime);
    AdvanceTimeLine(deltaTime);
}

glm::vec2 SwingAction::GetPositionByTimeLine(float t) {
    return CarryAlongPath(WorldPosition(), targetPoint_, speed, t, targetObject.Get(), targetRigidbody_.Get());
}

bool SwingAction::CanControlHandLeft() const {
    return stateCharacter != StateCharacter::Hangging1 && stateCharacter != StateCharacter::Hangging2;
}

} // namespace slowshot
