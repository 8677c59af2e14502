/*
 * Carries a target object and the character along one straight displacement. OnEnable must run
 * first, because it caches the target's body and the world end point that the position query uses;
 * that query also places the target, so asking for a position has a side effect.
 */
#include "gameplay/actions/MoveTargetAction.h"

#include <string>

#include "engine/core/Log.h"
#include "gameplay/actions/CarriedPath.h"

namespace slowshot {

void MoveTargetAction::Reflect(engine::TypeBuilder<MoveTargetAction>& t) {
    t.Base<ActionBase>()
        .Field("endPoint", &MoveTargetAction::endPoint)
        .Field("speed", &MoveTargetAction::speed)
        .Field("stateCharacter", &MoveTargetAction::stateCharacter)
        .Field("targetObject", &MoveTargetAction::targetObject);
}

void MoveTargetAction::OnEnable() {
    targetRigidbody_.Reset();
    glm::vec2 p = WorldPosition();
    if (engine::GameObject* target = targetObject.Get()) {
        targetRigidbody_ = target->GetComponent<CarriedBody>();
        target->transform()->SetPosition({p.x, p.y, target->transform()->position().z});
        if (CarriedBody* body = targetRigidbody_.Get()) body->SetBodyPosition(p);
    } else {
        engine::Log::Error("MoveTargetAction \"" + gameObject()->name() + "\" has no targetObject");
    }
    targetPoint_ = p + endPoint;
    ActionBase::OnEnable();
}

void MoveTargetAction::UpdateTime(float deltaTime) {
    // The base call sets the time scale from the current timeline, so it comes before the step.
    ActionBase::UpdateTime(deltaTime);
    AdvanceTimeLine(deltaTime);
}

glm::vec2 MoveTargetAction::GetPositionByTimeLine(float t) {
    return CarryAlongPath(WorldPosition(), targetPoint_, speed, t, targetObject.Get(), targetRigidbody_.Get());
}

} // namespace slowshot
