// The main menu's free-coin tile on the engine's clock, which the tests set and move: the
// first payment and the wait after it, the count-down that brings the tile back by itself,
// exactly one count-down however often the menu shows, a clock set back, an unreadable stamp.
#include "ShellFixture.h"
#include "foundation/RxManager.h"
#include "services/ads/CheckInternet.h"
#include "services/platform/PlatformServices.h"
#include "ui/panels/ButtonFreeCoin.h"
#include "ui/panels/MainMenuPanel.h"

using namespace slowshot;
using shelltest::Shell;

namespace {

const engine::DateTime kStart = engine::DateTime::FromCivil(2026, 3, 14, 21, 45, 0);

class FreeCoinTest : public ::testing::Test {
protected:
    TempDirectory dir;
    std::unique_ptr<Shell> shell = std::make_unique<Shell>(dir.path());
    std::vector<bool> published;
    engine::Subscription watch;
    UIManager& ui() { return *shell->manager; }
    GameManager& gm() { return *GameManager::Instance(); }
    engine::Clock& clock() { return shell->engine.clock(); }
    MainMenuPanel& menu() { return *ui().GetMainMenu(); }
    ButtonFreeCoin& tile() { return *menu().buttonFreeCoin; }
    void SetUp() override {
        clock().SetFixed(kStart, 3600);
        watch = RxManager::CheckCoinDailyFree.Subscribe([this](bool b) { published.push_back(b); });
        ui().SetActiveMainMenuPanel(true);
        shell->Frame(2);
    }
    void TearDown() override { watch.Dispose(); }
    /// `seconds` of frames one real second long (the wall clock moving with them).
    void Wait(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock().Advance(1.0);
            shell->engine.Tick(1.0f);
        }
    }
    void TapTile() { shell->Tap(ui().mainMenuPanel.Get(), "FreeCoin"); }
    bool Badge() { return menu().iconNotiFreeCoinDaily->activeSelf(); }
};

TEST_F(FreeCoinTest, TheFirstStartPaysAHundredAndThenCountsDownFromADay) {
    EXPECT_TRUE(tile().freeDaily);
    EXPECT_TRUE(Badge());
    EXPECT_TRUE(tile().freeCoin->activeSelf());
    EXPECT_FALSE(tile().countDown->activeSelf());
    EXPECT_EQ(tile().textNumberCoin->text, "+100");
    ASSERT_FALSE(published.empty());
    EXPECT_TRUE(published.back()); // the menu asked when it showed
    const int before = gm().GetMoneyCurrent();
    TapTile();
    EXPECT_EQ(gm().GetMoneyCurrent(), before + 100);
    EXPECT_FALSE(tile().freeDaily);
    EXPECT_FALSE(Badge());
    EXPECT_FALSE(tile().freeCoin->activeSelf());
    EXPECT_TRUE(tile().countDown->activeSelf());
    EXPECT_EQ(tile().textTime->text, "23h:59m");
    EXPECT_FALSE(published.back());
    EXPECT_EQ(tile().countDownsRunning(), 1);

    // Pressed again within the day: nothing.
    Wait(120);
    TapTile();
    EXPECT_EQ(gm().GetMoneyCurrent(), before + 100);
    EXPECT_EQ(tile().textTime->text, "23h:57m");
}

TEST_F(FreeCoinTest, WhatTheCountDownReads) {
    struct Case { double secondsLeft; const char* shows; };
    const Case cases[] = {{86400, "23h:59m"}, {86399, "23h:59m"}, {86340, "23h:58m"}, {3661, "1h:1m"},
                          {3600, "0h:59m"},   {61, "0h:1m"},       {60, "0h:0m"},       {1, "0h:0m"}};
    for (const Case& c : cases)
        EXPECT_EQ(ButtonFreeCoin::FormatWait(int64_t(c.secondsLeft * engine::DateTime::kTicksPerSecond)), c.shows)
            << c.secondsLeft;
}

// A day after the payment the tile is ready again within a minute, with the menu open all the
// time; and an hour with the menu open, shown again and again, keeps one count-down.
TEST_F(FreeCoinTest, ADayLaterItIsBackWithinAMinuteAndOneCountDownRunsMeanwhile) {
    TapTile();
    for (int minute = 0; minute < 60; ++minute) {
        Wait(60);
        if (minute % 10 == 0) {
            // Other screens over the menu and the menu shown again: it asks the tile each time.
            ui().SetActiveSettingPanel(true);
            ui().SetActiveMainMenuPanel(true);
            tile().CheckNotiFormMainMenuPanel();
        }
        ASSERT_EQ(tile().countDownsRunning(), 1) << "minute " << minute;
    }
    EXPECT_EQ(tile().textTime->text, "22h:59m");
    clock().Advance(23.0 * 3600.0 - 30.0); // the day is out in 30 s
    Wait(10);
    EXPECT_FALSE(tile().freeDaily);
    Wait(60);
    EXPECT_TRUE(tile().freeDaily);
    EXPECT_TRUE(Badge());
    EXPECT_TRUE(published.back());
    EXPECT_EQ(tile().countDownsRunning(), 0);
    const int before = gm().GetMoneyCurrent();
    TapTile();
    EXPECT_EQ(gm().GetMoneyCurrent(), before + 100);
}

TEST_F(FreeCoinTest, ThePlayingLevelStopsTheCountDownAndTheMenuStartsOneAgain) {
    TapTile();
    ui().SetActiveGamePlayPanel(true);
    ui().SetActiveMainMenuPanel(false);
    shell->Frame();
    EXPECT_EQ(tile().countDownsRunning(), 0);
    ui().SetActiveMainMenuPanel(true);
    shell->Frame();
    EXPECT_EQ(tile().countDownsRunning(), 1);
}

// A clock set back three days after a payment: the wait is a day from now, not four.
TEST_F(FreeCoinTest, AClockSetBackWaitsADayAtMost) {
    TapTile();
    clock().SetFixed(kStart.AddHours(-72.0), 3600);
    tile().CheckNotiFormMainMenuPanel();
    EXPECT_FALSE(tile().freeDaily);
    EXPECT_EQ(tile().textTime->text, "23h:59m");
    Wait(3600);
    EXPECT_EQ(tile().textTime->text, "22h:59m");
    clock().Advance(23.0 * 3600.0);
    Wait(61);
    EXPECT_TRUE(tile().freeDaily);
}

// The stamp holds an instant: a new time zone or summer time changes nothing of the wait.
TEST_F(FreeCoinTest, ANewTimeZoneChangesNothing) {
    TapTile();
    clock().SetFixed(kStart.AddHours(2.0), -5 * 3600);
    tile().CheckNotiFormMainMenuPanel();
    EXPECT_EQ(tile().textTime->text, "21h:59m");
}

TEST_F(FreeCoinTest, AnUnreadableStampCountsAsNoPaymentYet) {
    struct Case { std::string stamp; bool ready; };
    const Case cases[] = {{"", true},
                          {"yesterday", true},
                          {"12ab", true},
                          {"638", true}, // reads: 638 ticks after the year 1, long past
                          {std::to_string(clock().ToStamp(clock().UtcNow().AddHours(-1.0))), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        shell->engine.settings().SetString(ButtonFreeCoin::LAST_TIME_CLAIM_COIN_FREE, c.stamp);
        tile().CheckNotiFormMainMenuPanel();
        EXPECT_EQ(tile().freeDaily, c.ready);
    }
}

// The payment and its stamp are one save: the profile on disk holds both the moment the tile
// is pressed.
TEST_F(FreeCoinTest, ThePaymentAndItsStampAreSavedTogether) {
    const int before = gm().GetMoneyCurrent();
    TapTile();
    auto disk = engine::SettingsStore::Open(dir.path() / "profile.db");
    EXPECT_EQ(disk->GetInt("MoneyInGame"), before + 100);
    EXPECT_EQ(disk->GetString(ButtonFreeCoin::LAST_TIME_CLAIM_COIN_FREE),
              std::to_string(clock().ToStamp(clock().UtcNow())));
}

TEST_F(FreeCoinTest, WithoutAConnectionNothingIsPaid) {
    std::vector<std::string> notices;
    auto n = RxManager::ActionNotice.Subscribe([&](const std::string& m) { notices.push_back(m); });
    PlatformServices::Instance()->SetDeviceReachable(false);
    const int before = gm().GetMoneyCurrent();
    TapTile();
    EXPECT_EQ(gm().GetMoneyCurrent(), before);
    EXPECT_TRUE(tile().freeDaily);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], CheckInternet::kNoConnectionNotice);
    n.Dispose();
}

} // namespace
