/*
 * Turns a matching trigger into a countdown that LateUpdate spends in unscaled time, writing the
 * camera's shakeOffset until it reaches zero.
 */
#include "engine/render/ShakeAnimator.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

void ShakeAnimator::SetTrigger(std::string_view name) {
    if (name != trigger) return;
    remaining_ = duration;
    phase_ = 0.0f;
}

void ShakeAnimator::LateUpdate() {
    Camera* cam = gameObject()->GetComponent<Camera>();
    if (!cam) return;
    // The offset is rewritten to zero on each idle frame too, so a value set elsewhere does not
    // last.
    if (remaining_ <= 0.0f) { cam->shakeOffset = {0, 0}; return; }
    float dt = time().unscaledDeltaTime;
    remaining_ = std::max(remaining_ - dt, 0.0f);
    phase_ += dt;
    // Squared below: halfway through, a falloff of 0.5 leaves a quarter of the amplitude.
    float falloff = duration > 0 ? remaining_ / duration : 0.0f;
    float w = 2.0f * std::numbers::pi_v<float> * frequency;
    // Two incommensurate sines: a shake that does not look like a straight wobble.
    cam->shakeOffset = amplitude * falloff * falloff *
                       glm::vec2(std::sin(w * phase_), std::sin(w * 1.37f * phase_ + 1.1f));
}

void ShakeAnimator::OnDisable() {
    remaining_ = 0.0f;
    if (Camera* cam = gameObject()->GetComponent<Camera>()) cam->shakeOffset = {0, 0};
}

} // namespace engine
