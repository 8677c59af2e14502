#pragma once
// Drives the engine's frames: on a real clock in a window (capped by the target frame
// rate, vsync permitting; in the browser on its animation frames, engine/platform/MainLoop.h),
// or on fixed 1/60 s steps headless (deterministic, no waiting).
#include <cstdint>
#include <optional>

namespace engine { class Engine; }

namespace slowshot {

class FrameLoop {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    /// Runs until the engine asks to quit or `maxFrames` frames have run. Returns the frames run.
    static uint64_t RunRealtime(engine::Engine& engine, std::optional<uint64_t> maxFrames);
    static uint64_t RunFixed(engine::Engine& engine, std::optional<uint64_t> maxFrames);
};

} // namespace slowshot
