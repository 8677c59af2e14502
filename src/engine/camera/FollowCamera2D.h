#pragma once
// Follows the weighted centre of its targets with the camera's own Transform, in x and y.
//
// Each target has a horizontal and a vertical influence. On each axis the centre is the
// influence-weighted average of the targets' positions (plus their offsets); only the
// ratios matter, so one target of any influence is followed fully, and an influence of 0
// leaves that axis to the others. With no target on an axis the camera holds it.
// The camera eases towards centre + `offset` with critically damped smoothing (no
// overshoot); adding or removing targets with a transition time blends from the old
// centre to the new one over that time. It steps after every LateUpdate, in game time
// unless it ignores the time scale. Disabling the component stops it where it is.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

class FollowCamera2D final : public Component {
public:
    struct Target {
        Ref<Transform> transform;
        float influenceH = 1.0f;
        float influenceV = 1.0f;
        glm::vec2 offset{0.0f};
    };

    /// Added to the targets' centre.
    glm::vec2 offset{0.0f};
    /// Seconds the smoothing takes to close most of the gap, per axis; 0 snaps.
    float smoothTimeX = 0.15f;
    float smoothTimeY = 0.15f;
    bool followHorizontal = true;
    bool followVertical = true;
    bool ignoreTimeScale = false;

    /// Puts the camera on `point` now (z kept) and ends any smoothing or transition in progress.
    void MoveInstantlyTo(glm::vec2 point);
    /// Starts following `target` (again, with new settings, if it is already a target).
    void AddTarget(Transform* target, float influenceH = 1.0f, float influenceV = 1.0f,
                   float transitionSeconds = 0.0f, glm::vec2 targetOffset = glm::vec2(0.0f));
    void RemoveTarget(const Transform* target, float transitionSeconds = 0.0f);
    void RemoveAllTargets(float transitionSeconds = 0.0f);
    const std::vector<Target>& targets() const { return targets_; }

    /// Where the camera is heading this frame: the weighted centre (blended while a transition
    /// runs) plus `offset`; the camera's own coordinate on an axis no live target influences.
    glm::vec2 Goal() const;
    /// One step of `dt` seconds; the frame runs it after LateUpdate.
    void Follow(float dt);

    static void Reflect(TypeBuilder<FollowCamera2D>& t);

    void OnEnable() override;
    void OnDisable() override;

private:
    /// The weighted centre of the live targets per axis; `has` says which axes have one.
    glm::vec2 Centre(glm::bvec2& has) const;
    void BeginTransition(float seconds);

    std::vector<Target> targets_;
    glm::vec2 velocity_{0.0f};
    glm::vec2 transitionFrom_{0.0f};
    float transitionTime_ = 0.0f;
    float transitionElapsed_ = 0.0f;
    uint32_t system_ = 0;
};

} // namespace engine
