// The prize wheel's rules on the real settings store: the weighted draw, the stored slot list
// checked when read, the replacement of owned items, the free-spin timer, and the data file's
// checks.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "CoreTestSupport.h"
#include "core/SpinWheel.h"
#include "engine/core/Random.h"
#include "foundation/ProfileKeys.h"

using namespace slowshot;

namespace {

// Drives SpinWheel with hand-made slots on top of a CoreRun, which supplies the game manager,
// settings store, random source and clock. Slot and Wheel build the data, and Make hands it to a
// new wheel; the tests then have it read the stored list, create new rewards, draw or spin. Wheels
// made within one test share one store, so a slot list or free-spin stamp left by one step is seen
// by the next, and the order of steps matters. The last two tests turn to DataSpin itself and how
// it loads from a file.
RewardData Slot(RewardType type, int number, float rate, SizeOfIcon size = SizeOfIcon::Small) {
    return {type, number, rate, size};
}

// The three replacement amounts differ so that a test can tell which one was used: 1000 can only
// come from the premium outfit amount, 400 only from the gun amount.
DataSpin Wheel(std::vector<RewardData> slots) {
    DataSpin d;
    d.listRewardDaily.listRewardData = std::move(slots);
    d.numberCoinIfFullCoinSkin = 300;
    d.numberCoinIfFullPremiumSkin = 1000;
    d.numberCoinIfFullGun = 400;
    return d;
}

class SpinWheelTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so run, declared last, goes away before the
    // directories it works in.
    TempDirectory data, resources;
    std::unique_ptr<CoreRun> run;
    // The small tables are written before the run that reads them is built. The clock then gets a
    // fixed start, so the free-spin test can compare waits to the second.
    void SetUp() override {
        WriteTables(resources.path(), SmallTables());
        run = std::make_unique<CoreRun>(data.path(), &resources.path());
        run->gm();
        clock().SetFixed(engine::DateTime::FromCivil(2026, 5, 20, 10), 0);
    }
    engine::Clock& clock() { return run->engine.clock(); }
    engine::SettingsStore& store() { return run->store(); }
    // The data is taken by value, so a test can pass the same DataSpin again and again, each wheel
    // working on its own copy.
    SpinWheel Make(DataSpin d) { return SpinWheel(run->gm(), store(), run->engine.random(), clock(), std::move(d)); }
};

TEST_F(SpinWheelTest, TheDrawFollowsTheWeightsAndNeverPicksAWeightOfZero) {
    struct Case {
        std::vector<float> weights;
        std::vector<double> share; // expected share of each slot
    };
    // A slot's share is its weight over the sum of the weights: 1, 1, 2 add up to 4 and give 0.25,
    // 0.25 and 0.5.
    const Case cases[] = {
        {{1, 1, 2}, {0.25, 0.25, 0.5}},
        {{0, 3, 0}, {0, 1, 0}},
        {{1, 0}, {1, 0}}, // a draw at the very top never falls past the last weight
        {{0, 0, 5, 5}, {0, 0, 0.5, 0.5}},
    };
    for (const Case& c : cases) {
        std::vector<RewardData> slots;
        for (float w : c.weights) slots.push_back(Slot(RewardType::Coin, 10, w));
        SpinWheel wheel = Make(Wheel(slots));
        std::vector<int> wins(slots.size());
        const int draws = 10000;
        // at() matters here: a draw of -1 becomes a huge size_t and throws instead of writing
        // outside the vector.
        for (int i = 0; i < draws; ++i) ++wins.at(size_t(wheel.DrawIndex()));
        for (size_t i = 0; i < slots.size(); ++i) {
            // A weight of 0 allows no win at all, so it is compared exactly. The other shares get
            // a margin of 0.03, about six standard deviations for a share of 0.5 over 10000 draws
            // (0.005 each), so chance alone hardly ever fails the test.
            if (c.share[i] == 0) EXPECT_EQ(wins[i], 0) << "slot " << i;
            else EXPECT_NEAR(double(wins[i]) / draws, c.share[i], 0.03) << "slot " << i;
        }
    }
    SpinWheel none = Make(Wheel({Slot(RewardType::Coin, 10, 0), Slot(RewardType::Coin, 20, 0)}));
    EXPECT_EQ(none.DrawIndex(), -1) << "nothing can win";
}

TEST_F(SpinWheelTest, AStoredSlotListThatIsWrongGivesWayToTheDataFile) {
    // The first slot holds 100 coins here and 50 in the good stored list, so that one number shows
    // which list the wheel ended up with. Three slots is also the length a stored list must have.
    const DataSpin file = Wheel({Slot(RewardType::Coin, 100, 1), Slot(RewardType::Gun, 4, 1), Slot(RewardType::CoinOutfit, 3, 1)});
    struct Case { const char* what; std::string stored; bool kept; };
    // The good list has -1 as the number of its rewardType 1 slot and is kept, while -50 for
    // rewardType 0 is refused: whether a negative number is allowed depends on the kind of reward.
    const Case cases[] = {
        {"a list that fits", R"({"listRewardData":[{"rewardType":0,"number":50,"rate":2,"sizeOfIcon":1},{"rewardType":3,"number":5,"rate":1,"sizeOfIcon":1},{"rewardType":1,"number":-1,"rate":1,"sizeOfIcon":1}]})", true},
        {"not JSON", "{\"listRewardData\":[", false},
        {"too short", R"({"listRewardData":[{"rewardType":0,"number":50,"rate":2,"sizeOfIcon":1}]})", false},
        {"too long", R"({"listRewardData":[{"rewardType":0,"number":50,"rate":2,"sizeOfIcon":1},{"rewardType":0,"number":50,"rate":2,"sizeOfIcon":1},{"rewardType":0,"number":50,"rate":2,"sizeOfIcon":1},{"rewardType":0,"number":50,"rate":2,"sizeOfIcon":1}]})", false},
        {"a gun outside the table", R"({"listRewardData":[{"rewardType":0,"number":50,"rate":2,"sizeOfIcon":1},{"rewardType":3,"number":99,"rate":1,"sizeOfIcon":1},{"rewardType":1,"number":3,"rate":1,"sizeOfIcon":1}]})", false},
        {"an unknown kind", R"({"listRewardData":[{"rewardType":7,"number":50,"rate":2,"sizeOfIcon":1},{"rewardType":3,"number":5,"rate":1,"sizeOfIcon":1},{"rewardType":1,"number":3,"rate":1,"sizeOfIcon":1}]})", false},
        {"negative coins", R"({"listRewardData":[{"rewardType":0,"number":-50,"rate":2,"sizeOfIcon":1},{"rewardType":3,"number":5,"rate":1,"sizeOfIcon":1},{"rewardType":1,"number":3,"rate":1,"sizeOfIcon":1}]})", false},
        {"a negative weight", R"({"listRewardData":[{"rewardType":0,"number":50,"rate":-2,"sizeOfIcon":1},{"rewardType":3,"number":5,"rate":1,"sizeOfIcon":1},{"rewardType":1,"number":3,"rate":1,"sizeOfIcon":1}]})", false},
        {"every weight 0", R"({"listRewardData":[{"rewardType":0,"number":50,"rate":0,"sizeOfIcon":1},{"rewardType":3,"number":5,"rate":0,"sizeOfIcon":1},{"rewardType":1,"number":3,"rate":0,"sizeOfIcon":1}]})", false},
    };
    for (const Case& c : cases) {
        store().SetString(SpinWheel::KEYDATA, c.stored);
        SpinWheel wheel = Make(file);
        wheel.ReadStoredSlots();
        // A refused list is dropped whole: the first slot goes back to 100 even where the fault
        // was in the second.
        EXPECT_EQ(wheel.Slots()[0].number, c.kept ? 50 : 100) << c.what;
        EXPECT_EQ(wheel.Slots().size(), 3u) << c.what;
        wheel.CreateNewReward(); // and the wheel works on from there
        EXPECT_GE(wheel.DrawIndex(), 0) << c.what;
    }
}

// Three gun slots compete for four unowned guns, so distinct picks are possible. Two slots ask for
// -1, which leaves the choice of gun to the wheel, and the third names the owned starting pistol
// and must change.
TEST_F(SpinWheelTest, OwnedItemsAreReplacedByDifferentUnownedOnesThenByCoinsForGood) {
    // Guns 0, 2, 4 and 5 are not owned in the small tables (1 is the starting pistol, 3 premium).
    SpinWheel wheel = Make(Wheel({Slot(RewardType::Gun, -1, 1), Slot(RewardType::Gun, -1, 1), Slot(RewardType::Gun, 1, 1),
                                  Slot(RewardType::PremiumOutfit, 2, 1), Slot(RewardType::Coin, 70, 1)}));
    wheel.CreateNewReward();
    std::set<int> guns;
    for (size_t i = 0; i < 3; ++i) {
        // Fatal because the number is read as a gun id next, which would be wrong for a slot that
        // had turned into coins.
        ASSERT_EQ(wheel.Slots()[i].rewardType, RewardType::Gun) << i;
        EXPECT_FALSE(run->gm().CheckUnlockGun(wheel.Slots()[i].number)) << i;
        guns.insert(wheel.Slots()[i].number);
    }
    EXPECT_EQ(guns.size(), 3u) << "no two slots the same gun";
    EXPECT_EQ(wheel.Slots()[3].rewardType, RewardType::Coin) << "premium outfits count as owned";
    EXPECT_EQ(wheel.Slots()[3].number, 1000);
    EXPECT_EQ(wheel.Slots()[4].number, 70);
    // With no gun left to offer, the three gun slots must turn into the 400 coins set for guns.
    // Their icon changes too, from the Small that Slot gives by default to Big.
    run->gm().UnlockAllGun();
    wheel.CreateNewReward();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(wheel.Slots()[i].rewardType, RewardType::Coin) << i;
        EXPECT_EQ(wheel.Slots()[i].number, 400) << i;
        EXPECT_EQ(wheel.Slots()[i].sizeOfIcon, SizeOfIcon::Big) << i;
    }
    SpinWheel again = Make(Wheel({Slot(RewardType::Gun, -1, 1), Slot(RewardType::Gun, -1, 1), Slot(RewardType::Gun, 1, 1),
                                  Slot(RewardType::PremiumOutfit, 2, 1), Slot(RewardType::Coin, 70, 1)}));
    // This wheel starts from the gun slots of its data again, so coins in slot 0 can only come
    // from the stored list. That shows CreateNewReward saved its replacements.
    again.ReadStoredSlots();
    EXPECT_EQ(again.Slots()[0].rewardType, RewardType::Coin) << "stored: coins for good";
}

TEST_F(SpinWheelTest, TheFreeSpinComesBackAfterItsHoursAndAStampAheadWaitsNoLonger) {
    SpinWheel wheel = Make(Wheel({Slot(RewardType::Coin, 10, 1), Slot(RewardType::Coin, 20, 1)}));
    // Nothing has been stored yet: without a stamp the spin is free at once and there is no next
    // time to report, so NextFreeSpinTicks is empty.
    EXPECT_TRUE(wheel.CheckNoti());
    EXPECT_FALSE(wheel.NextFreeSpinTicks());
    ASSERT_TRUE(wheel.SpinNow(SpinWheel::Payment::FreeSpin));
    EXPECT_FALSE(wheel.SpinNow(SpinWheel::Payment::FreeSpin)) << "one free spin";
    EXPECT_FALSE(wheel.SpinNow(SpinWheel::Payment::OwnedSpin)) << "no owned spin";
    EXPECT_FALSE(wheel.CheckNoti());
    // The wait is 12 hours when nothing else is set. Stopping one second short, at 43199 of 43200
    // seconds, checks the limit from below, and the next second opens the spin. FormatWait does
    // not pad with zeros, hence "0:0:1".
    clock().Advance(12 * 3600.0 - 1.0);
    EXPECT_FALSE(wheel.CheckNoti());
    EXPECT_EQ(SpinWheel::FormatWait(*wheel.NextFreeSpinTicks() - clock().UtcNow().Ticks()), "0:0:1");
    clock().Advance(1.0);
    EXPECT_TRUE(wheel.CheckNoti());
    // Tuned to two days, the hours are counted in full.
    store().SetInt(ProfileKeys::TIME_FREE_SPIN, 48);
    // The stamp is only 12 hours old, which would still block a spin under a wait of 48, so it is
    // removed to allow a new one right away.
    store().DeleteKey(SpinWheel::LASTTIMESPINFREE);
    ASSERT_TRUE(wheel.SpinNow(SpinWheel::Payment::FreeSpin));
    clock().Advance(1.0);
    // One second into 48 hours leaves 47:59:59. A format that dropped whole days would show 23
    // hours here.
    EXPECT_EQ(SpinWheel::FormatWait(*wheel.NextFreeSpinTicks() - clock().UtcNow().Ticks()), "47:59:59");
    // The clock set a week back: the wait counts from now, 48 hours at most.
    clock().Advance(-7 * 24 * 3600.0);
    EXPECT_FALSE(wheel.CheckNoti());
    // The stamp is now a week less one second ahead of the clock. Simply adding 48 hours to it
    // would give a wait of 215:59:59.
    EXPECT_EQ(SpinWheel::FormatWait(*wheel.NextFreeSpinTicks() - clock().UtcNow().Ticks()), "48:0:0");
    // A stamp that does not read counts as no free spin used.
    store().SetString(SpinWheel::LASTTIMESPINFREE, "tomorrow");
    EXPECT_TRUE(wheel.CheckNoti());
}

TEST_F(SpinWheelTest, TheDataFileIsCheckedWhenRead) {
    struct Case { const char* what; std::string text; bool ok; };
    // Closes the outer object and supplies the replacement amounts, so the cases that use it
    // differ only in their slots.
    const std::string tail = R"(,"numberCoinIfFullCoinSkin":300,"numberCoinIfFullPremiumSkin":1000,"numberCoinIfFullGun":400})";
    // Two slots are enough and one is not. A single replacement amount of 0 is enough to refuse
    // the file, even though the other two are positive and no slot there gives an outfit.
    const Case cases[] = {
        {"a good wheel", R"({"listRewardDaily":{"listRewardData":[{"rewardType":0,"number":100,"rate":1,"sizeOfIcon":0},{"rewardType":3,"number":-1,"rate":1,"sizeOfIcon":1}]})" + tail, true},
        {"one slot", R"({"listRewardDaily":{"listRewardData":[{"rewardType":0,"number":100,"rate":1,"sizeOfIcon":0}]})" + tail, false},
        {"a negative weight", R"({"listRewardDaily":{"listRewardData":[{"rewardType":0,"number":100,"rate":-1,"sizeOfIcon":0},{"rewardType":0,"number":5,"rate":1,"sizeOfIcon":0}]})" + tail, false},
        {"no replacement coins", R"({"listRewardDaily":{"listRewardData":[{"rewardType":0,"number":100,"rate":1,"sizeOfIcon":0},{"rewardType":0,"number":5,"rate":1,"sizeOfIcon":0}]},"numberCoinIfFullCoinSkin":0,"numberCoinIfFullPremiumSkin":1000,"numberCoinIfFullGun":400})", false},
        {"a field missing", R"({"listRewardDaily":{"listRewardData":[]}})", false},
    };
    for (const Case& c : cases) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before Load opens it. Truncating keeps the tail of a longer earlier case out of the
        // file.
        std::ofstream(resources.path() / "Config" / "DataSpinTest.json", std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(DataSpin::Load(run->engine.resources(), "Config/DataSpinTest").has_value(), c.ok) << c.what;
    }
}

TEST_F(SpinWheelTest, TheShippedWheelReads) {
    TempDirectory other;
    // Built without a resources path, unlike the run in SetUp, so this one does not see the small
    // tables.
    CoreRun shipped(other.path());
    std::optional<DataSpin> d = DataSpin::Load(shipped.engine.resources());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->listRewardDaily.listRewardData.size(), 8u);
    DataSpin copy = d->Clone();
    // Changing the copy shows whether Clone shares its slot list: if it did, 12345 would turn up
    // in the original as well.
    copy.listRewardDaily.listRewardData[0].number = 12345;
    EXPECT_NE(d->listRewardDaily.listRewardData[0].number, 12345) << "a deep copy";
}

} // namespace
