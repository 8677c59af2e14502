/*
 * Calls the engine's Tick until it asks to quit or the frame limit is reached; both are checked
 * before each frame, so a limit of 0 runs none. The realtime path hands a callback with its own
 * state to the main loop and measures each delta, while the fixed path is a plain loop that passes
 * the same step each time.
 */
#include "app/FrameLoop.h"

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/Browser.h"
#include "engine/platform/MainLoop.h"

namespace slowshot {

uint64_t FrameLoop::RunRealtime(engine::Engine& engine, std::optional<uint64_t> maxFrames) {
    using Clock = std::chrono::steady_clock;
    // Held by the loop itself, not this call's stack, which the browser does not keep
    // (engine/platform/MainLoop.h); `engine` must outlive the loop.
    struct State {
        engine::Engine* engine;
        std::optional<uint64_t> maxFrames;
        Clock::time_point last = Clock::now();
        std::shared_ptr<uint64_t> frames = std::make_shared<uint64_t>(0);
    };
    State state{&engine, maxFrames};
    // A second owner of the counter, since `state` is moved into the callback below.
    std::shared_ptr<uint64_t> frames = state.frames;
    engine::MainLoop::Run([s = std::move(state)]() mutable {
        engine::Engine& e = *s.engine;
        if (e.quitRequested() || (s.maxFrames && *s.frames >= *s.maxFrames)) return false;
        auto now = Clock::now();
        float delta = std::chrono::duration<float>(now - s.last).count();
        s.last = now;
        e.Tick(delta);
        ++*s.frames;
        int target = e.time().targetFrameRate;
        // The browser paces its animation frames itself.
        if (target > 0 && !engine::kInBrowser) {
            // Counted from the frame's start, so work shortens the wait: at a target of 50, a 5 ms
            // tick leaves 15 ms.
            auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
            if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
        }
        return true;
    });
    return *frames;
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
