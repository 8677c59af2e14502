#pragma once
// Frame timing. Game time is scaled by timeScale; real time is not.
#include <cstdint>

namespace engine {

struct Time {
    /// Global time scale; 0 freezes game time (pause, tutorial freeze).
    float timeScale = 1.0f;
    /// Scaled seconds of the current frame.
    float deltaTime = 0.0f;
    /// Real seconds of the current frame.
    float unscaledDeltaTime = 0.0f;
    /// Scaled seconds since start-up (sum of deltaTime).
    double time = 0.0;
    /// Real seconds since start-up.
    double realtimeSinceStartup = 0.0;
    /// Frames begun since start-up; the first frame is 1.
    uint64_t frameCount = 0;
    /// Requested frames per second; -1 = as fast as the loop allows.
    int targetFrameRate = -1;
    /// Game seconds per physics step.
    float fixedDeltaTime = 0.02f;
    /// A frame never advances game time by more than this (real) many seconds.
    float maximumDeltaTime = 1.0f / 3.0f;
};

} // namespace engine
