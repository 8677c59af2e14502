// GameManager::ShowVideoReward on the local ad network: what is logged and sent for a
// request with and without a video, that the reward is paid only by a watched video, and the
// level counter as the analytics user property.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "foundation/RxManager.h"
#include "services/ServicesTestSupport.h"
#include "services/ads/MaxAds.h"
#include "services/local/LocalAdNetwork.h"

using namespace slowshot;

namespace {

using Reward = FirebaseManager::RewardFor;

/// A game on a fresh profile with the managers started; level 12 is current.
struct AdsRun {
    explicit AdsRun(std::initializer_list<std::string_view> flags = {"--ads-latency=0", "--headless"})
        : w(flags) {
        FirebaseManager::Instance();
        MaxAds::Instance();
        gm = GameManager::Instance();
        w.Frames(4);
        gm->SetMap(12);
        notice = RxManager::ActionNotice.Subscribe([this](const std::string& m) { notices.push_back(m); });
    }
    ~AdsRun() { notice.Dispose(); }
    slowshot::LocalAdNetwork& ads() { return dynamic_cast<slowshot::LocalAdNetwork&>(w.platform->ads()); }
    std::vector<std::string> VideoEvents() {
        std::vector<std::string> out;
        for (auto& e : w.Events()) {
            const std::string name = e["name"];
            if (name.rfind("Ads_Reward", 0) == 0) {
                EXPECT_EQ(e["params"]["CurentLevel"], "012") << name;
                out.push_back(name + " " + e["params"]["RewardFor"].get<std::string>());
            }
        }
        return out;
    }

    ServicesWorld w;
    GameManager* gm = nullptr;
    std::vector<std::string> notices;
    engine::Subscription notice;
};

TEST(ShowVideoReward, WatchedVideoPaysOnceInsideTheSuccessCallback) {
    AdsRun run;
    int paid = 0;
    run.gm->ShowVideoReward([&] { ++paid; }, Reward::Revive);
    EXPECT_EQ(paid, 0); // never inside the request
    run.w.Frames(3);
    EXPECT_EQ(paid, 1);
    run.w.Frames(120);
    EXPECT_EQ(paid, 1);
    // The "Watch Ads" mission counts the video watched to the end, once.
    EXPECT_EQ(run.gm->GetMissionCounter(TypeOfMission::WatchAds), 1);
    EXPECT_TRUE(run.notices.empty());
    EXPECT_EQ(run.VideoEvents(), (std::vector<std::string>{"Ads_Reward Revive", "Ads_Reward_Success Revive",
                                                           "Ads_Reward_Earn Revive"}));
    const auto funnel = run.w.AttributionNames();
    EXPECT_NE(std::find(funnel.begin(), funnel.end(), "af_rewarded_ad_eligible"), funnel.end());
    EXPECT_NE(std::find(funnel.begin(), funnel.end(), "af_rewarded_ad_displayed"), funnel.end());
}

TEST(ShowVideoReward, NoVideoShowsTheNoticeAndPaysNothing) {
    AdsRun run({"--ads-latency=0", "--ads-fill=0", "--headless"});
    int paid = 0;
    run.gm->ShowVideoReward([&] { ++paid; }, Reward::SkipLevel);
    run.w.Frames(600);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(run.gm->GetMissionCounter(TypeOfMission::WatchAds), 0); // not watched to the end
    EXPECT_EQ(run.notices, (std::vector<std::string>{"Video Ads are unavailable at the moment"}));
    EXPECT_EQ(run.VideoEvents(), (std::vector<std::string>{"Ads_Reward SkipLevel", "Ads_Reward_Fail SkipLevel"}));
}

TEST(ShowVideoReward, ClosedEarlyPaysNothing) {
    AdsRun run({"--ads-latency=0", "--ads-video-seconds=4"});
    int paid = 0;
    run.gm->ShowVideoReward([&] { ++paid; }, Reward::X2Reward);
    run.w.Frames(60);
    ASSERT_TRUE(run.ads().playback());
    run.ads().playback()->Close();
    run.w.Frames(600);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(run.gm->GetMissionCounter(TypeOfMission::WatchAds), 0); // not watched to the end
    EXPECT_EQ(run.VideoEvents(), (std::vector<std::string>{"Ads_Reward X2Reward", "Ads_Reward_Success X2Reward"}));
}

TEST(ShowVideoReward, PayOutWithoutACallbackOnlyLogs) {
    AdsRun run;
    run.gm->ShowVideoReward({}, Reward::SpinWheel);
    run.w.Frames(10);
    EXPECT_EQ(run.VideoEvents().back(), "Ads_Reward_Earn SpinWheel");
}

TEST(ShowVideoReward, LevelCounterIsTheLevelUserProperty) {
    AdsRun run;
    run.gm->SetMap(13);
    const auto props = run.w.UserProperties();
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[0]["value"], "12");
    EXPECT_EQ(props[1]["value"], "13");
}

} // namespace
