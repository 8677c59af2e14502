// The slowshot executable: parses the options, creates the engine with the platform the
// options ask for, loads the start scene and runs the frame loop.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "app/AppOptions.h"
#include "app/AutoplayRunner.h"
#include "app/FrameLoop.h"
#include "app/LevelRunner.h"
#include "app/TestSceneDriver.h"
#include "autoplay/GameTypes.h"
#include "autoplay/MapRun.h"
#include "engine/core/Engine.h"
#include "engine/anim/SkeletonPreview.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "gameplay/actions/ActionTypes.h"
#include "gameplay/actions/PathPreview.h"
#include "gameplay/player/CameraUtilityTypes.h"
#include "services/ServiceStartup.h"
#include "services/ServiceTypes.h"
#include "ui/UiTypes.h"
#include "ui/panels/VideoAdDebugKeys.h"

namespace slowshot {

namespace {
// Authoring aid: `slowshot --preview-path TEMPLATE [--out FILE.png]` draws a checkpoint
// segment's action path and exits.
int PreviewPath(int argc, char** argv) {
    std::string templatePath, out = "path.png";
    for (int i = 1; i + 1 < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--preview-path") templatePath = argv[++i];
        else if (arg == "--out") out = argv[++i];
    }
    engine::EngineConfig config;
    config.deterministic = true;
    engine::Engine e(config);
    slowshot::RegisterActionTypes(e.types());
    return slowshot::RunPathPreview(e, templatePath, out);
}
} // namespace

int Main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--preview-path") return PreviewPath(argc, argv);
        if (std::string(argv[i]) == "--preview-skeleton") return engine::RunSkeletonPreview(argc, argv);
    }
    if (WantsAutoplay(argc, argv)) return RunAutoplay(argc, argv);
    if (WantsLevelRun(argc, argv)) return RunLevel(argc, argv);
    std::string error;
    auto parsed = AppOptions::Parse(std::span<const char* const>(argv + 1, size_t(argc - 1)), error);
    if (!parsed) {
        std::fprintf(stderr, "slowshot: %s\n%s", error.c_str(), AppOptions::Usage());
        return 2;
    }
    const AppOptions& options = *parsed;
    if (options.help) {
        std::fputs(AppOptions::Usage(), stdout);
        return 0;
    }
    bool screenshot = !options.screenshot.empty();
    bool fixedStep = options.headless || screenshot;

    engine::EngineConfig config;
    config.deterministic = fixedStep;
    if (options.seed) config.seed = *options.seed;
    config.platform.size = options.size;
    config.platform.video = screenshot ? engine::VideoMode::Software
                            : options.headless ? engine::VideoMode::Null
                                               : engine::VideoMode::Window;
    config.platform.audio = fixedStep ? engine::AudioMode::Dummy : engine::AudioMode::Device;
    engine::Engine e(config);
    RegisterCameraUtilityTypes(e.types());
    e.types().Add<TestSceneDriver>("TestSceneDriver");
    RegisterServiceTypes(e.types());
    RegisterGameTypes(e.types());
    slowshot::RegisterActionTypes(e.types());
    RegisterUiTypes(e.types(), /*debugTools=*/options.cheats);
    RegisterMapRunTypes(e.types());

    // The game scene starts with its shell (panel manager and audio manager, core/MapRun.h).
    // In the window the player plays; a headless or screenshot run taps the buttons itself.
    MapRun game(e);
    game.shell = true;
    std::string startError;
    if (options.scene == MapRun::kFirstScene ? !game.Begin(0, /*autoPlay=*/fixedStep, startError) : !e.Instantiate(options.scene)) {
        engine::Log::Error("slowshot: cannot start the scene \"" + options.scene + "\" " + startError);
        return 1;
    }

    // Rewarded videos, analytics and remote configuration (docs/services.md).
    StartServices(e, options.serviceFlags, options.headless);
    VideoAdDebugKeys::AddTo(e);

    if (screenshot) {
        // The frame at `seconds` of game time is the one written.
        uint64_t frames = options.frames.value_or(uint64_t(std::lround(options.seconds / FrameLoop::kFixedStep)) + 1);
        if (frames == 0) frames = 1;
        e.platform().renderer().drawOnlyScreenshots = true; // the frames before it need no pixels
        FrameLoop::RunFixed(e, frames - 1);
        e.platform().renderer().RequestScreenshot(options.screenshot);
        FrameLoop::RunFixed(e, 1);
        return e.platform().renderer().lastScreenshotOk() ? 0 : 1;
    }
    if (!options.windowScreenshot.empty()) {
        // The window's own renderer, read back after its last frame (checks the windowed path).
        uint64_t frames = std::max<uint64_t>(options.frames.value_or(30), 1);
        FrameLoop::RunRealtime(e, frames - 1);
        e.platform().renderer().RequestScreenshot(options.windowScreenshot);
        FrameLoop::RunRealtime(e, 1);
        return e.platform().renderer().lastScreenshotOk() ? 0 : 1;
    }
    uint64_t ran = fixedStep ? FrameLoop::RunFixed(e, options.frames.value_or(600))
                             : FrameLoop::RunRealtime(e, options.frames);
    engine::Log::Info("slowshot: ran " + std::to_string(ran) + " frames");
    return 0;
}

} // namespace slowshot

int main(int argc, char** argv) { return slowshot::Main(argc, argv); }
