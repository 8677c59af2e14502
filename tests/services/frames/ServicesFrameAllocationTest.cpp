// Frames with the services running allocate nothing once warm: idle with a video loaded, and
// while a video plays with its overlay drawn by the software renderer (but for the frame in
// which the countdown shows a new number).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../ServicesTestSupport.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "services/ads/MaxAds.h"
#include "services/analytics/FirebaseManager.h"
#include "services/local/LocalAdNetwork.h"

#include "support/AllocationCounter.h"

using namespace slowshot;

namespace {

long AllocationsOver(engine::Engine& e, int frames) {
    const long before = allocations.load();
    for (int i = 0; i < frames; ++i) e.Tick(1.0f / 60.0f);
    return allocations.load() - before;
}

TEST(ServicesFrames, SteadyFramesAllocateNothing) {
    TempProfile profile;
    engine::EngineConfig config = ConfigIn(profile.path());
    config.platform.video = engine::VideoMode::Software;
    config.platform.size = {270, 480};
    engine::Engine e(config);
    slowshot::PlatformServices::Instance()->ApplyArguments(
        std::vector<std::string_view>{"--ads-latency=0", "--ads-video-seconds=20"});
    e.scene().CreateObject("Main Camera")->AddComponent<engine::Camera>(); // the game's own view
    FirebaseManager::Instance();
    MaxAds* ads = MaxAds::Instance();
    for (int i = 0; i < 60; ++i) e.Tick(1.0f / 60.0f); // started, fetched, loaded
    ASSERT_TRUE(ads->IsRewardedAdReady());
    ASSERT_TRUE(CounterSeesAnAllocation());
    EXPECT_EQ(AllocationsOver(e, 120), 0) << "idle with a video loaded";

    ads->ShowRewardedAd({});
    AllocationsOver(e, 90); // the overlay, its camera and its first labels
    auto& local = dynamic_cast<slowshot::LocalAdNetwork&>(slowshot::PlatformServices::Instance()->ads());
    ASSERT_TRUE(local.playback());
    ASSERT_EQ(e.platform().renderer().cameras().size(), 2u); // the overlay's camera draws last
    EXPECT_EQ(e.platform().renderer().cameras().back()->depth, 1'000'000);
    // Three seconds of playback. The countdown's number is the only text that changes (a new
    // label once a second); every other frame allocates nothing.
    long steady = 0;
    int changes = 0;
    for (int f = 0; f < 180; ++f) {
        const int shown = local.playback()->SecondsShown();
        const long n = AllocationsOver(e, 1);
        if (local.playback()->SecondsShown() != shown) ++changes;
        else steady += n;
    }
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(steady, 0) << "a playing video";
}

} // namespace

namespace {

// A level's events come in frames of play (its win in the frame the player reaches its end):
// once the first event has opened the file, logging one allocates nothing, and every line
// still reaches the file.
TEST(ServicesFrames, LoggingALevelsEventsAllocatesNothing) {
    ServicesWorld w;
    FirebaseManager* f = FirebaseManager::Instance();
    w.Frames(3);
    ASSERT_TRUE(f->FirebaseInitialized());
    f->LogLevelStart(1); // the file opened, the buffers grown
    struct Case { const char* what; void (*log)(FirebaseManager&, int); };
    const Case cases[] = {
        {"start", [](FirebaseManager& m, int level) { m.LogLevelStart(level); }},
        {"win", [](FirebaseManager& m, int level) { m.LogLevelWin(level); }},
        {"lose", [](FirebaseManager& m, int level) { m.LogLevelLose(level, 3); }},
        {"revive", [](FirebaseManager& m, int level) { m.LogLevelRevive(level); }},
        {"video paid", [](FirebaseManager& m, int level) { m.LogEarnReward(level, FirebaseManager::RewardFor::X2Coin); }},
        {"video load failed", [](FirebaseManager& m, int) { m.LogLoadVideoFail(2); }},
    };
    ASSERT_TRUE(CounterSeesAnAllocation());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long before = threadAllocations; // the services' own threads may allocate meanwhile
        for (int level = 7; level <= 100; level += 31) c.log(*f, level);
        EXPECT_EQ(threadAllocations - before, 0);
    }
    const auto events = w.Events();
    ASSERT_EQ(events.size(), 2u + 4u * 7u); // a start is two events
    EXPECT_EQ(events.back()["name"], "Load_Video");
    EXPECT_EQ(events[events.size() - 5]["params"].dump(), R"({"CurentLevel":"100","RewardFor":"X2Coin"})");
}

} // namespace
