/*
 * Evaluates a jump as a closed-form parabola, so a position depends on the timeline and not on
 * earlier frames. OnEnable turns speed and angle into a velocity, and position queries scale the
 * timeline back to flight seconds. SetEndPoint works the other way, deriving speed and flight time
 * from a landing point.
 */
#include "gameplay/actions/JumpAction.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameplay/actions/SwingAction.h"

namespace slowshot {

namespace {
constexpr float kDegToRad = 0.017453292f;

// Launch speed and flight time that carry a jump at `angleDeg` to `e`; false when none does.
bool SolveJump(glm::vec2 e, float angleDeg, float gravity, float& speed, float& duration) {
    float theta = angleDeg * kDegToRad;
    float c = std::cos(theta);
    // Solves e.y = e.x * tan(theta) - gravity * e.x^2 / (2 * speed^2 * cos^2(theta)) for speed. A
    // point above the launch line gives NaN, which the finite test rejects. At 45 degrees with
    // gravity 9.8, (4, 0) gives about 6.26 units per second and 0.90 s.
    speed = std::sqrt(e.x * e.x * gravity * 0.5f / (c * c) / (std::tan(theta) * e.x - e.y));
    duration = e.x / (speed * c);
    return std::isfinite(speed) && std::isfinite(duration) && speed > 0.0f && duration > 0.0f;
}
} // namespace

void JumpAction::Reflect(engine::TypeBuilder<JumpAction>& t) {
    t.Base<ActionBase>()
        .Field("animEndJump", &JumpAction::animEndJump)
        .Field("speed", &JumpAction::speed)
        .Field("angle", &JumpAction::angle)
        .Field("gravity", &JumpAction::gravity)
        .Field("endPoint", &JumpAction::endPoint);
}

void JumpAction::OnEnable() {
    isMixing_ = false;
    vX_ = speed * std::cos(angle * kDegToRad);
    vY_ = speed * std::sin(angle * kDegToRad);
    ActionBase::OnEnable();
}

void JumpAction::UpdateTime(float deltaTime) {
    ActionBase::UpdateTime(deltaTime);
    AdvanceTimeLine(deltaTime);
}

float JumpAction::GetPositionXByTime(float T) const { return WorldPosition().x + vX_ * T; }

float JumpAction::GetPositionYByTime(float T) const {
    return WorldPosition().y + vY_ * T - 0.5f * gravity * T * T;
}

glm::vec2 JumpAction::UpdatePositionByTimeCurrent(float T) const {
    return {GetPositionXByTime(T), GetPositionYByTime(T)};
}

glm::vec2 JumpAction::GetPositionByTimeLine(float t) { return UpdatePositionByTimeCurrent(timeTotal * t); }

bool JumpAction::CanRunAnimEnd() const {
    return animEndJump && timeLine + timeEndAnimation / timeTotal >= 1.0f;
}

bool JumpAction::CanMixNextAction(const ActionBase* nextAction) {
    if (isMixing_ || !nextAction) return false;
    if (!dynamic_cast<const SwingAction*>(nextAction)) return false;
    // With timeTotal 1 this opens past 0.8. The latch is set only after this test, so earlier
    // polls do not use up the single true.
    if (!(timeLine > (timeTotal - timeMixNextAction) / timeTotal)) return false;
    isMixing_ = true;
    return true;
}

bool JumpAction::SetEndPoint(glm::vec2 e) {
    float newSpeed = 0.0f;
    float newTime = 0.0f;
    float newAngle = angle;
    if (!SolveJump(e, newAngle, gravity, newSpeed, newTime)) {
        newAngle = 180.0f - angle;
        if (!SolveJump(e, newAngle, gravity, newSpeed, newTime)) {
            engine::Log::Warning("JumpAction \"" + (gameObject() ? gameObject()->name() : std::string("?")) +
                                 "\": no jump at " + std::to_string(angle) + " degrees lands at (" +
                                 std::to_string(e.x) + ", " + std::to_string(e.y) + "); jump left unchanged");
            return false;
        }
    }
    endPoint = e;
    // The arc reads vX_ and vY_, which OnEnable derives, so the new speed and angle shape it from
    // the next enable.
    speed = newSpeed;
    timeTotal = newTime;
    angle = newAngle;
    return true;
}

} // namespace slowshot
