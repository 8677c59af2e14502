/*
 * Plays one level by scripted taps on a deterministic engine, in one of two ways. With shots it
 * steps the run to each requested time and writes a picture there; without them it runs to the
 * end, printing checkpoints as they come and then a summary. A level that cannot begin returns 1
 * before the services are started.
 */
#include "app/LevelRunner.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/AppTypes.h"
#include "autoplay/MapRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "services/ServiceStartup.h"
#include "ui/panels/VideoAdDebugKeys.h"

namespace slowshot {

int RunLevel(const LevelRunOptions& o) {
    const std::vector<LevelShot>& shots = o.shots;
    engine::EngineConfig config;
    if (!o.resources.empty()) config.resourceRoot = o.resources;
    config.deterministic = true;
    if (!o.profile.empty()) config.dataDirectory = o.profile;
    if (o.seed) config.seed = *o.seed;
    config.platform.size = o.size;
    config.platform.video = shots.empty() ? engine::VideoMode::Null : engine::VideoMode::Software;
    config.platform.audio = engine::AudioMode::Dummy;
    engine::Engine e(config);
    RegisterAppTypes(e.types(), /*debugTools=*/false);

    // The real shell, played by scripted taps on its buttons (autoplay/MapRun.h).
    MapRun run(e);
    run.shell = true;
    std::string error;
    if (!run.Begin(o.level, true, error)) {
        std::fprintf(stderr, "slowshot: %s\n", error.c_str());
        return 1;
    }
    StartServices(o.serviceFlags, true);
    VideoAdDebugKeys::AddTo(e); // --ads-debug-video-at asks for a video during the level

    if (!shots.empty()) {
        int failed = 0;
        // Time only moves forward, so shots belong in ascending order of `at`: one already passed
        // is not rewound to but gets the next frame. The half step absorbs rounding in the summed
        // time, which could otherwise cost one step too many.
        for (const LevelShot& s : shots) {
            // The frame at `at` seconds of game time is the one written.
            while (e.time().time + MapRun::kStep * 0.5 < s.at) run.Step();
            // Requested before the step that draws it, with the result read after. A failed
            // picture is counted and the remaining shots still run.
            e.platform().renderer().RequestScreenshot(s.file);
            run.Step();
            if (e.platform().renderer().lastScreenshotOk()) std::printf("wrote %s at %.2f s\n", s.file.c_str(), e.time().time);
            else ++failed;
        }
        return failed ? 1 : 0;
    }

    run.onCheckpoint = [](const MapRunCheckpoint& c) {
        std::printf("checkpoint %d at %.2f s (frame %llu)\n", c.number, c.gameSeconds, (unsigned long long)c.frame);
        // Flushed so that progress shows at once even when stdout is a pipe or a file.
        std::fflush(stdout);
    };
    MapRunResult r = run.RunToEnd();
    std::printf("level %d %s: %.2f s of game time, %llu frames, %.1f ms wall, %zu checkpoints\n", o.level,
                r.completed ? "completed" : "FAILED", r.gameSeconds, (unsigned long long)r.frames, r.wallMs,
                r.checkpoints.size());
    if (!r.completed) {
        std::fprintf(stderr, "slowshot: level %d cannot be completed: %s\n", o.level, r.reason.c_str());
        return 1;
    }
    return 0;
}

} // namespace slowshot
