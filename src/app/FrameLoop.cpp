#include "app/FrameLoop.h"

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"

namespace slowshot {

uint64_t FrameLoop::RunRealtime(engine::Engine& engine, std::optional<uint64_t> maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    uint64_t frames = 0;
    while (!engine.quitRequested() && (!maxFrames || frames < *maxFrames)) {
        auto now = Clock::now();
        float delta = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.Tick(delta);
        ++frames;
        int target = engine.time().targetFrameRate;
        if (target > 0) {
            auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
            if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
        }
    }
    return frames;
}

uint64_t FrameLoop::RunFixed(engine::Engine& engine, std::optional<uint64_t> maxFrames) {
    uint64_t frames = 0;
    while (!engine.quitRequested() && (!maxFrames || frames < *maxFrames)) {
        engine.Tick(kFixedStep);
        ++frames;
    }
    return frames;
}

} // namespace slowshot
