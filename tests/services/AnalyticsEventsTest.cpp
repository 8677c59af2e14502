// The analytics manager's events as they reach the analytics file: exact names and
// parameters, nothing before the service is ready, nothing at all when it is unavailable.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/core/Log.h"
#include "services/analytics/FirebaseManager.h"

using namespace slowshot;

namespace {

using Reward = FirebaseManager::RewardFor;

/// A run whose analytics manager is ready.
FirebaseManager* StartAnalytics(ServicesWorld& w) {
    // Getting the instance comes before the frames, so the manager takes part in them; three
    // frames leave one to spare over the two that the readiness test below runs. The EXPECT marks
    // the test as failed but does not stop the caller.
    FirebaseManager* f = FirebaseManager::Instance();
    w.Frames(3);
    EXPECT_TRUE(f->FirebaseInitialized());
    return f;
}

// The level goes out as text padded to three digits, so 42 becomes "042", while a checkpoint stays
// unpadded text ("2") and the video count stays a JSON number (3).
TEST(AnalyticsEvents, LevelEventsCarryTheFormattedLevel) {
    struct Case {
        const char* what;
        std::function<void(FirebaseManager&)> call;
        std::string name;
        // ordered_json keeps keys in the order they were written. The default json type sorts
        // them, and the comparison of dumps below could then not tell a changed parameter order.
        nlohmann::ordered_json params;
    };
    const std::vector<Case> cases = {
        {"win", [](FirebaseManager& f) { f.LogLevelWin(42); }, "Lv_Win", {{"CurentLevel", "042"}}},
        {"lose", [](FirebaseManager& f) { f.LogLevelLose(5, 2); }, "Lv_Fail", {{"CurentLevel", "005"}, {"CheckPoint", "2"}}},
        {"replay", [](FirebaseManager& f) { f.LogLevelReplay(9); }, "Lv_Reset", {{"CurentLevel", "009"}}},
        {"revive", [](FirebaseManager& f) { f.LogLevelRevive(10); }, "Lv_Revive", {{"CurentLevel", "010"}}},
        {"skip", [](FirebaseManager& f) { f.LogLevelSkip(100); }, "Lv_Skip", {{"CurentLevel", "100"}}},
        {"video load failed", [](FirebaseManager& f) { f.LogLoadVideoFail(3); }, "Load_Video", {{"count", 3}}},
        {"video asked", [](FirebaseManager& f) { f.LogShowReward(3, Reward::Revive); }, "Ads_Reward",
         {{"CurentLevel", "003"}, {"RewardFor", "Revive"}}},
        {"video ready", [](FirebaseManager& f) { f.LogShowRewardSuccess(3, Reward::SkipLevel); }, "Ads_Reward_Success",
         {{"CurentLevel", "003"}, {"RewardFor", "SkipLevel"}}},
        {"no video", [](FirebaseManager& f) { f.LogShowRewardFail(3, Reward::PackCoin3); }, "Ads_Reward_Fail",
         {{"CurentLevel", "003"}, {"RewardFor", "PackCoin3"}}},
        {"video paid", [](FirebaseManager& f) { f.LogEarnReward(3, Reward::LiveItem); }, "Ads_Reward_Earn",
         {{"CurentLevel", "003"}, {"RewardFor", "LiveItem"}}},
        {"power-up", [](FirebaseManager& f) { f.LogUsePowerUp("Magnet", 1); }, "PowerUp_Magnet", {{"CurentLevel", "001"}}},
        {"update", [](FirebaseManager& f) { f.LogUpdate(); }, "Update_Version", nlohmann::ordered_json::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case starts with no events, so the single event found is the one
        // this case's call sent.
        ServicesWorld w;
        FirebaseManager* f = StartAnalytics(w);
        c.call(*f);
        const auto events = w.Events();
        // A failed ASSERT returns from the whole test, so the cases after it do not run; without
        // it, events[0] could index an empty list.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["name"], c.name);
        EXPECT_EQ(events[0]["params"].dump(), c.params.dump()); // names, values, types and order
    }
}

// Each call sends a pair: first an event with the bare level in its name and no parameters, then
// "Lv_Start" with the padded level as a parameter. Level 7 therefore gives "Lv_7_Start" and "007".
TEST(AnalyticsEvents, LevelStartSendsTwoEvents) {
    ServicesWorld w;
    FirebaseManager* f = StartAnalytics(w);
    f->LogLevelStart(7);
    f->LogLevelStart(123);
    const auto events = w.Events();
    // Two calls make four events in call order: indexes 0 and 1 belong to level 7, indexes 2 and 3
    // to level 123.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["name"], "Lv_7_Start");
    EXPECT_TRUE(events[0]["params"].empty());
    EXPECT_EQ(events[1]["name"], "Lv_Start");
    EXPECT_EQ(events[1]["params"].dump(), R"({"CurentLevel":"007"})");
    EXPECT_EQ(events[2]["name"], "Lv_123_Start");
    EXPECT_EQ(events[3]["params"].dump(), R"({"CurentLevel":"123"})");
}

// Three digits are a minimum width, not a limit: 9 gains two zeros, 100 gains none and 1234 keeps
// its four digits.
TEST(AnalyticsEvents, LevelTrackingFormat) {
    const std::pair<int, const char*> cases[] = {{1, "001"}, {9, "009"}, {10, "010"}, {99, "099"}, {100, "100"}, {1234, "1234"}};
    for (auto [level, text] : cases) EXPECT_EQ(FirebaseManager::GetLevelTracking(level), text) << level;
}

// These names are sent as the "RewardFor" parameter of the video events, so renaming one changes
// the recorded data. STREQ compares the characters, not the pointers.
TEST(AnalyticsEvents, RewardForNamesAreTheWireValues) {
    EXPECT_STREQ(FirebaseManager::RewardForName(Reward::LiveItem), "LiveItem");
    EXPECT_STREQ(FirebaseManager::RewardForName(Reward::Revive), "Revive");
    EXPECT_STREQ(FirebaseManager::RewardForName(Reward::TrySkinPopup), "TrySkinPopup");
    EXPECT_STREQ(FirebaseManager::RewardForName(Reward::SpinWheel), "SpinWheel");
    EXPECT_STREQ(FirebaseManager::RewardForName(Reward::PackCoin3), "PackCoin3");
    // A number without a name of its own still gives a printable string, so a caller can build the
    // parameter from any result.
    EXPECT_STREQ(FirebaseManager::RewardForName(Reward(36)), "Unknown");
}

TEST(AnalyticsEvents, EventsBeforeTheServiceIsReadyAreDropped) {
    ServicesWorld w;
    FirebaseManager* f = FirebaseManager::Instance();
    // The event is dropped, not queued: had it been kept until the service was ready, the list
    // below would hold two events and begin with "001".
    f->LogLevelWin(1); // before the service answered
    EXPECT_FALSE(f->FirebaseInitialized());
    w.Frames(2);
    ASSERT_TRUE(f->FirebaseInitialized());
    f->LogLevelWin(3);
    const auto events = w.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"]["CurentLevel"], "003");
}

TEST(AnalyticsEvents, UnavailableAnalyticsSendsNothingAndFetchesNothing) {
    ServicesWorld w({"--analytics-unavailable"});
    // The capture starts before the manager is fetched, so an error logged from its very first
    // step is caught too.
    engine::LogCapture log;
    FirebaseManager* f = FirebaseManager::Instance();
    // Other tests here see the manager ready after two frames, so thirty show that it stays
    // unready and is not merely late.
    w.Frames(30);
    EXPECT_FALSE(f->FirebaseInitialized());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UnavailableMissing"));
    f->LogLevelStart(1);
    f->SetUserPropertyLevel(1);
    EXPECT_TRUE(w.Events().empty());
    EXPECT_TRUE(w.UserProperties().empty());
    EXPECT_FALSE(w.e().settings().HasKey("COIN_SPIN")); // no remote values applied
}

// The property set for level 4 comes before the service is ready and leaves no record, nor is it
// sent later. The single record carries the 5 set after the three frames.
TEST(AnalyticsEvents, LevelUserPropertyOnlyOnceReady) {
    ServicesWorld w;
    FirebaseManager* f = FirebaseManager::Instance();
    f->SetUserPropertyLevel(4);
    w.Frames(3);
    f->SetUserPropertyLevel(5);
    const auto props = w.UserProperties();
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0]["userProperty"], "Level");
    EXPECT_EQ(props[0]["value"], "5");
}

} // namespace
