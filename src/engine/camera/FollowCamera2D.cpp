/*
 * Moves the camera's Transform towards a goal computed from weighted targets, once per frame
 * through a system registered in OnEnable. Follow prunes dead targets, advances the transition,
 * asks Goal for the destination and smooths each enabled axis towards it. Goal takes the average
 * from Centre, adds the offset and, during a transition, blends from the point saved by
 * BeginTransition. Two kinds of easing therefore stack: the transition moves the goal, and the
 * smoothing moves the camera after it.
 */
#include "engine/camera/FollowCamera2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

/// Critically damped approach of `target`: never overshoots, keeps `velocity` between frames.
float SmoothApproach(float current, float target, float& velocity, float smoothTime, float dt) {
    // Tested before dt, so an axis with no smoothing snaps to its goal even while time stands
    // still.
    if (smoothTime <= 0.0f) {
        velocity = 0.0f;
        return target;
    }
    // A paused frame leaves the velocity alone, so the motion resumes at the same speed.
    if (dt <= 0.0f) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x); // e^-x, closely
    const float change = current - target;
    // From 0 to 10 at rest, with smoothTime 0.2 and dt 0.1: omega is 10, x is 1, decay is about
    // 0.368, change and temp are both -10. The next value is 10 - 20 * 0.368, about 2.63, and the
    // velocity becomes about 36.8.
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    if ((target > current) == (next > target) && next != target) { // passed the goal: stop on it
        next = target;
        velocity = 0.0f;
    }
    return next;
}

float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

void FollowCamera2D::Reflect(TypeBuilder<FollowCamera2D>& t) {
    t.Field("offset", &FollowCamera2D::offset)
        .Field("smoothTimeX", &FollowCamera2D::smoothTimeX)
        .Field("smoothTimeY", &FollowCamera2D::smoothTimeY)
        .Field("followHorizontal", &FollowCamera2D::followHorizontal)
        .Field("followVertical", &FollowCamera2D::followVertical)
        .Field("ignoreTimeScale", &FollowCamera2D::ignoreTimeScale);
}

void FollowCamera2D::OnEnable() {
    // After every component's LateUpdate, so the targets have moved for this frame.
    system_ = scene().AddSystem(FramePhase::LateUpdate, 100, [this] {
        const Time& t = time();
        Follow(ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime);
    });
}

void FollowCamera2D::OnDisable() {
    if (system_) scene().RemoveSystem(system_);
    system_ = 0;
    // Re-enabling starts from rest. The targets and a half-finished transition are kept and carry
    // on from there.
    velocity_ = glm::vec2(0.0f);
}

// The targets stay, so the next Follow starts easing back towards them. `offset` is not added to
// `point`.
void FollowCamera2D::MoveInstantlyTo(glm::vec2 point) {
    Transform* t = transform();
    t->SetPosition({point.x, point.y, t->position().z});
    velocity_ = glm::vec2(0.0f);
    transitionTime_ = transitionElapsed_ = 0.0f;
}

void FollowCamera2D::AddTarget(Transform* target, float influenceH, float influenceV, float transitionSeconds,
                               glm::vec2 targetOffset) {
    if (!target) return;
    // Has to come before the list changes, since it records the goal of the old set of targets.
    // RemoveTarget and RemoveAllTargets keep the same order.
    BeginTransition(transitionSeconds);
    Target entry{Ref<Transform>(target), std::max(influenceH, 0.0f), std::max(influenceV, 0.0f), targetOffset};
    for (Target& t : targets_)
        if (t.transform == target) {
            // Overwriting keeps one entry per transform; a second one would count its influence
            // twice.
            t = entry;
            return;
        }
    targets_.push_back(entry);
}

void FollowCamera2D::RemoveTarget(const Transform* target, float transitionSeconds) {
    auto it = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.transform == target; });
    if (it == targets_.end()) return;
    BeginTransition(transitionSeconds);
    targets_.erase(it);
}

void FollowCamera2D::RemoveAllTargets(float transitionSeconds) {
    if (targets_.empty()) return;
    BeginTransition(transitionSeconds);
    targets_.clear();
}

void FollowCamera2D::BeginTransition(float seconds) {
    // A change without a transition time also cancels a blend still in progress.
    if (seconds <= 0.0f) {
        transitionTime_ = transitionElapsed_ = 0.0f;
        return;
    }
    transitionFrom_ = Goal(); // from wherever the camera was heading, even mid-transition
    transitionTime_ = seconds;
    transitionElapsed_ = 0.0f;
}

glm::vec2 FollowCamera2D::Centre(glm::bvec2& has) const {
    glm::vec2 sum(0.0f), weight(0.0f);
    for (const Target& t : targets_) {
        const Transform* tr = t.transform.Get();
        if (!tr) continue; // destroyed targets drop out of the centre
        const glm::vec2 p = glm::vec2(tr->position()) + t.offset;
        // Targets at x = 0 and x = 10 with horizontal influences 1 and 3 sum to 30 over a weight
        // of 4, so the centre is 7.5.
        sum += p * glm::vec2(t.influenceH, t.influenceV);
        weight += glm::vec2(t.influenceH, t.influenceV);
    }
    has = glm::bvec2(weight.x > 0.0f, weight.y > 0.0f);
    return {has.x ? sum.x / weight.x : 0.0f, has.y ? sum.y / weight.y : 0.0f};
}

glm::vec2 FollowCamera2D::Goal() const {
    const glm::vec2 here(transform()->position());
    glm::bvec2 has;
    glm::vec2 centre = Centre(has);
    glm::vec2 goal(has.x ? centre.x + offset.x : here.x, has.y ? centre.y + offset.y : here.y);
    if (transitionTime_ > 0.0f) goal = glm::mix(transitionFrom_, goal, SmoothStep(transitionElapsed_ / transitionTime_));
    return goal;
}

void FollowCamera2D::Follow(float dt) {
    // A destroyed target gets no transition of its own: the goal shifts at once and only the
    // smoothing softens it.
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [](const Target& t) { return !t.transform; }),
                   targets_.end());
    if (transitionTime_ > 0.0f) transitionElapsed_ = std::min(transitionElapsed_ + std::max(dt, 0.0f), transitionTime_);
    const glm::vec2 goal = Goal();
    // At full time the blend weight is 1 and Goal already returns the plain goal, so ending the
    // transition here causes no jump.
    if (transitionTime_ > 0.0f && transitionElapsed_ >= transitionTime_) transitionTime_ = 0.0f;
    Transform* t = transform();
    glm::vec3 p = t->position();
    if (followHorizontal) p.x = SmoothApproach(p.x, goal.x, velocity_.x, smoothTimeX, dt);
    if (followVertical) p.y = SmoothApproach(p.y, goal.y, velocity_.y, smoothTimeY, dt);
    t->SetPosition(p);
}

} // namespace engine
