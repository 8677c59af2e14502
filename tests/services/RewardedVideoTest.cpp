// MaxAds on the local ad network: the retry back-off in game time, the pay-out (once on
// success, never on failure or early close), the audio during a video; the connectivity gate.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Platform.h"
#include "foundation/RxManager.h"
#include "services/ads/CheckInternet.h"
#include "services/ads/MaxAds.h"
#include "services/analytics/FirebaseManager.h"
#include "services/local/LocalAdNetwork.h"

using namespace slowshot;

namespace {

// The cast is to a reference, so a world whose ad network is not the local one throws
// std::bad_cast here instead of handing back a null pointer.
slowshot::LocalAdNetwork& Local(ServicesWorld& w) { return dynamic_cast<slowshot::LocalAdNetwork&>(w.platform->ads()); }

/// Game times at which MaxAds counted a failed load.
struct FailureClock {
    // Holds only rises of the counter. A test may clear it between phases, but last must be left
    // alone, because it carries the counter's state from one Watch call to the next.
    std::vector<double> at;
    int last = 0;
    // Ticks one frame at a time and compares the attempt counter with the value seen before, so a
    // failure is timed to the frame in which it shows. A rise is recorded; a fall, which is the
    // reset after a successful load, only updates last, so that the next failure counts as a rise
    // from 0.
    void Watch(ServicesWorld& w, MaxAds& ads, double seconds) {
        const int frames = int(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            w.Frames(1);
            if (ads.rewardedRetryAttempt != last) {
                if (ads.rewardedRetryAttempt > last) at.push_back(w.e().time().time);
                last = ads.rewardedRetryAttempt;
            }
        }
    }
};

TEST(MaxAdsBackOff, FailedLoadsWaitFourEightSixteenAndASuccessResets) {
    ServicesWorld w({"--ads-latency=0", "--ads-fill=0", "--headless"});
    FirebaseManager::Instance();
    MaxAds* ads = MaxAds::Instance();
    FailureClock failures;
    // With a fill rate of 0 the failures come at about 0, 4, 12 and 28 s. Thirty seconds takes in
    // the fourth and stops well before the fifth, due near 60 s.
    failures.Watch(w, *ads, 30.0);
    ASSERT_EQ(failures.at.size(), 4u);
    const double frame = 1.0 / 60.0;
    // A retry can only start on a frame boundary, so each gap is allowed two frames of slack.
    EXPECT_NEAR(failures.at[1] - failures.at[0], 4.0, 2 * frame);
    EXPECT_NEAR(failures.at[2] - failures.at[1], 8.0, 2 * frame);
    EXPECT_NEAR(failures.at[3] - failures.at[2], 16.0, 2 * frame);
    // Each failure is logged with its count.
    const auto logged = w.Events("Load_Video");
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_EQ(logged[3]["params"]["count"], 4);

    // The fifth try (32 s after the fourth) fills: the count goes back to 0.
    Local(w).settings().fillRate = 1.0;
    // Thirty seconds have passed and the fifth try is due near 60 s, so 33 more seconds reach it
    // with a margin.
    failures.Watch(w, *ads, 33.0);
    EXPECT_EQ(ads->rewardedRetryAttempt, 0);
    ASSERT_TRUE(ads->IsRewardedAdReady());
    EXPECT_EQ(w.AttributionNames().back(), "af_rewarded_api_called");

    // After the video is used the reload fails again: the first wait is 4 s again.
    Local(w).settings().fillRate = 0.0;
    // The fill rate is already 0 when the video is used up, so the reload that follows fails. Five
    // seconds then hold that failure and the retry 4 s later, but not the next one, due 8 s after
    // that.
    ads->ShowRewardedAd({});
    failures.at.clear();
    failures.Watch(w, *ads, 5.0);
    ASSERT_EQ(failures.at.size(), 2u);
    EXPECT_NEAR(failures.at[1] - failures.at[0], 4.0, 2 * frame);
}

TEST(MaxAdsBackOff, PausedGameDelaysTheRetry) {
    ServicesWorld w({"--ads-latency=0", "--ads-fill=0", "--headless"});
    MaxAds* ads = MaxAds::Instance();
    w.Frames(3);
    ASSERT_EQ(ads->rewardedRetryAttempt, 1);
    w.e().time().timeScale = 0.0f;
    w.Frames(600); // ten real seconds of pause
    EXPECT_EQ(ads->rewardedRetryAttempt, 1);
    EXPECT_TRUE(ads->retryPending());
    w.e().time().timeScale = 1.0f;
    // The first wait is 4 s, or 240 frames at 60 a second; 245 leaves a few to spare. The retry
    // still needs them after ten paused seconds, which shows that the pause used up none of the
    // wait.
    w.Frames(245);
    EXPECT_EQ(ads->rewardedRetryAttempt, 2);
}

TEST(MaxAdsBackOff, DelayListAndItsReplacement) {
    ServicesWorld w;
    MaxAds* ads = MaxAds::Instance();
    EXPECT_EQ(ads->RetryDelaySeconds(1), 4.0);
    EXPECT_EQ(ads->RetryDelaySeconds(5), 64.0);
    EXPECT_EQ(ads->RetryDelaySeconds(9), 64.0);
    struct Case { const char* config; std::vector<int> list; };
    const Case cases[] = {
        {"3,6,12", {3, 6, 12}},
        {"", {3, 6, 12}},         // empty: unchanged
        {"5,x,7", {5}},           // stops at the first piece that is not a whole number
        {"1,2,", {1, 2}},
        {"x", {}},
    };
    // The cases share one list and run in order, so a case can depend on what the one before it
    // left. The last leaves the list empty, which the fallback checks below need.
    for (const Case& c : cases) {
        MaxAds::SetTimeDelayLoadVideo(c.config);
        EXPECT_EQ(ads->timeDelayVideo, c.list) << c.config;
    }
    // An emptied list falls back to powers of two, at most 64.
    EXPECT_EQ(ads->RetryDelaySeconds(1), 2.0);
    EXPECT_EQ(ads->RetryDelaySeconds(3), 8.0);
    // Two to the tenth is 1024, so this is the check that reaches the cap.
    EXPECT_EQ(ads->RetryDelaySeconds(10), 64.0);
}

/// A MaxAds whose first video is loaded.
MaxAds* Loaded(ServicesWorld& w) {
    FirebaseManager::Instance();
    MaxAds* ads = MaxAds::Instance();
    w.Frames(4);
    // EXPECT is used because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns a pointer.
    EXPECT_TRUE(ads->IsRewardedAdReady());
    return ads;
}

TEST(MaxAdsPayOut, WatchedVideoPaysOnceAndReloads) {
    ServicesWorld w;
    MaxAds* ads = Loaded(w);
    w.e().settings().SetInt("NumberInterFail", 7);
    int paid = 0;
    ads->ShowRewardedAd([&] { ++paid; });
    // Checked before any frame is ticked: the count is cleared by the call that shows the video,
    // not by the pay-out.
    EXPECT_EQ(w.e().settings().GetInt("NumberInterFail"), 0);
    // A second store opened on the same file sees what is on disk, not what the first holds in
    // memory. The default of -1 tells a missing key from a saved 0.
    auto reader = engine::SettingsStore::Open(w.e().settings().file());
    EXPECT_EQ(reader->GetInt("NumberInterFail", -1), 0); // saved at once
    w.Frames(3);
    EXPECT_EQ(paid, 1);
    w.Frames(60);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(ads->IsRewardedAdReady()); // the next one is loaded
    // The impression is reported with its revenue.
    const auto impression = w.Events("ad_impression");
    ASSERT_EQ(impression.size(), 1u);
    const auto& p = impression[0]["params"];
    EXPECT_EQ(p["ad_platform"], "LocalMediation");
    EXPECT_EQ(p["ad_source"], "LocalVideo");
    EXPECT_EQ(p["ad_format"], "REWARDED");
    EXPECT_GT(p["value"].get<double>(), 0.0);
    EXPECT_EQ(p["currency"], "USD");
    EXPECT_EQ(w.Events("ad_impression_mediation").size(), 1u);
    EXPECT_EQ(w.AttributionNames(), (std::vector<std::string>{"af_rewarded_api_called", "af_rewarded_ad_displayed",
                                                               "af_rewarded_api_called"}));
}

TEST(MaxAdsPayOut, NothingLoadedMeansNothingShownNothingPaid) {
    ServicesWorld w({"--ads-latency=0", "--ads-fill=0", "--headless"});
    FirebaseManager::Instance();
    MaxAds* ads = MaxAds::Instance();
    w.Frames(4);
    w.e().settings().SetInt("NumberInterFail", 7);
    int paid = 0;
    ads->ShowRewardedAd([&] { ++paid; });
    // Ten seconds of failing retries: the pay-out must not come late, and the count stays at 7
    // because no video was shown.
    w.Frames(600);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(w.e().settings().GetInt("NumberInterFail"), 7);
    EXPECT_TRUE(w.Events("ad_impression").empty());
}

TEST(MaxAdsPayOut, ClosingEarlyPaysNothingAndTheNextVideoLoads) {
    ServicesWorld w({"--ads-latency=0", "--ads-video-seconds=5"});
    MaxAds* ads = Loaded(w);
    int paid = 0;
    ads->ShowRewardedAd([&] { ++paid; });
    // Two of the five seconds are played, which leaves 3 on the countdown. Without the headless
    // flag the video really runs, so there is a playback to close.
    w.Frames(120);
    ASSERT_TRUE(Local(w).playback());
    EXPECT_EQ(Local(w).playback()->SecondsShown(), 3);
    Local(w).playback()->Close();
    w.Frames(600);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(ads->IsRewardedAdReady());
    // The same callback is not paid later by another video shown without one.
    ads->ShowRewardedAd({});
    // Ten seconds outlast the five-second video, so it completes, and a callback kept from the
    // closed one would be paid here.
    w.Frames(600);
    EXPECT_EQ(paid, 0);
}

TEST(MaxAdsPayOut, SecondRequestDuringAVideoReplacesThePayOut) {
    ServicesWorld w({"--ads-latency=0", "--ads-video-seconds=2"});
    MaxAds* ads = Loaded(w);
    std::vector<std::string> paid;
    ads->ShowRewardedAd([&] { paid.push_back("first"); });
    w.Frames(30);
    // Half a second into a two-second video. One pay-out is kept at a time, so when the first
    // video completes it pays the second callback and the first is dropped.
    ads->ShowRewardedAd([&] { paid.push_back("second"); }); // no video ready: only kept
    w.Frames(300);
    EXPECT_EQ(paid, (std::vector<std::string>{"second"}));
}

TEST(MaxAdsPayOut, MasterVolumeIsSilentDuringAVideoAndFullAfter) {
    ServicesWorld w({"--ads-latency=0", "--ads-video-seconds=2"});
    MaxAds* ads = Loaded(w);
    engine::AudioMixer& mixer = w.e().platform().audio().mixer();
    mixer.SetFloat("Master", -12.0f);
    ads->ShowRewardedAd({});
    w.Frames(30);
    // Starts above silence, so the check below fails if GetFloat writes nothing.
    float db = 1.0f;
    mixer.GetFloat("Master", db);
    EXPECT_LE(db, engine::AudioMixer::kSilenceDb);
    w.Frames(300);
    mixer.GetFloat("Master", db);
    // The volume returns to 0 dB, not to the -12 dB set before the video.
    EXPECT_EQ(db, 0.0f);
}

// --- the connectivity gate ------------------------------------------------------------------

TEST(ConnectivityGate, RunsOrShowsTheNotice) {
    struct Case {
        const char* name;
        void (*gate)(const std::function<void()>&);
        int numberInterFail;
        const char* checkInternet; // nullptr: not stored (default "SPIN,FREE_COIN,")
        bool online;
        bool runs;
    };
    // Counts 9 and 10 sit on either side of the default limit: the play-map gate looks at the
    // connection from 10 upwards.
    const Case cases[] = {
        {"play map under the count, offline", &CheckInternet::CheckInternetPlayMap, 9, nullptr, false, true},
        {"play map at the count, offline", &CheckInternet::CheckInternetPlayMap, 10, nullptr, false, false},
        {"play map at the count, online", &CheckInternet::CheckInternetPlayMap, 10, nullptr, true, true},
        {"free coin by default, offline", &CheckInternet::CheckInternetFreeCoin, 0, nullptr, false, false},
        {"free spin by default, offline", &CheckInternet::CheckInternetFreeSpin, 0, nullptr, false, false},
        {"free coin with SPIN only, offline", &CheckInternet::CheckInternetFreeCoin, 0, "SPIN,", false, true},
        {"free spin with SPIN only, offline", &CheckInternet::CheckInternetFreeSpin, 0, "SPIN,", false, false},
        {"free spin with nothing gated, offline", &CheckInternet::CheckInternetFreeSpin, 0, "", false, true},
        {"has internet, online", &CheckInternet::CheckHasInternet, 0, nullptr, true, true},
        {"has internet, offline", &CheckInternet::CheckHasInternet, 0, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case gives it a private profile, so no stored count or gate list
        // leaks into the next.
        ServicesWorld w;
        w.platform->SetDeviceReachable(c.online);
        w.e().settings().SetInt("NumberInterFail", c.numberInterFail);
        if (c.checkInternet) w.e().settings().SetString("CHECK_INTERNET", c.checkInternet);
        std::vector<std::string> notices;
        auto sub = RxManager::ActionNotice.Subscribe([&](const std::string& m) { notices.push_back(m); });
        bool ran = false;
        c.gate([&] { ran = true; });
        // The lambda holds a reference to notices, which dies with this iteration, while the
        // subject is static and lives on. The subscription has to end first.
        sub.Dispose();
        EXPECT_EQ(ran, c.runs);
        if (c.runs) EXPECT_TRUE(notices.empty());
        else EXPECT_EQ(notices, (std::vector<std::string>{"Please check your internet connection and try again"}));
    }
}

TEST(ConnectivityGate, TunedCountAndOfflineFlag) {
    ServicesWorld w({"--offline"});
    w.e().settings().SetInt("NUMBER_MAP_CHECK_INTERNET", 2);
    // A count of 2 would pass under the default limit of 10, so the refusal shows that the stored
    // limit is the one used.
    w.e().settings().SetInt("NumberInterFail", 2);
    bool ran = false;
    CheckInternet::CheckInternetPlayMap([&] { ran = true; });
    EXPECT_FALSE(ran);
    CheckInternet::CheckInternetPlayMap({}); // no action given: nothing to run, no crash
    // No gate list is stored in this world, so both flags come from the default.
    EXPECT_TRUE(CheckInternet::CHECK_INTERNET_SPIN());
    EXPECT_TRUE(CheckInternet::CHECK_INTERNET_FREE_COIN());
}

} // namespace
