// Today's daily missions (the draw, the day stamp, progress since the draw, the claim) and
// the mission counters raised by unlocks and reward payments, on the real settings store in
// a private directory.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "CoreTestSupport.h"
#include "core/DailyMissions.h"
#include "engine/core/Random.h"
#include "foundation/ProfileKeys.h"

using namespace slowshot;

namespace {

// Draws daily missions from tables built in memory, with the clock, the random seed and the stored
// keys in the test's hands, then works the mission counters through unlocks and payments. Refresh
// returns the stored set while its date holds and draws another when the date changes or the set
// is unusable. The tests tell sets apart by their rewards. What one DailyMissions hands to the
// next goes through the store, so a restart replaces the run but keeps the profile directory.
DataMissions Row(TypeOfMission kind, int target, int reward) { return {kind, target, reward}; }

// Kinds repeat after 15 rows, but rewards do not: row 16 has kind 1, target 26 and reward 116. A
// reward therefore names its row.
std::vector<DataMissions> Table(size_t rows) {
    std::vector<DataMissions> t;
    for (size_t i = 0; i < rows; ++i) t.push_back(Row(TypeOfMission(i % 15), int(10 + i), int(100 + i)));
    return t;
}

class DailyMissionsTest : public ::testing::Test {
protected:
    // Both directories are declared before the run, so they are destroyed after it and outlive the
    // engine that uses them.
    TempDirectory data;
    TempDirectory resources;
    std::unique_ptr<CoreRun> run;
    void SetUp() override {
        WriteTables(resources.path(), SmallTables());
        Start();
        At(2026, 3, 14, 9);
    }
    /// A (re)start of the game on the same profile; the clock stays where the test put it.
    void Start() {
        // The old run goes first; otherwise the new engine would be built while the old one still
        // had the same profile open.
        run.reset();
        run = std::make_unique<CoreRun>(data.path(), &resources.path());
        run->gm();
        // The new engine brings its own clock, so the fixed time has to be set again.
        run->engine.clock().SetFixed(now_, 0);
    }
    // Keeps the time in now_ as well, for a later Start() to put back.
    void At(int y, int m, int d, int h) {
        now_ = engine::DateTime::FromCivil(y, m, d, h);
        run->engine.clock().SetFixed(now_, 0);
    }
    // Build a new one after Start(): the game manager, store and random passed here belong to the
    // current run.
    DailyMissions Missions() { return DailyMissions(gm(), store(), run->engine.random()); }
    GameManager& gm() { return run->gm(); }
    engine::SettingsStore& store() { return run->store(); }
    // A second connection to the profile file, so it shows what was saved and not just what the
    // run holds in memory.
    std::unique_ptr<engine::SettingsStore> Reopened() { return engine::SettingsStore::Open(data.path() / "profile.db"); }
    engine::DateTime now_;
};

// Keeps the order of the set, so comparing two results compares the order of the missions too.
std::vector<int> Rewards(const std::vector<DailyMission>& set) {
    std::vector<int> out;
    for (const DailyMission& m : set) out.push_back(m.numberMoneyReward);
    return out;
}

TEST_F(DailyMissionsTest, ASetHoldsDifferentRowsAsManyAsTheTableHasUpToThree) {
    struct Case { size_t rows; size_t drawn; };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {17, 3}};
    for (const Case& c : cases)
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            run->engine.random().Seed(seed);
            // Without the date stamp the next Refresh has to draw, instead of returning the set of
            // the seed before.
            store().DeleteKey(ProfileKeys::KEY_DAILY_MISSIONS_DATE);
            store().DeleteKey(ProfileKeys::KEY_DAILY_MISSIONS);
            DailyMissions missions = Missions();
            const auto& set = missions.Refresh(Table(c.rows)); // ends, whatever the table
            ASSERT_EQ(set.size(), c.drawn) << c.rows << " rows";
            std::vector<int> rewards = Rewards(set); // each row's reward is its own
            // The std::set drops repeats, so a row drawn twice would make it smaller than the
            // draw.
            EXPECT_EQ(std::set<int>(rewards.begin(), rewards.end()).size(), c.drawn) << c.rows << " rows, seed " << seed;
        }
}

TEST_F(DailyMissionsTest, TheSameSetComesBackAfterARestartUntilTheDateChanges) {
    const std::vector<DataMissions> table = Table(17);
    const std::vector<int> first = Rewards(Missions().Refresh(table));
    Start();
    At(2026, 3, 14, 23);
    EXPECT_EQ(Rewards(Missions().Refresh(table)), first) << "same day, after a restart";
    // The same day of the next month is another day: the full date decides.
    bool changed = false;
    // Another draw may give the same three missions by chance, so up to five seeds are tried and
    // one different set is enough.
    for (uint64_t seed = 1; seed <= 5 && !changed; ++seed) {
        At(2026, 4, 14, 9);
        run->engine.random().Seed(seed);
        // The pass before left April's stamp, so March's is put back to make the date change
        // again.
        store().SetString(ProfileKeys::KEY_DAILY_MISSIONS_DATE, "2026-03-14");
        changed = Rewards(Missions().Refresh(table)) != first;
        EXPECT_EQ(store().GetString(ProfileKeys::KEY_DAILY_MISSIONS_DATE, ""), "2026-04-14");
        // This key holds 14 in both months, so it cannot tell them apart.
        EXPECT_EQ(store().GetInt(ProfileKeys::KEY_DAILY_MISSIONS, 0), 14);
    }
    EXPECT_TRUE(changed);
}

TEST_F(DailyMissionsTest, AnUnreadableOrShortStoredSetIsDrawnAgain) {
    const std::vector<DataMissions> table = Table(17);
    const char* stored[] = {
        "",
        "not json",
        R"({"listMissionDaily":[{"typeOfMission":0,"numberOfMissions":5,"numberMoneyReward":9,"counterAtStart":0,"claimed":false}]})",
        R"({"listMissionDaily":[{"typeOfMission":99,"numberOfMissions":5,"numberMoneyReward":9,"counterAtStart":0,"claimed":false},)"
        R"({"typeOfMission":0,"numberOfMissions":5,"numberMoneyReward":9,"counterAtStart":0,"claimed":false},)"
        R"({"typeOfMission":0,"numberOfMissions":5,"numberMoneyReward":9,"counterAtStart":0,"claimed":false}]})",
    };
    for (const char* text : stored) {
        // With today already stamped, the second Refresh can redraw only because of the stored
        // text.
        Missions().Refresh(table); // stamps today
        store().SetString(ProfileKeys::KEY_DATA_MISSIONS, text);
        // Copies the set, since the DailyMissions that returned it is gone after this line.
        const auto set = Missions().Refresh(table);
        EXPECT_EQ(set.size(), 3u) << text;
        // Table rewards start at 100, so a 9 would be a stored mission that was kept.
        for (const DailyMission& m : set) EXPECT_NE(m.numberMoneyReward, 9) << text;
    }
}

TEST_F(DailyMissionsTest, ProgressCountsFromTheDrawAndAClaimPaysOnceAcrossARestart) {
    gm().SetMissionCounter(TypeOfMission::KillEnemy, 40); // lifetime kills before today
    const std::vector<DataMissions> table = {Row(TypeOfMission::KillEnemy, 10, 150)};
    DailyMissions missions = Missions();
    // A copy that carries the counter at the draw, 40: progress is 40 - 40 = 0 now, and 52 - 40 =
    // 12 after the kills below, past the target of 10.
    const DailyMission m = missions.Refresh(table).at(0);
    EXPECT_EQ(missions.Progress(m), 0);
    EXPECT_FALSE(missions.CanClaim(0));
    EXPECT_FALSE(missions.Claim(0));
    gm().AddMissionCounter(TypeOfMission::KillEnemy, 12);
    EXPECT_EQ(missions.Progress(m), 12);
    EXPECT_TRUE(missions.AnyClaimable());
    EXPECT_TRUE(missions.Claim(0));
    EXPECT_FALSE(missions.Claim(0));
    EXPECT_FALSE(missions.AnyClaimable());
    {
        // The block closes this second connection before the restart.
        auto disk = Reopened(); // the coins and the flag in the same save
        EXPECT_EQ(disk->GetInt(ProfileKeys::MoneyInGame, 0), 150);
        EXPECT_NE(disk->GetString(ProfileKeys::KEY_DATA_MISSIONS, "").find("\"claimed\":true"), std::string::npos);
    }
    Start();
    DailyMissions again = Missions();
    EXPECT_TRUE(again.Refresh(table).at(0).claimed);
    // The second argument changes nothing once the mission is claimed: the coins stay at 150.
    EXPECT_FALSE(again.Claim(0, 2));
    EXPECT_EQ(gm().GetMoneyCurrent(), 150);
}

TEST_F(DailyMissionsTest, EachNewCounterRisesOnceForItsEvent) {
    EXPECT_EQ(gm().GetMissionCounter(TypeOfMission::OpenNewGun), 0) << "the starting pistol is a gift";
    struct Case {
        const char* what;
        TypeOfMission kind;
        std::function<void(GameManager&)> event;
        int rise;
    };
    RewardData coins{RewardType::Coin, 100, 0.0f, SizeOfIcon::Small};
    // The cases run in order on one profile, and some lean on earlier ones: gun 4 and outfit 1
    // count 0 the second time because the case before unlocked them.
    const Case cases[] = {
        {"a gun unlocked", TypeOfMission::OpenNewGun, [](GameManager& g) { g.UnlockGun(4); }, 1},
        {"the same gun again", TypeOfMission::OpenNewGun, [](GameManager& g) { g.UnlockGun(4); }, 0},
        {"a premium gun, owned from the start", TypeOfMission::OpenNewGun, [](GameManager& g) { g.UnlockGun(3); }, 0},
        {"a gun won as a reward", TypeOfMission::OpenNewGun,
         [](GameManager&) { RewardData{RewardType::Gun, 5, 0.0f, SizeOfIcon::Small}.ClaimGun(); }, 1},
        {"an outfit unlocked", TypeOfMission::OpenNewOutfit, [](GameManager& g) { g.UnlockOutfit(1); }, 1},
        {"the same outfit again", TypeOfMission::OpenNewOutfit, [](GameManager& g) { g.UnlockOutfit(1); }, 0},
        {"an outfit won as a reward", TypeOfMission::OpenNewOutfit,
         [](GameManager&) { RewardData{RewardType::CoinOutfit, 3, 0.0f, SizeOfIcon::Small}.ClaimSkin(); }, 1},
        {"a reward of 120 coins", TypeOfMission::RewardMoney, [](GameManager& g) { g.AddMoneyReward(120); }, 120},
        {"a popup's coins", TypeOfMission::RewardMoney, [coins](GameManager&) { coins.Claim(); }, 100},
        {"a popup's coins, doubled", TypeOfMission::RewardMoney, [coins](GameManager&) { coins.Claimx2(); }, 200},
        {"a coin pack bought", TypeOfMission::RewardMoney, [](GameManager& g) { g.AddMoneyTween(500); }, 0},
    };
    for (const Case& c : cases) {
        // Read anew for each case, because the counters carry over: the reward cases add 120, 100
        // and 200 to the same one.
        const int before = gm().GetMissionCounter(c.kind);
        c.event(gm());
        EXPECT_EQ(gm().GetMissionCounter(c.kind) - before, c.rise) << c.what;
        // The counter is saved under its kind's name; the default of -1 makes a missing key fail
        // even where the expected value is 0.
        EXPECT_EQ(Reopened()->GetInt(EnumName(c.kind), -1), before + c.rise) << c.what << ": saved";
    }
}

} // namespace
