#pragma once
// One movement action of a checkpoint segment's path, and the records it is authored with.
//
// An action owns a normalised timeline `timeLine` that runs from 0 to 1 over `timeTotal`
// seconds of game time. While the player controller runs it, the timeline alone decides
// the character's position and tilt, the global time scale (slow-motion windows tied to
// groups of enemies), the gun's aim window and aim point, and the camera-target offset.
// The concrete shapes are RunAction, SlideAction, JumpAction, SwingAction and MoveTargetAction.
//
// What an action needs from the player controller: each frame the controller calls, in
// this order, GetStateStart (only while timeLine is exactly 0), GetCurrentTargetGunData and
// IsNotTargetEnemy (aiming), UpdateTime(game-time delta), CanMixNextAction(next),
// GetPosition, GetRotation, GetLocalPointTargetCam, CanRunAnimEnd / GetRunAnimEnd; it reads
// timeLine, isReloadBullet and the first action's isLoop, and sets timeLine = 0 when it
// starts an action. Nothing here runs on its own: an action has no Update.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "gameplay/enemies/EnemyBase.h"
#include "gameplay/player/StateCharacter.h"

namespace slowshot {

/// A time-scale curve over a range of the timeline. The range is open at both ends; a range
/// whose endTime is not greater than its startTime never matches.
struct CurveByDeltaTimeLine {
    float startTime = 0.0f;
    float endTime = 0.0f;
    /// Time scale as a function of the range fraction (t - startTime) / (endTime - startTime).
    engine::KeyframeCurve animationCurve = engine::KeyframeCurve::Constant(0.0f, 1.0f, 1.0f);

    static void Reflect(engine::TypeBuilder<CurveByDeltaTimeLine>& t);
};

/// One slow-motion entry: a point window (time > 0) or a range entry (time <= 0).
struct SlowMotionData {
    /// Greater than 0: centre of a point window on the timeline; otherwise a range entry.
    float time = 0.0f;
    /// When set and all enemyTarget are dead, the player stops aiming while this entry covers the timeline.
    bool lastTarget = true;
    /// The enemies this slow motion is for.
    std::vector<engine::Ref<EnemyBase>> enemyTarget;
    /// Range and curve of a range entry.
    CurveByDeltaTimeLine curveByDeltaTimeLine;

    /// False when enemyTarget is empty; otherwise true when every listed enemy is dead.
    /// A slot that no longer names a live object (never set, or destroyed) counts as dead:
    /// there is nothing left there to shoot.
    bool IsAllEnemyDie() const;

    static void Reflect(engine::TypeBuilder<SlowMotionData>& t);
};

/// One aim window: the aim point sweeps from startTarget to endTarget while
/// startTime <= timeLine <= endTime (both ends inclusive).
struct TargetGun {
    float startTime = 0.3f;
    float endTime = 0.7f; ///< must be greater than startTime (templates are checked)
    glm::vec2 startTarget{4.0f, 4.0f}; ///< relative to the action object's world position
    glm::vec2 endTarget{5.0f, 3.0f};
    /// Progress from startTarget to endTarget as a function of the window fraction.
    engine::KeyframeCurve animationCurve = engine::KeyframeCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    static void Reflect(engine::TypeBuilder<TargetGun>& t);
};

} // namespace slowshot

/// Aim windows are read as records and then checked: a window must have a length.
template <> struct engine::FieldTraits<slowshot::TargetGun> {
    static const char* Name() { return "aim window"; }
    static bool Read(const nlohmann::json& v, slowshot::TargetGun& out, FieldContext& c) {
        if (!ReadRecord(RecordInfo<slowshot::TargetGun>(), &out, v, c)) return false;
        if (!(out.endTime > out.startTime)) {
            c.error = "endTime (" + std::to_string(out.endTime) + ") must be greater than startTime (" +
                      std::to_string(out.startTime) + ")";
            return false;
        }
        return true;
    }
};

namespace slowshot {

class ActionBase : public engine::Component {
public:
    /// Game seconds that a point window spans.
    static constexpr float timeSlow = 0.8f;
    /// Time scale at the centre of a point window.
    static constexpr float minSlow = 0.2f;
    /// Smoothing time (s) of the time scale's recovery once a window's enemies are dead.
    static constexpr float smoothTimeScale = 0.1f;
    /// Sizes of the authoring drawing; no effect on play.
    static constexpr float DELTA_GUN = 0.5f;
    static constexpr float DELTA_CENTER = 1.2f;

    // Authored fields (template names as written), in declaration order.
    float timeLine = 0.0f; ///< current position, 0..1; reaching 1 completes the action
    bool isFlip = false;   ///< the character faces left during this action
    bool isReloadBullet = false; ///< the player reloads when this action completes
    bool isLoop = false;   ///< on the first action of a list: the list restarts after its last action
    /// Body tilt in degrees about the view axis, as a function of timeLine.
    engine::KeyframeCurve rotationData = engine::KeyframeCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    std::vector<SlowMotionData> slowMotionPoints;
    std::vector<TargetGun> targetGun{TargetGun{}};
    /// Progress of the camera-target offset from startCam to endCam, as a function of timeLine.
    engine::KeyframeCurve cameraTarget = engine::KeyframeCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    glm::vec2 startCam{0.0f};
    glm::vec2 endCam{0.0f};
    /// Seconds of game time for the whole action (computed for runs and slides).
    float timeTotal = 1.0f;

    // Virtual operations.
    /// Whether the left arm may aim and fire during this action.
    virtual bool CanControlHandLeft() const { return true; }
    /// Resets the timeline and derives the point-window width and shape. Overrides compute
    /// their own fields first and then call this.
    void OnEnable() override;
    virtual std::string_view GetRunAnimStart() const { return {}; }
    /// Animation to play once near the end of the action (empty: none).
    virtual std::string_view GetRunAnimEnd() const { return {}; }
    /// Whether the end animation may start now.
    virtual bool CanRunAnimEnd() const { return false; }
    /// Whether `nextAction`'s start state may be applied before this action ends.
    virtual bool CanMixNextAction(const ActionBase* nextAction);
    /// Sets the global time scale from the current timeline; overrides then advance timeLine.
    virtual void UpdateTime(float deltaTime);
    /// World position of the character at timeline position t.
    virtual glm::vec2 GetPositionByTimeLine(float t);
    /// Body tilt in degrees at t.
    virtual float GetRotationByTimeLine(float t) const { return rotationData.Evaluate(t); }
    glm::vec2 GetPosition() { return GetPositionByTimeLine(timeLine); }
    float GetRotation() const { return GetRotationByTimeLine(timeLine); }
    /// The animation state the character takes when this action starts.
    virtual StateCharacter GetStateStart() const { return StateCharacter::Idle; }

    // Camera target.
    void SetStartCamPoint(glm::vec2 pos) { startCam = pos; }
    void SetEndCamPoint(glm::vec2 pos) { endCam = pos; }
    /// startCam + (endCam - startCam) * clamp01(cameraTarget(t)).
    glm::vec2 GetLocalPointTargetCamByLifeTime(float t) const;
    glm::vec2 GetLocalPointTargetCam() const { return GetLocalPointTargetCamByLifeTime(timeLine); }

    // Slow motion.
    /// The last entry in list order whose window (point) or open range covers t; nullptr when none.
    const SlowMotionData* GetSlowMotionDataByTimeLife(float t) const;
    const SlowMotionData* GetSlowMotionDataCurrent() const { return GetSlowMotionDataByTimeLife(timeLine); }
    /// True when the entry covering the timeline has lastTarget set and all its enemies are dead.
    bool IsNotTargetEnemy() const;
    /// The time scale at t. When the covering entry's enemies are all dead it instead moves
    /// the current global time scale towards 1 (critically damped, 0.1 s, over this frame's
    /// scaled delta), so it keeps state: call it once per frame.
    float GetTimeScaleByTimeLife(float t);
    float GetTimeScale() { return GetTimeScaleByTimeLife(timeLine); }
    /// c.animationCurve at the range fraction of t, unclamped (0 for an empty range).
    float GetCurrentValueCurveByTime(const CurveByDeltaTimeLine& c, float t) const;
    float GetCurrentValueCurve(const CurveByDeltaTimeLine& c) const { return GetCurrentValueCurveByTime(c, timeLine); }

    // Aim.
    /// The first aim window in list order with startTime <= t <= endTime; nullptr when none.
    const TargetGun* GetTargetGunByTime(float t) const;
    const TargetGun* GetCurrentTargetGunData() const { return GetTargetGunByTime(timeLine); }
    /// World aim point of window g at t; it moves with the action object.
    glm::vec2 GetTargetPosByTime(const TargetGun& g, float t) const;
    glm::vec2 GetTargetPos(const TargetGun& g) const { return GetTargetPosByTime(g, timeLine); }

    /// Width of a point window in timeline units (0.8 / timeTotal), set when enabled.
    float deltaTimeLifeSlow() const { return deltaTimeLifeSlow_; }
    /// The shape of every point window: 1 at its edges, 0.2 at its centre.
    const engine::KeyframeCurve& slowMotionCurve() const { return slowMotionCurve_; }
    /// The action object's world position in the plane.
    glm::vec2 WorldPosition() const;

    static void Reflect(engine::TypeBuilder<ActionBase>& t);

protected:
    ActionBase() = default;
    /// timeLine += deltaTime / timeTotal, clamped to [0, 1]; an action without duration completes at once.
    void AdvanceTimeLine(float deltaTime);

private:
    engine::KeyframeCurve slowMotionCurve_;
    float velocityTimeScale_ = 0.0f;
    float deltaTimeLifeSlow_ = 0.0f;
};

} // namespace slowshot

