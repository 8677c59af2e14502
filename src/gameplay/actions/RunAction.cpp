/*
 * Fixes a straight run's duration and end point on enable, then interpolates between them as the
 * timeline advances.
 */
#include "gameplay/actions/RunAction.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace slowshot {

void RunAction::Reflect(engine::TypeBuilder<RunAction>& t) {
    t.Base<ActionBase>().Field("endPoint", &RunAction::endPoint);
}

void RunAction::OnEnable() {
    // GetSpeed is virtual, so a slide shortens this: (3,4) takes 5/6 s running, about 0.69 s
    // sliding.
    timeTotal = glm::length(endPoint) / GetSpeed();
    targetPoint_ = WorldPosition() + endPoint;
    ActionBase::OnEnable();
}

void RunAction::UpdateTime(float deltaTime) {
    ActionBase::UpdateTime(deltaTime);
    AdvanceTimeLine(deltaTime);
}

glm::vec2 RunAction::GetPositionByTimeLine(float t) {
    return glm::mix(WorldPosition(), targetPoint_, std::clamp(t, 0.0f, 1.0f));
}

} // namespace slowshot
