// The whole autoplay of every shipped level (1 up to the last "Map/Map N") in one headless run of the game
// 1/60 s steps, the real shell and the bot at the screen), as `slowshot --headless --autoplay`
// plays it. Figures: wall_ms for the run, game_s of game time played, game_per_wall (game
// seconds per wall second; goal 500 or more), frames, frame_median_us / frame_p99_us over all
// frames, levels (levels won; a level lost ends the run early, and is named).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/AutoplaySession.h"
#include "core/GameManager.h"
#include "engine/core/Log.h"

using namespace slowshot;

namespace {

using Clock = std::chrono::steady_clock;

struct TempProfile {
    std::filesystem::path path;
    TempProfile() {
        char pattern[] = "/tmp/slowshot-autoplay-bench-XXXXXX";
        path = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~TempProfile() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// The shipped levels: 1 up to the first number without a level file.
int LastShippedLevel(engine::Engine& e) {
    int last = 0;
    while (e.resources().Exists("Map/Map " + std::to_string(last + 1), engine::ResourceKind::Template)) ++last;
    return last;
}

void BM_AutoplayCampaign(benchmark::State& state) {
    constexpr int kFirst = 1;
    int lastLevel = 0;
    double wallMs = 0.0, gameSeconds = 0.0;
    uint64_t frames = 0;
    int won = 0;
    std::string failure;
    std::vector<double> frameUs;
    engine::Log::SetStderrLevel(engine::LogLevel::Warning); // the game's info lines would drown the figures
    for (auto _ : state) {
        TempProfile profile;
        engine::Engine e(AutoplaySession::MakeConfig(profile.path, 1));
        AutoplaySession::RegisterTypes(e.types());
        AutoplaySession session(e);
        lastLevel = LastShippedLevel(e);
        AutoplaySettings settings;
        settings.firstLevel = kFirst;
        settings.lastLevel = lastLevel;
        std::string error;
        if (!session.Begin(settings, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Every frame of the run is timed through the session's own frame hook.
        frameUs.clear();
        frameUs.reserve(size_t(60 * 60) * size_t(lastLevel));
        Clock::time_point last = Clock::now();
        session.onFrame = [&] {
            Clock::time_point now = Clock::now();
            frameUs.push_back(std::chrono::duration<double, std::micro>(now - last).count());
            last = now;
        };
        const double start = e.time().time;
        const uint64_t startFrame = e.time().frameCount;
        auto t0 = Clock::now();
        won = 0;
        for (int level = kFirst; level <= lastLevel; ++level) {
            last = Clock::now();
            const AutoplayLevelRecord& r = session.PlayLevel(level);
            if (!r.won) {
                failure = "level " + std::to_string(level) + ": " + r.reason;
                break;
            }
            ++won;
        }
        wallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        gameSeconds = e.time().time - start;
        frames = e.time().frameCount - startFrame;
        state.SetIterationTime(wallMs * 1e-3);
    }
    state.counters["wall_ms"] = wallMs;
    state.counters["game_s"] = gameSeconds;
    state.counters["game_per_wall"] = wallMs > 0.0 ? gameSeconds / (wallMs * 1e-3) : 0.0;
    state.counters["frames"] = double(frames);
    state.counters["frame_median_us"] = Percentile(frameUs, 0.5);
    state.counters["frame_p99_us"] = Percentile(frameUs, 0.99);
    state.counters["levels"] = won;
    state.counters["levels_shipped"] = lastLevel;
    if (!failure.empty()) std::fprintf(stderr, "autoplay_bench: stopped early: %s\n", failure.c_str());
}
BENCHMARK(BM_AutoplayCampaign)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
