#pragma once
// A ballistic jump from the action object's position: launch speed and angle, gravity,
// over the authored timeTotal.
#include "gameplay/actions/ActionBase.h"

namespace slowshot {

class JumpAction : public ActionBase {
public:
    bool animEndJump = false; ///< play the landing animation at the end
    float speed = 12.0f;      ///< launch speed, units per second
    float angle = 45.0f;      ///< launch angle in degrees above +x (above 90 jumps leftwards)
    float gravity = 9.8f;     ///< downward acceleration, units per second squared
    glm::vec2 endPoint{1.0f, 1.0f}; ///< landing point relative to the object; read only by SetEndPoint
    /// Seconds before the end at which the landing animation may start.
    static constexpr float timeEndAnimation = 0.1f;
    /// Seconds before the end from which a following swing's hanging state may start.
    static constexpr float timeMixNextAction = 0.2f;

    /// Launch velocity from speed and angle; clears the blend latch; then the base enable.
    void OnEnable() override;
    void UpdateTime(float deltaTime) override;
    /// The arc at T = timeTotal * t seconds after take-off.
    glm::vec2 GetPositionByTimeLine(float t) override;
    StateCharacter GetStateStart() const override { return StateCharacter::Jump; }
    std::string_view GetRunAnimEnd() const override { return "jump_to_idle2"; }
    /// In the last 0.1 s when animEndJump is set.
    bool CanRunAnimEnd() const override;
    /// True once per enabling: the next action is a swing and the jump is in its last 0.2 s.
    bool CanMixNextAction(const ActionBase* nextAction) override;

    /// The arc position T seconds after take-off (not scaled by timeTotal).
    glm::vec2 UpdatePositionByTimeCurrent(float T) const;
    float GetPositionXByTime(float T) const;
    float GetPositionYByTime(float T) const;

    /// Authoring: aims the jump to land at `endPoint` (relative to the object) at the current
    /// angle, setting speed and timeTotal. A landing point behind the launch direction mirrors
    /// the angle (180 - angle) and solves again. Returns false, logs a warning and changes
    /// nothing when no jump at this angle or its mirror reaches the point.
    bool SetEndPoint(glm::vec2 endPoint);

    float vX() const { return vX_; }
    float vY() const { return vY_; }

    static void Reflect(engine::TypeBuilder<JumpAction>& t);

private:
    float vX_ = 0.0f;
    float vY_ = 0.0f;
    bool isMixing_ = false;
};

} // namespace slowshot
