// The daily-missions panel over the main menu: its rows (name, "counter/target", bar,
// reward), the refill at every opening, the claim through the reward popup, and the menu's
// missions badge. Today's set is written to the store the way the panel keeps it.
#include <string>
#include <vector>

#include "EndPanelsFixture.h"
#include "core/DailyMissions.h"
#include "engine/ui/Image.h"
#include "foundation/ProfileKeys.h"
#include "ui/panels/DailyMissionsPanel.h"

using namespace slowshot;

using endpanels::EndPanels;

namespace {

// Puts the main menu on screen over the EndPanels world and wraps what a missions test does by
// hand: Store a set, Open the panel, read its rows through Row, Close it, read the menu's Badge.
// The constructor opens the menu before any set is stored, so a test that expects the badge to
// change shows the menu again or goes through the panel.
class MissionsWorld : public EndPanels {
public:
    MissionsWorld() {
        // A fixed clock keeps "today" the same on every machine; a set stamped by Store stays
        // today's until a test advances the clock itself.
        w.e().clock().SetFixed(engine::DateTime::FromCivil(2026, 5, 20, 10), 0);
        gm->SetMap(3);
        ui->SetActiveMainMenuPanel(true);
        Frames(2);
    }
    engine::GameObject* panel() { return ui->dailyMissionsPanel.Get(); }
    engine::GameObject* menu() { return ui->mainMenuPanel.Get(); }
    /// Today's set, as the panel stores it, stamped today.
    void Store(const std::vector<DailyMission>& set) {
        // The set and its stamp belong together: the JSON alone would leave the day open for a new
        // draw, which could replace the set the test is about to read.
        store().SetString(ProfileKeys::KEY_DATA_MISSIONS, engine::ToJson(DataLocalMissions{set}));
        gm->SetCanCreateNewDailyMission();
        store().Save();
    }
    void Open() {
        ui->SetActiveDailyMissionsPanel(true);
        Frames(1);
    }
    void Close() {
        // Press asserts that the button exists and is shown, so calling Close on a panel that is
        // not open fails the test.
        Press(panel(), "Board/X");
        Frames(1);
    }
    // Rows count from 0: Row(0, "Claim") gives "Board/List/Mission0/Claim".
    static std::string Row(int i, const char* part) { return "Board/List/Mission" + std::to_string(i) + "/" + part; }
    bool Badge() { return Shown(menu(), "Missions/Badge"); }
};

// `atStart` is the lifetime counter as it stood when the set was drawn; progress is the counter
// less this value.
DailyMission Mission(TypeOfMission kind, int target, int reward, int atStart = 0, bool claimed = false) {
    return {kind, target, reward, atStart, claimed};
}

// The row's text and its bar treat overshoot differently, so both are checked. A counter of 9 with
// 4 at the start is 5 of 5 and can be claimed, while 30 with 30 at the start is 0 of 10 although
// the lifetime count is past the target.
TEST(DailyMissionsPanel, RowsShowNameProgressAndReward) {
    struct Case {
        TypeOfMission kind;
        int counter, atStart, target;
        const char* name;
        const char* process;
        bool claim;
    };
    const Case cases[] = {
        {TypeOfMission::KillEnemy, 3, 0, 10, "Kill Enemy", "3/10", false},
        {TypeOfMission::KillEnemy, 12, 0, 10, "Kill Enemy", "12/10", true}, // not clamped
        {TypeOfMission::KillEnemyWithPistol, 9, 4, 5, "Kill Enemy With Pistol", "5/5", true},
        {TypeOfMission::Headshot, 30, 30, 10, "Headshot", "0/10", false}, // lifetime before today does not count
    };
    // A new world for each case keeps one case's counters and stored set out of the next.
    for (const Case& c : cases) {
        MissionsWorld t;
        t.gm->SetMissionCounter(c.kind, c.counter);
        // The two other missions have no progress, so only row 0 can turn the badge on below.
        t.Store({Mission(c.kind, c.target, 175, c.atStart), Mission(TypeOfMission::Die, 3, 50),
                 Mission(TypeOfMission::WatchAds, 2, 200)});
        t.Open();
        EXPECT_EQ(t.Text(t.panel(), MissionsWorld::Row(0, "Name")), c.name);
        EXPECT_EQ(t.Text(t.panel(), MissionsWorld::Row(0, "Process")), c.process);
        EXPECT_EQ(t.Text(t.panel(), MissionsWorld::Row(0, "Reward/Amount")), "175");
        EXPECT_EQ(t.Shown(t.panel(), MissionsWorld::Row(0, "Claim")), c.claim) << c.process;
        auto* bar = t.panel()->transform()->Find(MissionsWorld::Row(0, "Bar/Fill"))->gameObject()->GetComponent<engine::ui::Image>();
        // The bar stops at full where the text does not: 12 of 10 would be 1.2 and is expected as
        // 1.0.
        const float expected = std::min(1.0f, float(c.counter - c.atStart) / float(c.target));
        EXPECT_FLOAT_EQ(bar->fillAmount, expected) << c.process;
        t.Close();
        // The badge must agree with the Claim button: on exactly when row 0 can be claimed.
        EXPECT_EQ(t.Badge(), c.claim) << c.process;
    }
}

// The counter moves by 4 while the panel is closed, so the second opening passes only if the rows
// are filled again and not kept from the first.
TEST(DailyMissionsPanel, EveryOpeningShowsTheProgressOfNow) {
    MissionsWorld t;
    t.Store({Mission(TypeOfMission::KillEnemy, 10, 100), Mission(TypeOfMission::Die, 3, 50),
             Mission(TypeOfMission::WatchAds, 2, 200)});
    t.Open();
    EXPECT_EQ(t.Text(t.panel(), MissionsWorld::Row(0, "Process")), "0/10");
    t.Close();
    t.gm->AddMissionCounter(TypeOfMission::KillEnemy, 4);
    t.Open();
    EXPECT_EQ(t.Text(t.panel(), MissionsWorld::Row(0, "Process")), "4/10");
}

TEST(DailyMissionsPanel, ATableOfFewerRowsHidesTheRowsLeft) {
    MissionsWorld t;
    t.Open(); // the panel loads the shipped table when it is created
    t.Close();
    auto* p = t.panel()->GetComponent<DailyMissionsPanel>();
    // The component exists only after the first opening, which is why the table is replaced here
    // and not before it.
    p->dataMissions = {DataMissions{TypeOfMission::KillBoss, 1, 300}};
    // With these entries gone the next opening draws a new set, now from the one-row table;
    // otherwise the set of the first opening would still hold for today.
    t.store().DeleteKey(ProfileKeys::KEY_DAILY_MISSIONS_DATE);
    t.store().DeleteKey(ProfileKeys::KEY_DAILY_MISSIONS);
    t.Open();
    EXPECT_TRUE(t.Shown(t.panel(), "Board/List/Mission0"));
    EXPECT_EQ(t.Text(t.panel(), MissionsWorld::Row(0, "Name")), "Kill Boss");
    EXPECT_FALSE(t.Shown(t.panel(), "Board/List/Mission1"));
    EXPECT_FALSE(t.Shown(t.panel(), "Board/List/Mission2"));
}

// Claiming only opens the popup. The balance moves by the button that closes it: 150 as it is, or
// 300 after the video.
TEST(DailyMissionsPanel, AClaimPaysOnceThroughTheRewardPopupAndClearsTheBadge) {
    struct Case { const char* how; int paid; };
    const Case cases[] = {{"No thanks", 150}, {"x2 video", 300}};
    for (const Case& c : cases) {
        MissionsWorld t;
        t.Store({Mission(TypeOfMission::KillEnemy, 2, 150), Mission(TypeOfMission::Die, 3, 50),
                 Mission(TypeOfMission::WatchAds, 5, 200)});
        // The counter stands at 0 of 2, so nothing can be claimed yet.
        EXPECT_FALSE(t.Badge()) << c.how;
        t.gm->AddMissionCounter(TypeOfMission::KillEnemy, 2);
        t.ui->SetActiveMainMenuPanel(true); // the menu shown again after a level
        t.Frames(1);
        EXPECT_TRUE(t.Badge()) << c.how;
        const int before = t.Coins();
        t.Open();
        t.Press(t.panel(), MissionsWorld::Row(0, "Claim"));
        t.Frames(1);
        engine::GameObject* popup = t.ui->popupReward.Get();
        ASSERT_TRUE(t.Shown(popup)) << c.how;
        EXPECT_EQ(t.Coins(), before) << c.how << ": nothing paid before the popup closes";
        if (std::string(c.how) == "No thanks") {
            // No thanks appears after a delay and Press fails on a hidden button, hence the 126
            // frames of waiting; X2 is there at once.
            t.Seconds(2.1f);
            t.Press(popup, "Board/NoThanks");
        } else {
            t.Press(popup, "Board/X2");
        }
        t.Frames(3);
        EXPECT_FALSE(t.Shown(popup)) << c.how;
        EXPECT_EQ(t.Coins(), before + c.paid) << c.how;
        EXPECT_FALSE(t.Shown(t.panel(), MissionsWorld::Row(0, "Claim"))) << c.how;
        EXPECT_TRUE(t.Shown(t.panel(), MissionsWorld::Row(0, "Done"))) << c.how;
        EXPECT_FALSE(t.Badge()) << c.how;
        // Closed and opened again, the mission stays claimed and pays nothing more.
        t.Close();
        t.Open();
        EXPECT_FALSE(t.Shown(t.panel(), MissionsWorld::Row(0, "Claim"))) << c.how;
        EXPECT_EQ(t.Coins(), before + c.paid) << c.how;
    }
}

} // namespace

namespace {

// The stored set goes stale when the clock passes into the next day. Showing the menu has to
// replace it, with the missions panel never opened in this test.
TEST(DailyMissionsPanel, ANewDaysSetIsDrawnByTheMenuAndItsBadgeComesOnBeforeThePanelOpens) {
    MissionsWorld t;
    t.Store({Mission(TypeOfMission::KillEnemy, 2, 150), Mission(TypeOfMission::Die, 3, 50),
             Mission(TypeOfMission::WatchAds, 5, 200)});
    t.w.e().clock().Advance(24 * 3600.0); // the next day: the menu shows after a level
    t.ui->SetActiveMainMenuPanel(true);
    t.Frames(1);
    EXPECT_FALSE(t.Badge());
    EXPECT_FALSE(t.gm->CanCreateNewDailyMission()) << "today's set is drawn";
    DailyMissions today(*t.gm, t.store(), t.w.e().random());
    DataLocalMissions stored;
    // The draw is random, so the test reads the set back from the store to learn which mission it
    // has to complete.
    ASSERT_TRUE(engine::FromJson(t.store().GetString(ProfileKeys::KEY_DATA_MISSIONS, ""), stored));
    ASSERT_FALSE(stored.listMissionDaily.empty());
    const DailyMission& first = stored.listMissionDaily[0];
    // What the player does from the first menu of the day on counts for it.
    t.gm->AddMissionCounter(first.typeOfMission, first.numberOfMissions);
    // The new mission counts from the counter's value at the draw, so adding its full target
    // completes it exactly. Showing the menu again brings the badge up to date.
    t.ui->SetActiveMainMenuPanel(true);
    t.Frames(1);
    EXPECT_TRUE(t.Badge());
}

} // namespace
