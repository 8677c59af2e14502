#pragma once
// A small animator for a camera: named triggers start a decaying shake that moves the
// camera's view (Camera::shakeOffset), never its Transform, so a follow component that
// writes the Transform each frame and the shake do not fight.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class Camera;

class ShakeAnimator : public Component {
public:
    /// The trigger that starts the shake.
    std::string trigger = "CameraShakeTrigger";
    /// Seconds (real time: a shake during slow motion still reads as a shake).
    float duration = 0.35f;
    /// Largest offset in world units, at the start.
    float amplitude = 0.25f;
    /// Oscillations per second.
    float frequency = 24.0f;

    static void Reflect(TypeBuilder<ShakeAnimator>& t) {
        t.Field("trigger", &ShakeAnimator::trigger)
            .Field("duration", &ShakeAnimator::duration)
            .Field("amplitude", &ShakeAnimator::amplitude)
            .Field("frequency", &ShakeAnimator::frequency);
    }

    /// Fires a trigger; an unknown name is ignored (as an animator ignores a trigger it has no transition for).
    void SetTrigger(std::string_view name);
    bool isShaking() const { return remaining_ > 0.0f; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    float remaining_ = 0.0f;
    float phase_ = 0.0f;
};

} // namespace engine
