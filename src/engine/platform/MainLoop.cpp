#include "engine/platform/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <algorithm>
#include <cstdio>

#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

// The frame of the one running loop and its statistics (the browser calls back with no context
// but this).
struct BrowserLoop {
    std::function<bool()> frame;
    double windowStart = 0.0;
    double workSum = 0.0;
    double workMax = 0.0;
    int frames = 0;
    bool drewFirst = false;
};

void BrowserFrame(void* arg) {
    auto& loop = *static_cast<BrowserLoop*>(arg);
    const double start = emscripten_get_now();
    if (!loop.drewFirst) loop.windowStart = start;
    const bool more = loop.frame();
    if (!loop.drewFirst) std::printf("frame loop: first frame\n");
    loop.drewFirst = true;
    const double work = emscripten_get_now() - start;
    loop.workSum += work;
    loop.workMax = std::max(loop.workMax, work);
    if (++loop.frames == MainLoop::kReportFrames) {
        const double seconds = (emscripten_get_now() - loop.windowStart) / 1000.0;
        std::printf("frame time: %d frames in %.2f s (%.1f fps); work per frame mean %.2f ms, max %.2f ms\n",
                    loop.frames, seconds, loop.frames / seconds, loop.workSum / loop.frames, loop.workMax);
        loop.frames = 0;
        loop.workSum = loop.workMax = 0.0;
        loop.windowStart = emscripten_get_now();
    }
    if (!more) emscripten_cancel_main_loop();
}

} // namespace

void MainLoop::Run(std::function<bool()> frame) {
    static BrowserLoop loop;
    loop.frame = std::move(frame);
    // 0 frames per second: the browser's animation frames. Simulating an infinite loop keeps
    // the caller's stack (and the engine on it) in place after this call leaves main.
    emscripten_set_main_loop_arg(&BrowserFrame, &loop, 0, /*simulate_infinite_loop=*/1);
}

#else

void MainLoop::Run(std::function<bool()> frame) {
    while (frame()) {
    }
}

#endif

} // namespace engine
