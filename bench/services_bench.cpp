// Costs of the platform services: one analytics event appended to the JSON-lines file (with
// rotation at 1 MiB), one paid impression through the revenue batching (real-time event,
// settings store reads and writes), and a frame of the engine with the services idle and with
// a rewarded video playing over the game (software renderer, 540 x 960).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "services/ads/MaxAds.h"
#include "services/analytics/AnalyticsRevenueAds.h"
#include "services/analytics/FirebaseManager.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalAnalytics.h"
#include "services/platform/PlatformServices.h"

using namespace slowshot;

namespace {

// Owns a fresh directory for the length of one benchmark. The benchmarks declare it before the
// engine or analytics object that writes into it, because locals are destroyed in reverse order
// and the files must outlive their user.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "slowshot-bench-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the writable buffer of
        // pattern.
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec, where the other would throw
        // out of a destructor and end the program.
        std::filesystem::remove_all(path, ec);
    }
};

engine::EngineConfig Config(const TempDir& dir, engine::VideoMode video) {
    engine::EngineConfig c;
    c.deterministic = true;
    c.dataDirectory = dir.path;
    c.platform.video = video;
    return c;
}

void BM_AnalyticsEvent(benchmark::State& state) {
    TempDir dir;
    engine::Clock clock;
    slowshot::LocalAnalytics analytics(dir.path, {}, clock);
    // Switched on before the loop, so the timed calls contain only LogEvent with a parameter list
    // that was built once.
    analytics.SetCollectionEnabled(true);
    const std::vector<slowshot::AnalyticsParameter> params{{"CurentLevel", std::string("007")},
                                                           {"RewardFor", std::string("Revive")}};
    for (auto _ : state) analytics.LogEvent("Ads_Reward", params);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyticsEvent)->Unit(benchmark::kMicrosecond);

void BM_PaidImpression(benchmark::State& state) {
    TempDir dir;
    engine::Engine e(Config(dir, engine::VideoMode::Null));
    FirebaseManager::Instance();
    // These ticks run before the timed loop, which then calls SendEvent without ticking the
    // engine.
    for (int i = 0; i < 3; ++i) e.Tick(1.0f / 60.0f);
    ImpressionData d{"US", "LocalVideo", "unit", "", 0.01, "video_reward"};
    for (auto _ : state) AnalyticsRevenueAds::SendEvent(d, AdFormat::video_rewarded);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaidImpression)->Unit(benchmark::kMicrosecond);

// Argument 0 measures the idle engine and 1 measures it after ShowRewardedAd; all other setup is
// the same, so the difference between the two is the cost of the video.
void BM_Frame(benchmark::State& state) {
    const bool playing = state.range(0) != 0;
    TempDir dir;
    engine::Engine e(Config(dir, engine::VideoMode::Software));
    e.scene().CreateObject("Main Camera")->AddComponent<engine::Camera>();
    slowshot::PlatformServices::Instance()->ApplyArguments(
        std::vector<std::string_view>{"--ads-latency=0", "--ads-video-seconds=100000"});
    FirebaseManager::Instance();
    MaxAds* ads = MaxAds::Instance();
    // One second of game time passes before the ad is shown and another after it, which keeps
    // loading and opening out of the timed frames.
    for (int i = 0; i < 60; ++i) e.Tick(1.0f / 60.0f);
    if (playing) ads->ShowRewardedAd({});
    for (int i = 0; i < 60; ++i) e.Tick(1.0f / 60.0f);
    for (auto _ : state) e.Tick(1.0f / 60.0f);
    state.SetLabel(playing ? "video playing" : "idle, video loaded");
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
