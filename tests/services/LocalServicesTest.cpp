// The local SDK services on their own: the ad network's loads, fills and videos, the
// analytics file, the remote values file and the settings that steer them.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/core/Log.h"
#include "services/local/JsonLinesFile.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalAnalytics.h"
#include "services/local/LocalDevice.h"
#include "services/local/LocalRemoteConfig.h"
#include "services/local/RewardedVideoOverlay.h"
#include "services/local/ServiceSettings.h"

using namespace slowshot;

namespace {

// The tests count in frames of this length: 60 frames make one second and 30 make half a second.
constexpr float kFrame = 1.0f / 60.0f;

/// Records the rewarded-video callbacks in the order they came.
struct AdEvents {
    std::vector<std::string> seen;
    // Counted apart from the list, so clearing the list between steps does not lose a reward.
    int rewards = 0;
    // The callbacks hold a pointer to this object, so it must not move and must outlive the
    // network that calls them. In the fixture it is declared before the network and so destroyed
    // after it.
    RewardedAdListener Listener() {
        RewardedAdListener l;
        l.onLoaded = [this](const std::string&, const AdInfo&) { seen.push_back("loaded"); };
        l.onLoadFailed = [this](const std::string&, const AdError& e) { seen.push_back("failed " + std::to_string(e.code)); };
        l.onDisplayFailed = [this](const AdError&, const AdInfo&) { seen.push_back("display failed"); };
        l.onDisplayed = [this](const AdInfo&) { seen.push_back("displayed"); };
        l.onClicked = [this](const AdInfo&) { seen.push_back("clicked"); };
        l.onHidden = [this](const AdInfo&) { seen.push_back("hidden"); };
        l.onRewardReceived = [this](const AdInfo&) { seen.push_back("reward"); ++rewards; };
        // Revenue has a list of callbacks where the other events have one each, hence the
        // push_back. The text tells an impression with revenue from one with none.
        l.onRevenuePaid.push_back([this](const AdInfo& a) { seen.push_back(a.revenue > 0 ? "paid" : "paid nothing"); });
        return l;
    }
};

class AdNetworkTest : public ::testing::Test {
protected:
    TempProfile profile;
    engine::Engine e{ConfigIn(profile.path())};
    LocalDeviceReachability device{true};
    AdEvents events;
    // Declared last and so destroyed first, since it is built from the device, the engine's time
    // and scene, and the listener above.
    std::unique_ptr<LocalAdNetwork> ads;

    // Replaces any earlier network, so a test can call it once per case. The listener is set
    // before Initialize so that no callback can be missed, and one frame is enough for the
    // initialization to be answered.
    void Make(AdNetworkSettings s) {
        ads = std::make_unique<LocalAdNetwork>(s, device, e.time(), &e.scene());
        ads->SetRewardedListener(events.Listener());
        ads->Initialize("", {});
        Frames(1);
        ASSERT_TRUE(ads->IsInitialized());
    }
    // The engine ticks first, so each poll sees the time of the new frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            e.Tick(kFrame);
            ads->Poll(e.time());
        }
    }
    // Needs settings with no load latency and a load that is filled, because a single frame must
    // bring the answer. The list is emptied afterwards, so a test sees just what follows from
    // showing the video.
    void LoadNow() {
        ads->LoadRewardedAd("unit");
        Frames(1);
        ASSERT_TRUE(ads->IsRewardedAdReady("unit"));
        events.seen.clear();
    }
};

TEST_F(AdNetworkTest, LoadTakesItsLatencyAndFailsForTheRightReason) {
    struct Case { const char* name; double fill; bool available; bool reachable; const char* answer; };
    // A server that is down and a device that is offline give the same code, while an answered
    // request without a video has its own.
    const Case cases[] = {
        {"filled", 1.0, true, true, "loaded"},
        {"no fill", 0.0, true, true, "failed 204"},
        {"ad server down", 1.0, false, true, "failed -1009"},
        {"device offline", 1.0, true, false, "failed -1009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdNetworkSettings s;
        s.fillRate = c.fill;
        s.available = c.available;
        s.loadLatencySeconds = 0.5;
        device.SetReachable(c.reachable);
        // The event list belongs to the fixture and outlives each case's network, so the previous
        // case's answer has to be removed.
        events.seen.clear();
        Make(s);
        ads->LoadRewardedAd("unit");
        Frames(29); // 29 frames < 0.5 s
        EXPECT_TRUE(events.seen.empty());
        // 31 frames make about 0.517 s. The 30th would fall right on 0.5 s, where float rounding
        // could decide the result.
        Frames(2);
        ASSERT_EQ(events.seen.size(), 1u);
        EXPECT_EQ(events.seen[0], c.answer);
        EXPECT_EQ(ads->IsRewardedAdReady("unit"), std::string(c.answer) == "loaded");
    }
}

// With a rate of 0.25, 400 loads should fill about 100. The standard deviation is the root of 400
// * 0.25 * 0.75, about 8.7, so the bounds 60 and 140 lie more than four deviations away and chance
// will hardly cross them.
TEST_F(AdNetworkTest, FillRateIsHonouredOverManyLoads) {
    AdNetworkSettings s;
    s.fillRate = 0.25;
    s.videoSeconds = 0.0;
    s.loadLatencySeconds = 0.0;
    Make(s);
    int filled = 0;
    for (int i = 0; i < 400; ++i) {
        events.seen.clear();
        ads->LoadRewardedAd("unit");
        Frames(1);
        if (ads->IsRewardedAdReady("unit")) {
            ++filled;
            // The filled video has to be used up, because it would otherwise stay ready and be
            // counted again in the next round.
            ads->ShowRewardedAd("unit"); // zero-length video: gone in the next poll
            Frames(1);
        }
    }
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

TEST_F(AdNetworkTest, WatchedVideoCountsDownThenRewardsOnceAndHides) {
    AdNetworkSettings s;
    s.videoSeconds = 3.0;
    s.loadLatencySeconds = 0.0;
    Make(s);
    LoadNow();
    ads->ShowRewardedAd("unit");
    // Showing uses up the loaded video within the call itself; the callbacks wait for the next
    // poll.
    EXPECT_FALSE(ads->IsRewardedAdReady("unit"));
    Frames(1);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"displayed", "paid"}));
    ASSERT_TRUE(ads->playback());
    EXPECT_EQ(e.scene().CountObjectsOfType<RewardedVideoOverlay>(), 1u);
    // The countdown rounds up: just after the start nearly 3 s remain and it reads 3, and about
    // 1.5 s before the end it reads 2.
    EXPECT_EQ(ads->playback()->SecondsShown(), 3);
    Frames(90); // 1.5 s
    EXPECT_EQ(ads->playback()->SecondsShown(), 2);
    EXPECT_EQ(events.rewards, 0);
    // 191 frames since the call make about 3.18 s. The reward comes when the video has run its
    // length, not when the end card closes.
    Frames(100); // past 3 s: reward, then the end card
    EXPECT_EQ(events.rewards, 1);
    EXPECT_EQ(ads->playback()->state(), RewardedVideoPlayback::State::EndCard);
    // Another 70 frames, about 1.17 s, outlast the end card. The full list also shows that it
    // brings no second reward.
    Frames(70); // the end card closes itself
    EXPECT_EQ(events.seen, (std::vector<std::string>{"displayed", "paid", "reward", "hidden"}));
    EXPECT_FALSE(ads->playback());
    // The overlay object leaves the scene a frame after the playback has ended.
    Frames(1);
    EXPECT_EQ(e.scene().CountObjectsOfType<RewardedVideoOverlay>(), 0u);
}

// The impression is paid when the video appears, so leaving after one of five seconds changes
// nothing there; the reward needs the full length.
TEST_F(AdNetworkTest, ClosingEarlyPaysTheImpressionButNoReward) {
    AdNetworkSettings s;
    s.videoSeconds = 5.0;
    s.loadLatencySeconds = 0.0;
    Make(s);
    LoadNow();
    ads->ShowRewardedAd("unit");
    Frames(60);
    // A click is reported and leaves the video running, so the close that follows is what ends it.
    ads->playback()->Click();
    ads->playback()->Close();
    Frames(1);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"displayed", "paid", "clicked", "hidden"}));
    EXPECT_EQ(events.rewards, 0);
    // Ten seconds, twice the video's length, would bring out a reward that was merely delayed.
    Frames(600);
    EXPECT_EQ(events.rewards, 0);
}

// A single poll goes through the whole life of the video, with the callbacks in the same order as
// for a long one and no wait on the end card.
TEST_F(AdNetworkTest, ZeroLengthVideoCompletesInOnePoll) {
    AdNetworkSettings s;
    s.videoSeconds = 0.0;
    s.loadLatencySeconds = 0.0;
    Make(s);
    LoadNow();
    ads->ShowRewardedAd("unit");
    Frames(1);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"displayed", "paid", "reward", "hidden"}));
}

TEST_F(AdNetworkTest, ShowingWithoutAVideoFailsToDisplayAndNeverRewards) {
    AdNetworkSettings s;
    s.fillRate = 0.0;
    Make(s);
    // No load was requested, so there is nothing to show. The failure still comes through the
    // listener, so a caller waiting for an answer gets one.
    ads->ShowRewardedAd("unit");
    EXPECT_TRUE(events.seen.empty()); // answered later, never inside the call
    Frames(1);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"display failed"}));
    EXPECT_EQ(events.rewards, 0);
}

TEST_F(AdNetworkTest, ClearedSceneEndsTheVideoWithoutReward) {
    AdNetworkSettings s;
    s.videoSeconds = 5.0;
    s.loadLatencySeconds = 0.0;
    Make(s);
    LoadNow();
    ads->ShowRewardedAd("unit");
    Frames(2);
    // Clearing the scene takes the overlay away under the running video. The network must still
    // report "hidden", or a caller waiting for the end of the video would wait forever.
    e.scene().Clear(false);
    Frames(2);
    EXPECT_EQ(events.rewards, 0);
    EXPECT_EQ(events.seen.back(), "hidden");
}

// 80 letters and the six of "-_09AZ" make 86. The second key is one short; the third has the right
// length but ends in "=", which is not in the allowed set.
TEST(SdkKey, ShapeIsEightySixUrlSafeCharacters) {
    EXPECT_TRUE(LocalAdNetwork::IsWellFormedSdkKey(std::string(80, 'a') + "-_09AZ"));
    EXPECT_FALSE(LocalAdNetwork::IsWellFormedSdkKey(std::string(85, 'a')));
    EXPECT_FALSE(LocalAdNetwork::IsWellFormedSdkKey(std::string(85, 'a') + "="));
}

// --- analytics file -----------------------------------------------------------------------

TEST(JsonLinesFileTest, RotatesSoTheFilesStayBounded) {
    TempProfile dir;
    // The limits are 1000 bytes per file and two rotated files. The test does not create the "log"
    // directory itself.
    JsonLinesFile f(dir.path() / "log" / "events.jsonl", 1000, 2);
    const std::string line(99, 'x'); // 100 bytes with the newline
    // Ten lines fill a file, so 55 lines rotate five times. The current file and two full ones
    // hold the newest 25 lines; the oldest 30 are gone.
    for (int i = 0; i < 55; ++i) ASSERT_TRUE(f.Append(line));
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::file_size(f.file()), 500u);     // 55 = 10 + 10 + 10 + 10 + 10 + 5 ... the current holds 5
    EXPECT_EQ(fs::file_size(f.Rotated(1)), 1000u);
    EXPECT_EQ(fs::file_size(f.Rotated(2)), 1000u);
    EXPECT_FALSE(fs::exists(f.Rotated(3)));
    // A new writer on the same file carries on from its size.
    JsonLinesFile again(f.file(), 1000, 2);
    // Five lines take the file from 500 to exactly 1000 bytes, which is still within the limit;
    // the line after them starts a new file.
    for (int i = 0; i < 5; ++i) again.Append(line);
    EXPECT_EQ(fs::file_size(f.file()), 1000u);
    again.Append(line);
    EXPECT_EQ(fs::file_size(f.file()), 100u);
}

TEST(LocalAnalyticsTest, WritesOneOrderedLinePerEventWhileCollecting) {
    TempProfile dir;
    engine::Engine e(ConfigIn(dir.path()));
    // A fixed clock makes the time stamp predictable, so the whole line can be compared as text.
    e.clock().SetFixed(engine::DateTime::FromCivil(2026, 12, 23, 0, 43, 14), 0);
    LocalAnalytics a(dir.path(), {}, e.clock());
    // Collection is off until it is switched on, and this event is not written later either.
    a.LogEvent("Dropped", {});
    a.SetCollectionEnabled(true);
    // The explicit types settle how a value is written: text stays quoted, so "007" keeps its
    // zeros, and an int64_t becomes a JSON number.
    a.LogEvent("Lv_Fail", {{"CurentLevel", std::string("007")}, {"CheckPoint", std::string("2")}});
    a.LogEvent("Load_Video", {{"count", int64_t(3)}});
    a.LogEvent("ad_impression", {{"value", 0.25}});
    EXPECT_TRUE(a.SetUserProperty("Level", "7"));
    // A property name that begins with a digit is refused and writes nothing, so the file holds
    // three events and one property.
    EXPECT_FALSE(a.SetUserProperty("7Level", "7"));
    const auto lines = ReadLines(a.file());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].dump(),
              R"({"time":"2026-12-23T00:43:14.000Z","name":"Lv_Fail","params":{"CurentLevel":"007","CheckPoint":"2"}})");
    EXPECT_EQ(lines[1]["params"]["count"], 3);
    EXPECT_DOUBLE_EQ(lines[2]["params"]["value"].get<double>(), 0.25);
    EXPECT_EQ(lines[3]["userProperty"], "Level");
    EXPECT_EQ(lines[3]["value"], "7");
}

TEST(LocalAnalyticsTest, DependencyCheckAnswersOnTheNextPoll) {
    TempProfile dir;
    engine::Engine e(ConfigIn(dir.path()));
    for (bool available : {true, false}) {
        AnalyticsSettings s;
        s.available = available;
        LocalAnalytics a(dir.path(), s, e.clock());
        std::optional<DependencyStatus> status;
        a.CheckAndFixDependencies([&](DependencyStatus st) { status = st; });
        EXPECT_FALSE(status);
        // No engine tick is needed here: the answer comes with the next poll, even in the same
        // frame.
        a.Poll(e.time());
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, available ? DependencyStatus::Available : DependencyStatus::UnavailableMissing);
    }
}

// --- remote values file -----------------------------------------------------------------------

class RemoteConfigTest : public ::testing::Test {
protected:
    TempProfile profile;
    engine::Engine e{ConfigIn(profile.path())};
    std::filesystem::path shipped = profile.path() / "shipped.json";
    std::filesystem::path local = profile.path() / "remote_config.json";

    // Writes the shipped file with a number, a text and a boolean. The temporary stream closes at
    // the end of its statement, so the content is on disk before the object is built. The
    // profile's own file is left to the tests that need it.
    std::unique_ptr<LocalRemoteConfig> Make(RemoteConfigSettings s = {}) {
        std::ofstream(shipped) << R"({"format":1,"values":{"COIN_SPIN":500,"LEVEL_RATE":",5,15,","ON":true}})";
        return std::make_unique<LocalRemoteConfig>(local, shipped, s, e.clock(), e.time());
    }
    void Frames(LocalRemoteConfig& rc, int n) {
        for (int i = 0; i < n; ++i) {
            e.Tick(1.0f / 60.0f);
            rc.Poll(e.time());
        }
    }
};

TEST_F(RemoteConfigTest, FetchCompletesOnALaterFrameAndActivateMakesValuesVisible) {
    RemoteConfigSettings s;
    s.latencySeconds = 0.0;
    auto rc = Make(s);
    bool fetched = false;
    rc->Fetch(0.0, [&] { fetched = true; });
    // Even with no latency the answer waits for a later frame, so a caller can finish its own
    // setup after Fetch returns.
    rc->Poll(e.time()); // same frame as the request: not yet
    EXPECT_FALSE(fetched);
    Frames(*rc, 1);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(rc->Info().lastFetchStatus, LastFetchStatus::Success);
    // Fetching and activating are separate steps: fetched values stay out of sight until Activate,
    // which also answers in a later frame.
    EXPECT_FALSE(rc->GetValue("COIN_SPIN")); // fetched, not active
    std::optional<bool> changed;
    rc->Activate([&](bool c) { changed = c; });
    Frames(*rc, 1);
    ASSERT_TRUE(changed);
    EXPECT_TRUE(*changed);
    EXPECT_EQ(rc->GetValue("COIN_SPIN")->LongValue(), 500);
    EXPECT_EQ(rc->GetValue("LEVEL_RATE")->StringValue(), ",5,15,");
    // A boolean is kept as the text "true", which is readable as a string but gives no whole
    // number.
    EXPECT_EQ(rc->GetValue("ON")->StringValue(), "true");
    EXPECT_FALSE(rc->GetValue("ON")->LongValue());
}

TEST_F(RemoteConfigTest, ProfileFileOverridesTheShippedOne) {
    auto rc = Make();
    EXPECT_EQ(rc->SourceFile(), shipped);
    profile.Write("remote_config.json", R"({"format":1,"values":{"COIN_SPIN":"700"}})");
    // The source is chosen at the time of asking, so a file written after the object was built is
    // still found.
    EXPECT_EQ(rc->SourceFile(), local);
    bool activated = false;
    rc->FetchAndActivate([&](bool a) { activated = a; });
    // 30 frames are half a second, time enough for the default latency.
    Frames(*rc, 30);
    EXPECT_TRUE(activated);
    // The number was written as text in the file and still reads as 700.
    EXPECT_EQ(rc->GetValue("COIN_SPIN")->LongValue(), 700);
    // The two files are not merged: a key that is only in the shipped file has no value while the
    // profile's file is in use.
    EXPECT_FALSE(rc->GetValue("LEVEL_RATE"));
}

TEST_F(RemoteConfigTest, BadFileFailsTheFetchNamingTheFile) {
    auto rc = Make();
    // Brackets nested 100,000 deep are well-formed JSON, but handling them by recursion could
    // exhaust the stack. The fetch has to fail here without ending the program.
    const std::string deep = R"({"format":1,"values":{"COIN_SPIN":)" + std::string(100000, '[') + std::string(100000, ']') + "}}";
    const std::string bad[] = {"not json", R"({"values":{}})", R"({"format":1,"values":[1]})",
                               R"({"format":"1","values":{"COIN_SPIN":500}})", deep};
    for (const std::string& text : bad) {
        SCOPED_TRACE(text.substr(0, 60));
        profile.Write("remote_config.json", text);
        engine::LogCapture log;
        // The status stays at Failure from one case to the next, so a new flag and a new log
        // capture are what prove that this case's fetch was answered.
        bool done = false;
        rc->Fetch(0.0, [&] { done = true; });
        Frames(*rc, 30);
        ASSERT_TRUE(done);
        EXPECT_EQ(rc->Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(rc->Info().lastFetchFailureReason, FetchFailureReason::Error);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, local.string()));
    }
}

TEST_F(RemoteConfigTest, FetchesBeyondTheHourlyQuotaAreThrottled) {
    RemoteConfigSettings s;
    s.fetchesPerHour = 2;
    auto rc = Make(s);
    // Time moves through Advance alone, so the fetches fall at 10:00, 10:01 and 10:02.
    e.clock().SetFixed(engine::DateTime::FromCivil(2026, 12, 23, 10, 0, 0), 0);
    for (int i = 0; i < 2; ++i) {
        rc->Fetch(0.0, {});
        Frames(*rc, 30);
        EXPECT_EQ(rc->Info().lastFetchStatus, LastFetchStatus::Success);
        e.clock().Advance(60);
    }
    // Two fetches already lie within the hour, so the third is refused. The block ends at 11:00,
    // one hour after the first of them.
    rc->Fetch(0.0, {});
    Frames(*rc, 30);
    EXPECT_EQ(rc->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(rc->Info().throttledEndTime, engine::DateTime::FromCivil(2026, 12, 23, 11, 0, 0));
    // At 11:02 both earlier fetches are more than an hour old, so the quota is free again.
    e.clock().Advance(3600);
    rc->Fetch(0.0, {});
    Frames(*rc, 30);
    EXPECT_EQ(rc->Info().lastFetchStatus, LastFetchStatus::Success);
}

// Spaces around the number and a leading plus are accepted. A fraction, trailing letters or a
// number beyond 64 bits give no value at all, so nothing is cut short or clamped.
TEST(RemoteConfigValueTest, LongValueTakesOnlyWholeNumbers) {
    struct Case { const char* text; std::optional<int64_t> value; };
    const Case cases[] = {{"12", 12}, {"-3", -3}, {"+4", 4}, {" 7 ", 7}, {"2.5", {}}, {"", {}},
                          {"abc", {}}, {"12abc", {}}, {"99999999999999999999", {}}};
    for (const Case& c : cases) EXPECT_EQ(RemoteConfigValue(c.text).LongValue(), c.value) << c.text;
}

// --- settings file and flags --------------------------------------------------------------------

TEST(ServiceSettingsTest, AFileThatDoesNotParseGivesEveryDefaultNamingIt) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The three texts fail in different ways: cut off, valid JSON that is not an object, and
    // nested too deeply.
    for (const std::string& text : {std::string("{\"ads\": "), std::string("[1, 2]"), deep}) {
        SCOPED_TRACE(text.substr(0, 20));
        TempProfile dir;
        dir.Write("services.json", text);
        engine::LogCapture log;
        ServiceSettings s = ServiceSettings::Load(dir.path() / "services.json");
        EXPECT_DOUBLE_EQ(s.ads.fillRate, AdNetworkSettings{}.fillRate);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, (dir.path() / "services.json").string() + ": "));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the local services use their defaults"));
    }
}

// A field of the wrong type falls back alone: the text "slow" leaves the latency at its default
// while the fields around it are taken from the file.
TEST(ServiceSettingsTest, FileThenFlagsWithBadFieldsKeepingDefaults) {
    TempProfile dir;
    dir.Write("services.json",
              R"({"ads":{"fillRate":0.3,"loadLatencySeconds":"slow","videoSeconds":4},"device":{"reachable":false}})");
    engine::LogCapture log;
    ServiceSettings s = ServiceSettings::Load(dir.path() / "services.json");
    EXPECT_DOUBLE_EQ(s.ads.fillRate, 0.3);
    EXPECT_DOUBLE_EQ(s.ads.loadLatencySeconds, AdNetworkSettings{}.loadLatencySeconds);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "services.json: ads.loadLatencySeconds is not a number"));
    EXPECT_DOUBLE_EQ(s.ads.videoSeconds, 4.0);
    EXPECT_FALSE(s.reachable);

    // Flags override the file, so the fill rate goes from 0.3 to 0.9. The later value 7 is
    // rejected with an error and does not undo the accepted 0.9.
    const std::string_view args[] = {"--ads-fill=0.9", "--ads-latency=2.5", "--ads-unavailable", "--ads-fill=7"};
    s.ApplyArguments(args);
    EXPECT_DOUBLE_EQ(s.ads.fillRate, 0.9);
    EXPECT_DOUBLE_EQ(s.ads.loadLatencySeconds, 2.5);
    EXPECT_FALSE(s.ads.available);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "--ads-fill=7"));
}

// Without a screen nobody watches, so the length becomes zero and a video ends in one poll. A
// length given as a flag wins over that.
TEST(ServiceSettingsTest, HeadlessVideosCompleteAtOnceUnlessALengthIsGiven) {
    ServiceSettings a;
    const std::string_view headless[] = {"--headless"};
    a.ApplyArguments(headless);
    EXPECT_DOUBLE_EQ(a.ads.videoSeconds, 0.0);
    ServiceSettings b;
    const std::string_view told[] = {"--headless", "--ads-video-seconds=3", "--offline"};
    b.ApplyArguments(told);
    EXPECT_DOUBLE_EQ(b.ads.videoSeconds, 3.0);
    EXPECT_FALSE(b.reachable);
}

} // namespace
