// The prize wheel panel over the main menu on a fresh profile: the free spin and its count-down,
// the coin, video and owned spins, the prize through the reward popup, the slot refresh after a
// win, a game killed while the wheel turns, and the menu's wheel badge on the injected clock.
#include <memory>
#include <string>
#include <vector>

#include "EndPanelsFixture.h"
#include "core/SpinWheel.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"
#include "ui/panels/SpinPanel.h"
#include "ui/panels/WheelOfFuture.h"

using namespace slowshot;

using endpanels::EndPanels;

namespace {

constexpr int kTurnFrames = 4 * 60 + 10; // the wheel's 4 s and a little

class SpinWorld : public EndPanels {
public:
    SpinWorld() {
        w.e().clock().SetFixed(engine::DateTime::FromCivil(2026, 5, 20, 10), 0);
        ui->SetActiveMainMenuPanel(true);
        Frames(2);
    }
    engine::GameObject* panel() { return ui->spinPanel.Get(); }
    engine::GameObject* menu() { return ui->mainMenuPanel.Get(); }
    engine::GameObject* popup() { return ui->popupReward.Get(); }
    SpinPanel& spin() { return *panel()->GetComponent<SpinPanel>(); }
    WheelOfFuture& wheel() { return *spin().wheelOfFuture; }
    void Open() {
        ui->SetActiveSpinPanel(true);
        Frames(1);
    }
    void Close() {
        Press(panel(), "Close");
        Frames(1);
    }
    /// Real seconds of menu time: the clock and the frames move together.
    void Wait(double seconds) {
        for (int i = 0; i < int(seconds * 10); ++i) {
            w.e().clock().Advance(0.1);
            w.e().Tick(0.1f);
        }
    }
    bool Badge() { return Shown(menu(), "Spin/Badge"); }
    /// The shipped wheel with every weight but slot `winner`'s set to 0, stored as the wheel keeps it.
    void OnlyWins(size_t winner, RewardData prize) {
        std::vector<RewardData> slots = spin().Wheel()->Data().listRewardDaily.listRewardData;
        for (RewardData& s : slots) s.rate = 0.0f;
        prize.rate = 1.0f;
        slots.at(winner) = prize;
        store().SetString(SpinWheel::KEYDATA, engine::ToJson(ReWardSpinDaily{slots}));
        store().Save();
    }
    const RewardData& Slot(size_t i) { return spin().Wheel()->Slots().at(i); }
};

RewardData Coins(int n) { return {RewardType::Coin, n, 1.0f, SizeOfIcon::Medium}; }

TEST(SpinPanel, TheFirstOpeningOffersTheFreeSpinOnly) {
    SpinWorld t;
    EXPECT_TRUE(t.Badge());
    t.Open();
    EXPECT_TRUE(t.spin().freeSpin);
    EXPECT_EQ(t.Text(t.panel(), "Free/Label"), "FREE SPIN");
    EXPECT_TRUE(t.Shown(t.panel(), "Free"));
    EXPECT_FALSE(t.Shown(t.panel(), "Coin"));
    EXPECT_FALSE(t.Shown(t.panel(), "Video"));
    EXPECT_FALSE(t.Shown(t.panel(), "Time"));
    EXPECT_EQ(t.Text(t.panel(), "Coin/Price"), "500");
    // Every slot drawn: eight slots, none an item left unchosen.
    ASSERT_EQ(t.spin().Wheel()->Slots().size(), 8u);
    for (const RewardData& s : t.spin().Wheel()->Slots()) EXPECT_GE(s.number, 0);
}

TEST(SpinPanel, AFreeSpinStartsTheCountDownAndTheBadgeFollowsTheClock) {
    SpinWorld t;
    t.Open();
    t.Press(t.panel(), "Free");
    EXPECT_FALSE(t.spin().freeSpin);
    EXPECT_TRUE(t.Shown(t.panel(), "Blocker")); // the wheel turns
    t.Wait(1.0);
    EXPECT_EQ(t.Text(t.panel(), "Time"), "11:59:59");
    EXPECT_FALSE(t.Shown(t.panel(), "Free"));
    EXPECT_TRUE(t.Shown(t.panel(), "Coin"));
    EXPECT_TRUE(t.Shown(t.panel(), "Video"));
    t.Wait(2.0);
    const std::string later = t.Text(t.panel(), "Time");
    EXPECT_TRUE(later == "11:59:57" || later == "11:59:56") << later << ": counting down once a second";
    t.Wait(6.0);
    t.ui->SetActivePopupReward(false);
    t.Close();
    EXPECT_FALSE(t.Badge());
    t.w.e().clock().Advance(12 * 3600.0 - 10.0); // a second short of the 12 hours
    t.ui->SetActiveMainMenuPanel(true);
    t.Frames(1);
    EXPECT_FALSE(t.Badge());
    t.Open();
    t.Wait(1.5); // the count-down reaches the time and the badge comes on with it
    EXPECT_TRUE(t.spin().freeSpin);
    EXPECT_TRUE(t.Badge());
    EXPECT_EQ(t.Text(t.panel(), "Free/Label"), "FREE SPIN");
}

TEST(SpinPanel, AClockSetBackNeverShowsAWaitLongerThanTheFreeSpinHours) {
    SpinWorld t;
    const engine::Clock& clock = t.w.e().clock();
    // The last free spin stamped three days ahead of now.
    t.store().SetString(SpinWheel::LASTTIMESPINFREE, std::to_string(clock.ToStamp(clock.UtcNow().AddHours(72))));
    t.Open();
    EXPECT_FALSE(t.spin().freeSpin);
    EXPECT_EQ(t.Text(t.panel(), "Time"), "12:0:0");
    t.Wait(1.0);
    EXPECT_EQ(t.Text(t.panel(), "Time"), "11:59:59");
}

TEST(SpinPanel, ACoinPrizeIsPaidWhenThePopupClosesOnceOrTwice) {
    struct Case { const char* button; int paid; };
    for (const Case& c : {Case{"Board/NoThanks", 100}, Case{"Board/X2", 200}}) {
        SpinWorld t;
        t.Open();
        t.Close();
        t.OnlyWins(2, Coins(100));
        t.Open();
        const int before = t.Coins();
        t.Press(t.panel(), "Free");
        t.Frames(kTurnFrames / 2);
        EXPECT_EQ(t.Coins(), before) << c.button << ": nothing paid while the wheel turns";
        t.Frames(kTurnFrames / 2 + 5);
        ASSERT_TRUE(t.Shown(t.popup())) << c.button;
        EXPECT_EQ(t.spin().randomIndex(), 2);
        EXPECT_NEAR(t.wheel().Angle(), 2 * 45.0f, 0.01f) << "the won slot stops under the pointer";
        EXPECT_EQ(t.Text(t.popup(), "Board/CoinPicture/Amount"), "+100");
        EXPECT_EQ(t.Coins(), before) << c.button << ": nothing paid before the popup closes";
        t.Frames(130); // No thanks shows after 2 s
        t.Press(t.popup(), c.button);
        t.Frames(2);
        EXPECT_EQ(t.Coins(), before + c.paid) << c.button;
        EXPECT_FALSE(t.store().HasKey(ProfileKeys::SpinPendingCoins));
        EXPECT_EQ(t.gm->GetMissionCounter(TypeOfMission::RewardMoney), c.paid) << "paid as a reward";
    }
}

TEST(SpinPanel, TooFewCoinsOpenTheCoinShopAndTheWheelStaysStill) {
    SpinWorld t;
    t.Open();
    t.Press(t.panel(), "Free");
    t.Frames(kTurnFrames + 5);
    t.ui->SetActivePopupReward(false);
    const int pending = t.store().GetInt(ProfileKeys::SpinPendingCoins, 0);
    t.Close();
    t.Open(); // a prize left in the popup is paid at the next opening
    t.Frames(2);
    t.gm->AddMoneyTween(400 - t.Coins());
    t.Frames(70);
    ASSERT_EQ(t.Coins(), 400) << pending;
    const float angle = t.wheel().Angle();
    t.Press(t.panel(), "Coin");
    t.Frames(30);
    EXPECT_TRUE(t.Shown(t.ui->shopPanel.Get()));
    EXPECT_EQ(t.Coins(), 400);
    EXPECT_FALSE(t.wheel().IsTurning());
    EXPECT_FLOAT_EQ(t.wheel().Angle(), angle);
    EXPECT_FALSE(t.Shown(t.panel(), "Blocker"));
}

TEST(SpinPanel, CoinVideoAndOwnedSpinsPayTheirWayAndLeaveTheFreeTimerAlone) {
    SpinWorld t;
    const engine::Clock& clock = t.w.e().clock();
    const std::string stamp = std::to_string(clock.ToStamp(clock.UtcNow().AddHours(-1)));
    t.store().SetString(SpinWheel::LASTTIMESPINFREE, stamp);
    t.gm->AddMoneyTween(1200);
    t.Open();
    t.Press(t.panel(), "Coin");
    EXPECT_EQ(t.Coins(), 700);
    t.Frames(kTurnFrames + 5);
    EXPECT_TRUE(t.Shown(t.popup()));
    t.ui->SetActivePopupReward(false);
    t.Frames(40);
    t.Press(t.panel(), "Video");
    t.Frames(2);
    EXPECT_TRUE(t.wheel().IsTurning()) << "the video was watched: the wheel turns";
    t.Frames(kTurnFrames + 5);
    t.ui->SetActivePopupReward(false);
    EXPECT_EQ(t.store().GetString(SpinWheel::LASTTIMESPINFREE, ""), stamp);
    // Owned spins: the free button spends them while the free spin waits.
    t.Close();
    t.gm->SetSpin(2);
    t.Open();
    EXPECT_EQ(t.Text(t.panel(), "Free/Label"), "FREE 2");
    EXPECT_FALSE(t.Shown(t.panel(), "Coin"));
    t.Press(t.panel(), "Free");
    EXPECT_EQ(t.gm->Spin(), 1);
    EXPECT_EQ(t.store().GetString(SpinWheel::LASTTIMESPINFREE, ""), stamp);
    t.Frames(kTurnFrames + 5);
    t.ui->SetActivePopupReward(false);
    // With none owned, the free button's action spends nothing and turns nothing.
    t.gm->SetSpin(0);
    t.spin().OnclickSpinFreeButton();
    t.Frames(2);
    EXPECT_EQ(t.gm->Spin(), 0);
    EXPECT_FALSE(t.wheel().IsTurning());
}

TEST(SpinPanel, AWonGunIsReplacedHalfASecondLaterAndByCoinsOnceEveryGunIsOwned) {
    SpinWorld t;
    t.Open();
    t.Close();
    t.OnlyWins(3, RewardData{RewardType::Gun, 4, 1.0f, SizeOfIcon::Medium});
    t.Open();
    ASSERT_EQ(t.Slot(3).number, 4);
    t.Press(t.panel(), "Free");
    t.Frames(kTurnFrames + 2);
    EXPECT_TRUE(t.gm->CheckUnlockGun(4)) << "owned when the popup opens";
    EXPECT_EQ(t.Slot(3).number, 4) << "the won slot shows until the refresh";
    t.Frames(32);
    EXPECT_EQ(t.Slot(3).rewardType, RewardType::Gun);
    EXPECT_NE(t.Slot(3).number, 4);
    EXPECT_FALSE(t.gm->CheckUnlockGun(t.Slot(3).number));
    t.ui->SetActivePopupReward(false);
    t.Close();
    t.gm->UnlockAllGun();
    t.Open();
    EXPECT_EQ(t.Slot(3).rewardType, RewardType::Coin);
    EXPECT_EQ(t.Slot(3).number, t.spin().Wheel()->Data().numberCoinIfFullGun);
    EXPECT_EQ(t.Slot(3).sizeOfIcon, SizeOfIcon::Big);
    EXPECT_TRUE(t.Shown(t.panel(), "Wheel/Disc/Slots/Slot3/CoinBig"));
    EXPECT_EQ(t.Text(t.panel(), "Wheel/Disc/Slots/Slot3/Text"), "+400");
    // Premium outfits always count as owned: their slot shows its coins from the start.
    EXPECT_EQ(t.Slot(5).rewardType, RewardType::Coin);
    EXPECT_EQ(t.Slot(5).number, t.spin().Wheel()->Data().numberCoinIfFullPremiumSkin);
}

TEST(SpinPanel, AGameKilledWhileTheWheelTurnsKeepsTheSpendAndThePrize) {
    struct Case { const char* what; RewardData prize; };
    const Case cases[] = {{"coins", Coins(250)}, {"gun", RewardData{RewardType::Gun, 5, 1.0f, SizeOfIcon::Medium}}};
    for (const Case& c : cases) {
        std::filesystem::path profile;
        int coinsBefore = 0;
        {
            SpinWorld t;
            t.gm->AddMoneyTween(800);
            t.Open();
            t.Close();
            t.OnlyWins(4, c.prize);
            t.Open();
            coinsBefore = t.Coins();
            t.Press(t.panel(), "Free"); // the free spin, then a coin spin
            t.Frames(kTurnFrames + 5);
            t.ui->SetActivePopupReward(false);
            t.Close();
            t.Open();
            coinsBefore = t.Coins();
            t.Press(t.panel(), "Coin");
            t.Frames(60);
            ASSERT_TRUE(t.wheel().IsTurning()) << c.what;
            // What a kill now leaves is what the file holds: read it through a second connection.
            profile = t.store().file();
            std::unique_ptr<engine::SettingsStore> killed = engine::SettingsStore::Open(profile);
            ASSERT_TRUE(killed) << c.what;
            EXPECT_EQ(killed->GetInt(ProfileKeys::MoneyInGame, 0), coinsBefore - 500) << c.what;
            EXPECT_TRUE(killed->HasKey(SpinWheel::LASTTIMESPINFREE)) << c.what;
            if (c.prize.rewardType == RewardType::Coin)
                EXPECT_EQ(killed->GetInt(ProfileKeys::SpinPendingCoins, 0), 250) << c.what;
            else
                EXPECT_TRUE(killed->HasKey("5")) << c.what << ": the gun is owned";
        }
    }
}

TEST(SpinPanel, APrizeLeftPendingByAQuitIsPaidAtTheNextOpening) {
    SpinWorld t;
    t.store().SetInt(ProfileKeys::SpinPendingCoins, 250);
    t.store().Save();
    const int before = t.Coins();
    t.Open();
    EXPECT_EQ(t.Coins(), before + 250);
    EXPECT_FALSE(t.store().HasKey(ProfileKeys::SpinPendingCoins));
    t.Close();
    t.Open();
    EXPECT_EQ(t.Coins(), before + 250) << "paid once";
}

} // namespace
