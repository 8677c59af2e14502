#pragma once
// Critically damped smoothing towards a target (the usual game "smooth damp").
#include <cmath>
#include <limits>

namespace slowshot {

/// Moves `current` towards `target` as a critically damped spring reaching it in about
/// `smoothTime` seconds; `velocity` is the caller's persistent state. A step of 0 or less
/// leaves both unchanged. The result never overshoots the target.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed = std::numeric_limits<float>::infinity()) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    if (change > maxChange) change = maxChange;
    if (change < -maxChange) change = -maxChange;
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

} // namespace slowshot
