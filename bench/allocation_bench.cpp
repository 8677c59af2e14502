// Heap allocations in the frames of every shipped level, played through the game's real shell
// by the autoplay bot (null renderer with the draw list built every frame, fixed 1/60 s steps,
// loads parsed on the loader thread while the main thread waits, as in a deterministic run).
//
// BM_LevelAllocations/N counts the main thread's operator new calls (the loader thread parses
// off the frame), frame by frame, over the
// frames of level N in which the player runs. A frame is a load frame when it asks for a load or
// while the level, a segment or the background is loading or being instantiated (a new segment or tile appears);
// those are counted apart. Counters: level_frames, load_frames, allocs_outside_loads (the total
// over the running frames that are not load frames; goal 0), worst_frame (the most in one such
// frame), worst_at_s (its game time), load_allocs (the total in load frames, for scale).
// Run from build/release/bench/.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "autoplay/GameTypes.h"
#include "autoplay/MapRun.h"
#include "core/GameManager.h"
#include "core/Map.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "gameplay/player/PlayerController.h"
#include "services/ServiceStartup.h"

using namespace slowshot;

namespace {

struct TempProfile {
    std::filesystem::path path;
    TempProfile() {
        char pattern[] = "/tmp/slowshot-alloc-bench-XXXXXX";
        path = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~TempProfile() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void BM_LevelAllocations(benchmark::State& state) {
    const int level = int(state.range(0));
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    uint64_t levelFrames = 0, loadFrames = 0, outside = 0, worst = 0, loadAllocs = 0;
    double worstAt = 0.0;
    bool completed = false;
    for (auto _ : state) {
        TempProfile profile;
        engine::EngineConfig config;
        config.deterministic = true;
        config.dataDirectory = profile.path;
        config.platform.audio = engine::AudioMode::Dummy;
        engine::Engine e(config);
        RegisterAllGameTypes(e.types(), /*debugTools=*/false);
        if (!e.resources().Exists("Map/Map " + std::to_string(level), engine::ResourceKind::Template)) {
            state.SkipWithError("the level is not shipped");
            return;
        }
        e.platform().renderer().alwaysBuild = true; // the draw list is part of a frame's cost
        MapRun run(e);
        run.shell = true;
        std::string error;
        if (!run.Begin(level, true, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        StartServices({}, true);
        GameManager* gm = run.gameManager();
        auto instances = [&] {
            Map* m = gm->currentMap.Get();
            return (m ? 1 + m->listCheckpointObj.size() : 0) + (gm->backgroundCamera ? gm->backgroundCamera->childCount() : 0);
        };
        levelFrames = loadFrames = outside = worst = loadAllocs = 0;
        for (int i = 0; i < 60 * 600 && gm->Map() <= level; ++i) {
            size_t before = instances();
            Map* m = gm->currentMap.Get();
            bool loading = gm->IsLoadingMap() || (m && m->IsLoadingSegment());
            uint64_t a0 = tAllocations;
            run.Step();
            uint64_t n = tAllocations - a0;
            PlayerController* p = PlayerController::Of(gm);
            if (!p || !p->isPlaying || gm->Map() != level) continue;
            ++levelFrames;
            m = gm->currentMap.Get();
            loading = loading || gm->IsLoadingMap() || (m && m->IsLoadingSegment()); // a load asked for in this frame
            if (loading || instances() != before) {
                ++loadFrames;
                loadAllocs += n;
                continue;
            }
            outside += n;
            if (n > worst) {
                worst = n;
                worstAt = e.time().time;
            }
        }
        completed = gm->Map() > level;
    }
    if (!completed) state.SkipWithError("the level did not complete");
    state.counters["level_frames"] = double(levelFrames);
    state.counters["load_frames"] = double(loadFrames);
    state.counters["allocs_outside_loads"] = double(outside);
    state.counters["worst_frame"] = double(worst);
    state.counters["worst_at_s"] = worstAt;
    state.counters["load_allocs"] = double(loadAllocs);
}
BENCHMARK(BM_LevelAllocations)->DenseRange(1, 25)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
