/*
 * Works out what an action does at a moment of its run: the game's time scale, the camera point
 * and the gun's target. Everything is driven by timeLine, which goes from 0 to 1; OnEnable resets
 * it and prepares the slow-motion window and curve that the later queries need. AdvanceTimeLine
 * moves it on, and UpdateTime turns it into the global time scale. Slow motion has two kinds of
 * entry: a point in time with a shared dip around it, and a range with its own curve.
 */
#include "gameplay/actions/ActionBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "gameplay/actions/SmoothDamp.h"

namespace slowshot {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
} // namespace

void CurveByDeltaTimeLine::Reflect(engine::TypeBuilder<CurveByDeltaTimeLine>& t) {
    t.Field("startTime", &CurveByDeltaTimeLine::startTime)
        .Field("endTime", &CurveByDeltaTimeLine::endTime)
        .Field("animationCurve", &CurveByDeltaTimeLine::animationCurve);
}

void SlowMotionData::Reflect(engine::TypeBuilder<SlowMotionData>& t) {
    t.Field("time", &SlowMotionData::time)
        .Field("lastTarget", &SlowMotionData::lastTarget)
        .Field("enemyTarget", &SlowMotionData::enemyTarget)
        .Field("curveByDeltaTimeLine", &SlowMotionData::curveByDeltaTimeLine);
}

// An entry without listed enemies is never finished early, so its slow motion runs in full.
bool SlowMotionData::IsAllEnemyDie() const {
    if (enemyTarget.empty()) return false;
    for (const auto& enemy : enemyTarget) {
        // A reference that no longer resolves counts as a dead enemy.
        const EnemyBase* e = enemy.Get();
        if (e && !e->IsDie()) return false;
    }
    return true;
}

void TargetGun::Reflect(engine::TypeBuilder<TargetGun>& t) {
    t.Field("startTime", &TargetGun::startTime)
        .Field("endTime", &TargetGun::endTime)
        .Field("startTarget", &TargetGun::startTarget)
        .Field("endTarget", &TargetGun::endTarget)
        .Field("animationCurve", &TargetGun::animationCurve);
}

void ActionBase::Reflect(engine::TypeBuilder<ActionBase>& t) {
    t.Field("isFlip", &ActionBase::isFlip)
        .Field("isReloadBullet", &ActionBase::isReloadBullet)
        .Field("isLoop", &ActionBase::isLoop)
        .Field("rotationData", &ActionBase::rotationData)
        .Field("slowMotionPoints", &ActionBase::slowMotionPoints)
        .Field("targetGun", &ActionBase::targetGun)
        .Field("cameraTarget", &ActionBase::cameraTarget)
        .Field("startCam", &ActionBase::startCam)
        .Field("endCam", &ActionBase::endCam)
        .Field("timeTotal", &ActionBase::timeTotal);
}

// The window's width is a share of the timeline: a timeSlow of 0.5 in a timeTotal of 2 gives 0.25.
void ActionBase::OnEnable() {
    timeLine = 0.0f;
    // An action without duration has no room for a window (and would divide by zero).
    deltaTimeLifeSlow_ = timeTotal > 0.0f ? timeSlow / timeTotal : 0.0f;
    // The curve spans one window: full speed at both edges, minSlow in the middle.
    slowMotionCurve_ = engine::KeyframeCurve({engine::KeyframeCurve::Key(0.0f, 1.0f),
                                              engine::KeyframeCurve::Key(0.5f, minSlow),
                                              engine::KeyframeCurve::Key(1.0f, 1.0f)});
}

bool ActionBase::CanMixNextAction(const ActionBase*) { return false; }

void ActionBase::UpdateTime(float) { time().timeScale = GetTimeScaleByTimeLife(timeLine); }

void ActionBase::AdvanceTimeLine(float deltaTime) {
    // Written as a negation so that a NaN duration also ends the action at once.
    if (!(timeTotal > 0.0f)) {
        timeLine = 1.0f;
        return;
    }
    // A step of 0.02 in a timeTotal of 2 adds 0.01; the clamp makes an overrun stop at exactly 1.
    timeLine = Clamp01(timeLine + deltaTime / timeTotal);
}

glm::vec2 ActionBase::GetPositionByTimeLine(float) { return {0.0f, 0.0f}; }

glm::vec2 ActionBase::WorldPosition() const {
    glm::vec3 p = transform()->position();
    return {p.x, p.y};
}

glm::vec2 ActionBase::GetLocalPointTargetCamByLifeTime(float t) const {
    // The clamp keeps a curve that overshoots from carrying the camera past startCam or endCam.
    return startCam + (endCam - startCam) * Clamp01(cameraTarget.Evaluate(t));
}

const SlowMotionData* ActionBase::GetSlowMotionDataByTimeLife(float t) const {
    const float half = deltaTimeLifeSlow_ * 0.5f;
    const SlowMotionData* found = nullptr;
    for (const SlowMotionData& p : slowMotionPoints) {
        bool covers = p.time > 0.0f ? std::fabs(t - p.time) < half
                                    : p.curveByDeltaTimeLine.startTime < t && t < p.curveByDeltaTimeLine.endTime;
        // There is no break, so the last covering entry in the list wins.
        if (covers) found = &p;
    }
    return found;
}

bool ActionBase::IsNotTargetEnemy() const {
    const SlowMotionData* s = GetSlowMotionDataByTimeLife(timeLine);
    return s && s->lastTarget && s->IsAllEnemyDie();
}

float ActionBase::GetTimeScaleByTimeLife(float t) {
    const float w = deltaTimeLifeSlow_;
    float result = 1.0f;
    const SlowMotionData* found = nullptr;
    if (w > 0.0f) {
        for (const SlowMotionData& p : slowMotionPoints) {
            if (p.time > 0.0f && std::fabs(t - p.time) < w * 0.5f) {
                // Maps t to 0..1 across the window: with p.time 0.5 and w 0.2 it starts at 0.4, so
                // t = 0.45 reads the curve at 0.25. Where windows overlap, the slowest value is
                // kept.
                result = std::min(result, slowMotionCurve_.Evaluate((t - (p.time - w * 0.5f)) / w));
                found = &p;
            }
        }
    }
    // A result below 1 implies that found is set. While an enemy of that entry lives the dip
    // applies; once all are dead, control skips the ranges and goes to the easing at the end.
    if (result < 1.0f) {
        if (!(found && found->IsAllEnemyDie())) return result;
    } else {
        // Range entries count only when no point window slows the game; the first match wins.
        const SlowMotionData* range = nullptr;
        for (const SlowMotionData& p : slowMotionPoints) {
            const CurveByDeltaTimeLine& c = p.curveByDeltaTimeLine;
            if (c.startTime < t && t < c.endTime) {
                range = &p;
                break;
            }
        }
        // Outside every window the scale is 1 at once, without easing.
        if (!range) return 1.0f;
        if (!range->IsAllEnemyDie()) return GetCurrentValueCurveByTime(range->curveByDeltaTimeLine, t);
    }
    // The window's enemies are dead: ease the game back to full speed from wherever it is.
    engine::Time& clock = time();
    // Starting from the clock's current scale, not from the curve, avoids a jump when the last
    // enemy dies mid-window.
    return SmoothDamp(clock.timeScale, 1.0f, velocityTimeScale_, smoothTimeScale, clock.deltaTime);
}

float ActionBase::GetCurrentValueCurveByTime(const CurveByDeltaTimeLine& c, float t) const {
    float length = c.endTime - c.startTime;
    // A range without length reads the start of its curve instead of dividing by zero.
    if (!(length > 0.0f)) return c.animationCurve.Evaluate(0.0f);
    return c.animationCurve.Evaluate((t - c.startTime) / length);
}

const TargetGun* ActionBase::GetTargetGunByTime(float t) const {
    // Both ends are inclusive, so at a moment shared by two adjoining windows the earlier one in
    // the list is used.
    for (const TargetGun& g : targetGun)
        if (g.startTime <= t && t <= g.endTime) return &g;
    return nullptr;
}

glm::vec2 ActionBase::GetTargetPosByTime(const TargetGun& g, float t) const {
    float length = g.endTime - g.startTime;
    // A window without length sits at its start until t reaches it, then at its end.
    float fraction = length > 0.0f ? (t - g.startTime) / length : (t >= g.startTime ? 1.0f : 0.0f);
    float f = Clamp01(g.animationCurve.Evaluate(fraction));
    // Both targets are offsets from the action's own position, so the aim moves along with the
    // object. Halfway from (0, 0) to (4, 2) adds (2, 1).
    return WorldPosition() + g.startTarget + (g.endTarget - g.startTarget) * f;
}

} // namespace slowshot
