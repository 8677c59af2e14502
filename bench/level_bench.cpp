// Cost of a running level and of loading one, on the shipped levels.
//
// BM_LevelFrames/N plays level N through the game's flow (null renderer, fixed 1/60 s
// steps, the loader on its own thread as in the game) and times every frame: median_us,
// p99_us and max_us over the frames of the whole level in which the player runs, and
// load_frame_max_us, the longest frame while a level, background or segment was loading or
// being instantiated (goals: p99 under 1 ms; no load frame over 2 ms).
// BM_LevelLoad/N times the loads themselves: parse_ms, the asynchronous parse of the level,
// its background and its segments on the loader thread (the main thread keeps drawing
// frames meanwhile), and instantiate_ms, the main-thread cost of building the level, each
// one segment and the background from the parsed templates (instantiate_max_ms: the
// largest single one).
// BM_LevelLoadFrames/N/P plays every shipped level N as BM_LevelFrames does (the bot plays,
// three runs) and reports, as the least of the three runs' worst (the figure least moved by the
// other work of a shared machine): load_frame_max_us, the longest frame that built or parsed
// something for a load (the level, its background, the player, a segment; a parse on the main
// thread), and as the label what that frame did; wait_frame_max_us, the longest frame while a
// load was pending that built nothing (the level's own work meanwhile); other_frame_max_us,
// the longest frame with nothing loading, for scale. Also load_frames and load_ms (the frames
// and the time of the last run's loads: the bench's frames are short, so a load spans
// thousands while the loader parses), main_thread_parses (templates, JSON and derived values
// parsed on the main thread during the level) and won (the share of runs the bot won).
// P = 0 loads as before: the loader parses each template alone and the Awakes that need a gun
// or a skeleton parse it on the main thread; P = 1 has the loader prepare those needs too
// (Resources::SetPrepareNeeds), so that the two sit side by side in one run.
// BM_LevelReviveFrames/N plays level N with the bot up to its last marker (the segment after it
// built; on the fixed-step run's frames, so that the bot gets there), then with the loader as in
// the game has an enemy bullet hit the player there and times the revive that follows, the one
// that keeps the most segments: revive_frame_us, the frame that wakes the level and builds the
// fresh player; reload_frame_max_us, the longest frame after it until the segment the player
// died in is built again; fail_frame_us, the frame that froze the level a second after the
// death, for scale (each the least of three runs); kept_segments and kept_objects, what the
// revive wakes.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <numeric>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/GameTypes.h"
#include "autoplay/MapRun.h"
#include "core/GameManager.h"
#include "core/Map.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameplay/actions/ActionTypes.h"
#include "gameplay/player/CameraUtilityTypes.h"
#include "gameplay/player/PlayerController.h"

using namespace slowshot;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct TempProfile {
    std::filesystem::path path;
    TempProfile() {
        char pattern[] = "/tmp/slowshot-bench-XXXXXX";
        path = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~TempProfile() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void Register(engine::Engine& e) {
    RegisterGameTypes(e.types());
    slowshot::RegisterActionTypes(e.types());
    slowshot::RegisterCameraUtilityTypes(e.types());
    RegisterMapRunTypes(e.types());
}

/// A fresh profile, the game's engine on it (a real loader thread: frames go on while it parses)
/// and the level run through the game's flow by the bot, for the benches that play a level.
struct PlayedLevel {
    TempProfile profile;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<MapRun> run;

    bool Begin(int level, bool prepareNeeds, std::string& error, bool deterministic = false) {
        engine::EngineConfig config;
        config.dataDirectory = profile.path;
        config.deterministic = deterministic;
        engine = std::make_unique<engine::Engine>(config);
        Register(*engine);
        engine->resources().SetPrepareNeeds(prepareNeeds);
        run = std::make_unique<MapRun>(*engine);
        return run->Begin(level, true, error);
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

void BM_LevelFrames(benchmark::State& state) {
    const int level = int(state.range(0));
    std::vector<double> frames, loadFrames;
    bool completed = true;
    for (auto _ : state) {
        PlayedLevel game;
        std::string error;
        if (!game.Begin(level, true, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        MapRun& run = *game.run;
        GameManager* gm = run.gameManager();
        auto instances = [&] {
            Map* m = gm->currentMap.Get();
            return (m ? 1 + m->listCheckpointObj.size() : 0) + gm->backgroundCamera->childCount();
        };
        frames.clear();
        loadFrames.clear();
        for (int i = 0; i < 20000 && gm->Map() == level; ++i) {
            size_t before = instances();
            Map* m = gm->currentMap.Get();
            bool loading = gm->IsLoadingMap() || (m && m->IsLoadingSegment());
            auto t0 = Clock::now();
            run.Step();
            double ms = Ms(Clock::now() - t0);
            // The running level: frames with the player on the path (not those waiting for a load).
            if (slowshot::PlayerController* p = slowshot::PlayerController::Of(gm); p && p->isPlaying) frames.push_back(ms);
            if (loading || instances() > before) loadFrames.push_back(ms);
        }
        completed = gm->Map() > level;
        state.SetIterationTime(1e-3 * std::accumulate(frames.begin(), frames.end(), 0.0) / double(frames.size()));
    }
    if (!completed) state.SkipWithError("the level did not complete");
    state.counters["frames"] = double(frames.size());
    state.counters["median_us"] = 1e3 * Percentile(frames, 0.5);
    state.counters["p99_us"] = 1e3 * Percentile(frames, 0.99);
    state.counters["max_us"] = 1e3 * Percentile(frames, 1.0);
    state.counters["load_frame_max_us"] = 1e3 * Percentile(loadFrames, 1.0);
}
BENCHMARK(BM_LevelFrames)->DenseRange(1, 5)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LevelLoad(benchmark::State& state) {
    const int level = int(state.range(0));
    TempProfile profile;
    engine::EngineConfig config;
    config.dataDirectory = profile.path;
    engine::Engine e(config); // a real loader thread
    Register(e);
    GameManager* gm = GameManager::Instance();
    gm->SetMap(1000); // keeps the manager at the menu: the bench loads by hand
    e.Tick(1.0f / 60.0f);
    std::vector<std::string> paths{"Map/Map " + std::to_string(level),
                                   "Background/Background" + std::to_string(gm->GetBackgroundIdByMap(level))};
    for (int k = 0; e.resources().Exists("Checkpoint/Map " + std::to_string(level) + "/Check Point " + std::to_string(k),
                                         engine::ResourceKind::Template);
         ++k)
        paths.push_back("Checkpoint/Map " + std::to_string(level) + "/Check Point " + std::to_string(k));
    double parse = 0, instantiate = 0, instantiateMax = 0, playerMs = 0;
    uint64_t tick = e.time().frameCount;
    for (auto _ : state) {
        e.resources().ClearCache();
        auto t0 = Clock::now();
        std::vector<engine::ResourceRequest> requests;
        for (const std::string& p : paths) requests.push_back(e.resources().LoadTemplateAsync(p));
        bool all = false;
        while (!all) {
            e.resources().Update(++tick); // a request is done on a later frame than it was made
            all = std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r.isDone(); });
        }
        parse = Ms(Clock::now() - t0);
        instantiate = instantiateMax = 0;
        std::vector<engine::GameObject*> made;
        for (const auto& r : requests) {
            auto asset = r.asset();
            if (!asset) {
                state.SkipWithError(("cannot load " + r.path()).c_str());
                return;
            }
            auto t1 = Clock::now();
            made.push_back(e.Instantiate(*asset));
            double ms = Ms(Clock::now() - t1);
            instantiate += ms;
            instantiateMax = std::max(instantiateMax, ms);
        }
        // The player: its template and its skeleton, the first time each is used.
        auto t2 = Clock::now();
        if (auto player = e.resources().LoadTemplate("Scenes/Player")) made.push_back(e.Instantiate(*player));
        playerMs = Ms(Clock::now() - t2);
        state.SetIterationTime(1e-3 * (parse + instantiate));
        for (engine::GameObject* g : made) e.scene().DestroyImmediate(g);
    }
    state.counters["parse_ms"] = parse;
    state.counters["instantiate_ms"] = instantiate;
    state.counters["instantiate_max_ms"] = instantiateMax;
    state.counters["resources"] = double(paths.size());
    state.counters["player_cold_ms"] = playerMs;
}
BENCHMARK(BM_LevelLoad)->DenseRange(1, 5)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

/// What one frame of a level built and parsed, for the label of a long load frame.
struct LoadWatch {
    GameManager* gm;
    engine::Resources& resources;
    engine::GameObject* level = nullptr;
    engine::GameObject* background = nullptr;
    const void* player = nullptr;
    size_t segments = 0;
    uint64_t builds = 0;

    void Mark() {
        level = gm->currentObjectMap.Get();
        engine::Transform* bg = gm->backgroundCamera.Get();
        engine::Transform* tile = bg ? bg->GetChild(0) : nullptr;
        background = tile ? tile->gameObject() : nullptr;
        player = gm->player.Get();
        Map* m = gm->currentMap.Get();
        segments = m ? m->listCheckpointObj.size() : 0;
        builds = resources.mainThreadBuilds();
    }
    /// What changed since Mark(); empty when nothing did.
    std::string Changes() const {
        std::string what;
        auto add = [&](const std::string& s) { what += (what.empty() ? "" : " + ") + s; };
        if (gm->currentObjectMap.Get() != level && gm->currentObjectMap.Get()) add("level built");
        engine::Transform* bg = gm->backgroundCamera.Get();
        engine::Transform* tile = bg ? bg->GetChild(0) : nullptr;
        if (tile && tile->gameObject() != background) add("background built");
        if (gm->player.Get() && gm->player.Get() != player) add("player built");
        Map* m = gm->currentMap.Get();
        if (m && m->listCheckpointObj.size() > segments && gm->currentObjectMap.Get() == level)
            add("segment " + std::to_string(m->loadedSegments().back()) + " built");
        if (uint64_t n = resources.mainThreadBuilds() - builds) {
            const std::string& key = resources.lastMainThreadBuild(); // "<kind>|<path>"
            add(std::to_string(n) + " parsed here (last " + key.substr(key.find('|') + 1) + ")");
        }
        return what;
    }
};

void BM_LevelLoadFrames(benchmark::State& state) {
    const int level = int(state.range(0));
    const bool prepare = state.range(1) != 0;
    {
        engine::EngineConfig probe;
        if (!std::filesystem::exists(probe.resourceRoot / ("Map/Map " + std::to_string(level) + ".json"))) {
            state.SkipWithError("no such level");
            return;
        }
    }
    // Per run: the worst frame of each kind; kept: the least of the runs' worst.
    double bestLoad = -1.0, bestWait = -1.0, bestOther = -1.0;
    std::string bestCause;
    double loadFrames = 0, loadMs = 0, parses = 0, won = 0;
    auto keepLeast = [](double& best, double v) { best = best < 0.0 ? v : std::min(best, v); };
    for (auto _ : state) {
        PlayedLevel game;
        std::string error;
        if (!game.Begin(level, prepare, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::Engine& e = *game.engine;
        MapRun& run = *game.run;
        GameManager* gm = run.gameManager();
        LoadWatch watch{gm, e.resources()};
        const uint64_t buildsAtStart = e.resources().mainThreadBuilds();
        double worstLoad = 0.0, worstWait = 0.0, worstOther = 0.0, levelMs = 0.0;
        std::string cause;
        int frames = 0;
        for (int i = 0; i < 20000 && gm->Map() == level; ++i) {
            Map* m = gm->currentMap.Get();
            bool loading = gm->IsLoadingMap() || (m && m->IsLoadingSegment());
            watch.Mark();
            auto t0 = Clock::now();
            run.Step();
            double ms = Ms(Clock::now() - t0);
            std::string changes = watch.Changes();
            if (!loading && changes.empty()) {
                worstOther = std::max(worstOther, ms);
                continue;
            }
            ++frames;
            levelMs += ms;
            if (changes.empty()) {
                worstWait = std::max(worstWait, ms);
            } else if (ms > worstLoad) {
                worstLoad = ms;
                cause = changes;
            }
        }
        won += gm->Map() > level ? 1 : 0;
        state.SetIterationTime(1e-3 * levelMs);
        if (bestLoad < 0.0 || worstLoad < bestLoad) bestCause = cause;
        keepLeast(bestLoad, worstLoad);
        keepLeast(bestWait, worstWait);
        keepLeast(bestOther, worstOther);
        loadFrames = frames;
        loadMs = levelMs;
        parses = double(e.resources().mainThreadBuilds() - buildsAtStart);
    }
    state.counters["load_frame_max_us"] = 1e3 * bestLoad;
    state.counters["wait_frame_max_us"] = 1e3 * bestWait;
    state.counters["other_frame_max_us"] = 1e3 * bestOther;
    state.counters["load_frames"] = loadFrames;
    state.counters["load_ms"] = loadMs;
    state.counters["main_thread_parses"] = parses;
    state.counters["won"] = won / double(state.iterations());
    state.SetLabel(bestCause);
}
BENCHMARK(BM_LevelLoadFrames)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 100, 1), {0, 1}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

/// Counts a tree's objects.
size_t ObjectsIn(const engine::Transform* t) {
    size_t n = 1;
    for (size_t i = 0; i < t->childCount(); ++i) n += ObjectsIn(t->GetChild(i));
    return n;
}

void BM_LevelReviveFrames(benchmark::State& state) {
    const int level = int(state.range(0));
    {
        engine::EngineConfig probe;
        if (!std::filesystem::exists(probe.resourceRoot / ("Map/Map " + std::to_string(level) + ".json"))) {
            state.SkipWithError("no such level");
            return;
        }
    }
    double bestRevive = -1.0, bestAfter = -1.0, bestFail = -1.0;
    double kept = 0, keptObjects = 0;
    auto keepLeast = [](double& best, double v) { best = best < 0.0 ? v : std::min(best, v); };
    for (auto _ : state) {
        PlayedLevel game;
        std::string error;
        // The way there follows the fixed-step run's frames (the headless autoplay's, which wins
        // every level without a death); from the hit on, the loader works as in the game.
        if (!game.Begin(level, true, error, true)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::Engine& e = *game.engine;
        MapRun& run = *game.run;
        GameManager* gm = run.gameManager();
        // Up to the last marker, with the segment after it built: the revive that keeps the most.
        auto atLastMarker = [&] {
            Map* m = gm->currentMap.Get();
            PlayerController* p = PlayerController::Of(gm);
            return m && p && !p->isDie && m->NumberCheckpoints() > 0 &&
                   int(m->listCheckpoint.size()) == m->NumberCheckpoints() && !m->IsLoadingSegment() &&
                   m->loadedSegments().size() == m->listCheckpoint.size() + 1;
        };
        int i = 0;
        for (; i < 20000 && gm->Map() == level && !atLastMarker(); ++i) run.Step();
        if (!atLastMarker()) {
            state.SkipWithError("the bot did not reach the last marker alive");
            return;
        }
        Map* m = gm->currentMap.Get();
        kept = double(m->listCheckpointObj.size() - 1);
        keptObjects = 0;
        for (size_t k = 0; k + 1 < m->listCheckpointObj.size(); ++k)
            if (engine::GameObject* g = m->listCheckpointObj[k].Get()) keptObjects += double(ObjectsIn(g->transform()));
        e.resources().SetDeterministic(false);
        // An enemy bullet's hit, as the player's hit box takes it.
        engine::GameObject* bullet = e.scene().CreateObject("bench bullet");
        bullet->SetTag("BulletEnemy");
        PlayerController::Of(gm)->OnHit(bullet);
        e.scene().DestroyImmediate(bullet);
        LoadWatch watch{gm, e.resources()};
        double revive = -1.0, after = 0.0, fail = 0.0;
        for (; i < 20000 && gm->Map() == level; ++i) {
            bool active = gm->gameObject()->activeSelf();
            watch.Mark();
            auto t0 = Clock::now();
            run.Step();
            double ms = Ms(Clock::now() - t0);
            if (active && !gm->gameObject()->activeSelf()) fail = ms;
            std::string changes = watch.Changes();
            if (revive < 0.0) {
                if (changes.find("player built") != std::string::npos) revive = ms;
                continue;
            }
            after = std::max(after, ms);
            if (!m->IsLoadingSegment()) break;
        }
        if (revive < 0.0) {
            state.SkipWithError("no revive");
            return;
        }
        state.SetIterationTime(1e-3 * revive);
        keepLeast(bestRevive, revive);
        keepLeast(bestAfter, after);
        keepLeast(bestFail, fail);
    }
    state.counters["revive_frame_us"] = 1e3 * bestRevive;
    state.counters["reload_frame_max_us"] = 1e3 * bestAfter;
    state.counters["fail_frame_us"] = 1e3 * bestFail;
    state.counters["kept_segments"] = kept;
    state.counters["kept_objects"] = keptObjects;
}
BENCHMARK(BM_LevelReviveFrames)
    ->DenseRange(1, 100, 1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
