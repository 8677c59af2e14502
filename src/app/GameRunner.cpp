#include "app/GameRunner.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/AppTypes.h"
#include "app/FrameLoop.h"
#include "autoplay/MapRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FrameStatsOverlay.h"
#include "services/ServiceStartup.h"
#include "ui/panels/VideoAdDebugKeys.h"

namespace slowshot {

int RunGame(const GameRunOptions& options) {
    const bool screenshot = !options.screenshot.empty();
    const bool fixedStep = options.headless || screenshot;

    engine::EngineConfig config;
    if (!options.resources.empty()) config.resourceRoot = options.resources;
    config.deterministic = fixedStep;
    if (options.seed) config.seed = *options.seed;
    if (!options.profile.empty()) config.dataDirectory = options.profile;
    config.platform.size = options.size;
    config.platform.video = screenshot ? engine::VideoMode::Software
                            : options.headless ? engine::VideoMode::Null
                                               : engine::VideoMode::Window;
    config.platform.audio = fixedStep ? engine::AudioMode::Dummy : engine::AudioMode::Device;
    // On the heap: in the browser the frame loop outlives this call's stack (engine/platform/MainLoop.h).
    auto engineOwner = std::make_unique<engine::Engine>(config);
    engine::Engine& e = *engineOwner;
    RegisterAppTypes(e.types(), /*debugTools=*/options.cheats);

    // The game scene starts with its shell (panel manager and audio manager, autoplay/MapRun.h).
    auto gameOwner = std::make_unique<MapRun>(e);
    MapRun& game = *gameOwner;
    game.shell = true;
    std::string startError;
    if (options.scene == MapRun::kFirstScene ? !game.Begin(0, /*autoPlay=*/fixedStep, startError)
                                             : !e.Instantiate(options.scene)) {
        engine::Log::Error("slowshot: cannot start the scene \"" + options.scene + "\" " + startError);
        return 1;
    }

    // Rewarded videos, analytics and remote configuration (docs/services.md).
    StartServices(options.serviceFlags, options.headless);
    VideoAdDebugKeys::AddTo(e); // V asks for a video, O toggles the network
    // F shows and hides the frame statistics; --stats shows them from the start.
    if (engine::GameObject* overlay = e.Instantiate("UI/FrameStatsOverlay")) {
        e.scene().DontDestroyOnLoad(overlay);
        if (auto* stats = overlay->GetComponent<engine::ui::FrameStatsOverlay>()) stats->SetShown(options.stats);
    }

    if (screenshot) {
        // The frame at `seconds` of game time is the one written.
        uint64_t frames = options.frames.value_or(uint64_t(std::lround(options.seconds / FrameLoop::kFixedStep)) + 1);
        frames = std::max<uint64_t>(frames, 1);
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
