// Coins, caches, spins, mission counters, the daily stamp and the tuned settings, on the
// real settings store in a private directory.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "CoreTestSupport.h"
#include "core/ButtonMoney.h"
#include "engine/core/Log.h"
#include "foundation/ProfileKeys.h"

using namespace slowshot;

namespace {

/// Warnings that name `key`.
size_t WarningsAbout(const engine::LogCapture& log, const std::string& key) {
    // A plain substring search over the whole message, so one key contained in another counts for
    // both, and a phrase works as well as a key: a later test passes "is outside". Each comparison
    // adds 0 or 1 to the count.
    size_t n = 0;
    for (const engine::LogRecord& r : log.Records())
        n += r.level == engine::LogLevel::Warning && r.message.find(key) != std::string::npos;
    return n;
}

// GoogleTest builds a new fixture for each test, so every test starts from its own empty
// directory. The members depend on their order: the directory comes first, the run opens its
// profile there, and the two references are taken from the run. Destruction goes the other way, so
// the run ends while its directory still exists.
class ProfileTest : public ::testing::Test {
protected:
    TempDirectory data;
    std::unique_ptr<CoreRun> run = std::make_unique<CoreRun>(data.path());
    // Both references are bound once, to the first run. A test that replaced `run` would leave
    // them dangling, which is why the restart tests below build their own runs instead of using
    // this fixture.
    GameManager& gm = run->gm();
    engine::SettingsStore& store = run->store();

    /// Reads the profile from the database file itself, as the next launch would.
    std::unique_ptr<engine::SettingsStore> Reopened() {
        // Opens a second store beside the one the run still holds, so it shows only what has been
        // committed to the file, not what the run has in memory.
        return engine::SettingsStore::Open(data.path() / "profile.db");
    }
};

TEST_F(ProfileTest, FreshProfileDefaults) {
    EXPECT_EQ(gm.Map(), 1);
    EXPECT_EQ(gm.GetMoneyCurrent(), 0);
    EXPECT_EQ(gm.Spin(), 0);
    // Walks the enum by its integer values, so it covers the kinds from 0 up to WatchAds. A kind
    // added after WatchAds would not be checked until this bound moves.
    for (int k = 0; k <= int(TypeOfMission::WatchAds); ++k) EXPECT_EQ(gm.GetMissionCounter(TypeOfMission(k)), 0);
    EXPECT_TRUE(gm.CanCreateNewDailyMission());
    EXPECT_EQ(GameManager::PROCESS_IF_WIN_MAP(), 5);
    EXPECT_EQ(GameManager::MONEY_RANDOM_COIN_OUTFIT(), 2000);
    EXPECT_EQ(GameManager::NUMBER_COIN_FREE_DAILY(), 100);
    EXPECT_EQ(GameManager::LEVEL_X2COIN(), 5);
    EXPECT_EQ(GameManager::TIME_FREE_SPIN(), 12);
    EXPECT_EQ(GameManager::COIN_SPIN(), 500);
    // The list begins and ends with a comma, so every level has one on both sides and 5 can be
    // told from the 5 in 15 or 45.
    EXPECT_EQ(GameManager::LEVEL_RATE(), ",5,15,30,45,60,75,");
    EXPECT_EQ(GameManager::LEGACY_VERSION(), "");
    EXPECT_EQ(GameManager::FORCE_VERSION(), "");
    EXPECT_EQ(GameManager::NUMBER_DIE_SKIP_VIDEO(), 3);
}

TEST_F(ProfileTest, TunedSettingsAreReadAtEveryUse) {
    // Nothing is reloaded between the write and the read, so a getter that kept its first value
    // would still return 500 here and fail.
    store.SetInt(ProfileKeys::COIN_SPIN, 350);
    store.SetString(ProfileKeys::FORCE_VERSION, "1.0.2,");
    EXPECT_EQ(GameManager::COIN_SPIN(), 350);
    EXPECT_EQ(GameManager::FORCE_VERSION(), "1.0.2,");
}

TEST_F(ProfileTest, WritersSaveTheStoreAtOnce) {
    gm.SetMap(7);
    gm.SetSpin(3);
    // Adds to the spins where SetSpin replaces them: 3 + 2 gives the 5 expected on the disk. The
    // mission counter gets there the same way, 4 + 1.
    gm.AddSpinInGame(2);
    gm.SetMissionCounter(TypeOfMission::Headshot, 4);
    gm.AddMissionCounter(TypeOfMission::Headshot);
    gm.AddMoneyTween(250);
    auto disk = Reopened(); // no save by the test: the writers must have saved
    // The keys are spelled out instead of taken from ProfileKeys, so a renamed constant, which
    // would orphan the values in existing profiles, fails here. Each fallback differs from the
    // expected value, so a missing key fails too.
    EXPECT_EQ(disk->GetInt("MapInGame", 1), 7);
    EXPECT_EQ(disk->GetInt("SpinInGame", 0), 5);
    EXPECT_EQ(disk->GetInt("Headshot", 0), 5);
    EXPECT_EQ(disk->GetInt("MoneyInGame", 0), 250); // the whole payment, before any count-up frame
}

TEST_F(ProfileTest, APurchaseAndWhatItBoughtCommitInOneTransaction) {
    store.SetInt(ProfileKeys::MoneyInGame, 1000);
    // Puts the 1000 on the disk first, so the read inside the grant has a committed balance to
    // find.
    store.Save();
    int coinsOnDiskDuringTheGrant = -1;
    // Differs from the "none" fallback used below, so a grant that never ran can be told from one
    // that ran and found no gun on the disk.
    std::string gunOnDiskDuringTheGrant = "unset";
    EXPECT_TRUE(gm.UseMoneyFor(
        [&] {
            // The save inside UnlockGun must not commit by itself: UseMoneyFor holds it back until
            // the price is taken as well. If it went through, the gun would be on the disk while
            // the balance there was still 1000.
            gm.UnlockGun(4); // saves, like every grant
            // A kill here must lose the price and the gun together, so neither is on the disk yet.
            auto disk = Reopened();
            coinsOnDiskDuringTheGrant = disk->GetInt("MoneyInGame", -1);
            gunOnDiskDuringTheGrant = disk->GetString("4", "none");
        },
        400));
    EXPECT_EQ(coinsOnDiskDuringTheGrant, 1000);
    EXPECT_EQ(gunOnDiskDuringTheGrant, "none");
    auto disk = Reopened();
    // 1000 - 400 = 600. Price, gun and total spent all appear together once UseMoneyFor has
    // returned.
    EXPECT_EQ(disk->GetInt("MoneyInGame", -1), 600);
    EXPECT_EQ(disk->GetString("4", "none"), ",1,");
    EXPECT_EQ(disk->GetInt("MoneySpentInGame", -1), 400); // coins + spent stays 1000
    EXPECT_EQ(gm.GetMoneySpent(), 400);
}

TEST_F(ProfileTest, UseMoneyForSpendsOrOpensTheCoinShop) {
    int shopOpened = 0, paidFor = 0;
    gm.openCoinShop = [&] { ++shopOpened; };
    store.SetInt(ProfileKeys::MoneyInGame, 200);
    // One coin short: the call returns false, opens the shop once, leaves the 200 coins alone and
    // never runs the callback.
    EXPECT_FALSE(gm.UseMoneyFor([&] { ++paidFor; }, 201));
    EXPECT_EQ(gm.GetMoneyCurrent(), 200);
    EXPECT_EQ(shopOpened, 1);
    EXPECT_EQ(paidFor, 0);
    EXPECT_TRUE(gm.UseMoneyFor([&] { ++paidFor; }, 200)); // exactly the price
    EXPECT_EQ(gm.GetMoneyCurrent(), 0);
    EXPECT_EQ(paidFor, 1);
    EXPECT_EQ(Reopened()->GetInt("MoneyInGame", -1), 0);
    // An empty callback is allowed, and a price of zero succeeds even with no coins left.
    EXPECT_TRUE(gm.UseMoneyFor(nullptr, 0));
}

// What a profile file holds is not trusted: a counter outside its range, or stored as another
// type, reads as the nearest sound value, is logged once naming the key and both values, and is
// written back (saved at the start of the game).
TEST(ProfileRangeTest, CountersOutsideTheirRangeAreCorrectedOnceWhenRead) {
    // One damaged value: `write` plants it in a bare store before any manager exists, and `read`
    // fetches it through the manager that has checked the profile.
    struct Case {
        const char* key;
        std::function<void(engine::SettingsStore&)> write;
        std::function<int(GameManager&)> read;
        int expected;
        const char* logged; // the warning names the key and what it held
    };
    // Builds a writer for an integer value. The closure copies the pointer and the number, and the
    // pointer stays valid because the keys are string literals.
    auto i = [](const char* key, int v) { return [key, v](engine::SettingsStore& s) { s.SetInt(key, v); }; };
    auto level = [](GameManager& g) { return g.Map(); };
    // For the level, a number beyond either end takes that end, so -5 becomes 1 and INT_MAX
    // becomes 101, while text or a fraction becomes 1. The outfit id 9999 comes back as 0.
    const Case cases[] = {
        {"MapInGame", i("MapInGame", 0), level, 1, "MapInGame held 0, outside 1 to 101; corrected to 1"},
        {"MapInGame", i("MapInGame", -5), level, 1, "MapInGame held -5"},
        {"MapInGame", [](engine::SettingsStore& s) { s.SetString("MapInGame", "seven"); }, level, 1,
         "MapInGame held the text \"seven\""},
        {"MapInGame", [](engine::SettingsStore& s) { s.SetFloat("MapInGame", 7.5f); }, level, 1, "MapInGame held the fraction 7.5"},
        {"MapInGame", i("MapInGame", INT_MAX), level, 101, "MapInGame held 2147483647, outside 1 to 101; corrected to 101"},
        {"MoneyInGame", i("MoneyInGame", -250), [](GameManager& g) { return g.GetMoneyCurrent(); }, 0,
         "MoneyInGame held -250"},
        {"SpinInGame", i("SpinInGame", -1), [](GameManager& g) { return g.Spin(); }, 0, "SpinInGame held -1"},
        {"Headshot", i("Headshot", INT_MIN), [](GameManager& g) { return g.GetMissionCounter(TypeOfMission::Headshot); },
         0, "Headshot held -2147483648"},
        {"KEY_ID_CURRENT_OUTFITS_SELECTED", i("KEY_ID_CURRENT_OUTFITS_SELECTED", 9999),
         [](GameManager& g) { return g.GetIDCurrentOutfit(); }, 0, "KEY_ID_CURRENT_OUTFITS_SELECTED held 9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        TempDirectory data;
        {
            // The inner block closes this store before the run opens the same file, so the run
            // meets the damaged value as something left by an earlier launch.
            auto file = engine::SettingsStore::Open(data.path() / "profile.db");
            c.write(*file);
            ASSERT_TRUE(file->Save());
        }
        // Must exist before the run is built, because the correction is logged while the manager
        // starts; a capture made afterwards would miss it.
        engine::LogCapture log;
        CoreRun run(data.path()); // the manager checks the profile as it starts
        EXPECT_EQ(c.read(run.gm()), c.expected);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.logged)) << "the correction is logged";
        EXPECT_EQ(WarningsAbout(log, c.key), 1u) << "once, however often it is read";
        EXPECT_EQ(c.read(run.gm()), c.expected);
        // The fallback is a number no case expects, so a key that was dropped instead of corrected
        // fails as well.
        EXPECT_EQ(engine::SettingsStore::Open(data.path() / "profile.db")->GetInt(c.key, -12345), c.expected)
            << "the correction is saved";
    }
}

TEST_F(ProfileTest, SumsStopAtTheMostACounterHolds) {
    engine::LogCapture log;
    store.SetInt(ProfileKeys::MoneyInGame, INT_MAX - 10);
    // 2147483637 + 100 would be 2147483737, past what an int holds. The sum stops at INT_MAX, and
    // the warning gives both operands and the value kept.
    gm.AddMoneyTween(100);
    EXPECT_EQ(gm.GetMoneyCurrent(), INT_MAX);
    EXPECT_EQ(Reopened()->GetInt("MoneyInGame", 0), INT_MAX);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "MoneyInGame 2147483637 + 100 is outside 0 to 2147483647; kept at 2147483647"));
    // A count-up takes one second, which is 60 frames here; the extra frame makes sure it has
    // ended.
    run->Frames(61);
    EXPECT_EQ(gm.GetMoneyShown(), INT_MAX);
    gm.AddMoneyTween(-5); // a negative payment is a sum too; it lands where it should
    EXPECT_EQ(gm.GetMoneyCurrent(), INT_MAX - 5);

    RewardData big{RewardType::Coin, INT_MAX - 1, 1.0f, SizeOfIcon::Big};
    // Starts again from zero, so the INT_MAX below can only come from the doubled reward and not
    // from the balance already at its limit. In 32 bits, twice INT_MAX - 1 would wrap to -4.
    store.SetInt(ProfileKeys::MoneyInGame, 0);
    big.Claimx2(); // doubling the reward must not wrap either
    EXPECT_EQ(gm.GetMoneyCurrent(), INT_MAX);

    store.SetInt(ProfileKeys::SpinInGame, INT_MAX);
    gm.AddSpinInGame(1);
    EXPECT_EQ(gm.Spin(), INT_MAX);
    gm.SetMissionCounter(TypeOfMission::KillEnemy, INT_MAX);
    gm.AddMissionCounter(TypeOfMission::KillEnemy);
    EXPECT_EQ(gm.GetMissionCounter(TypeOfMission::KillEnemy), INT_MAX);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "KillEnemy 2147483647 + 1"));

    // A spend counts into the total spent, which stops at the most too.
    store.SetInt(ProfileKeys::MoneySpentInGame, INT_MAX - 1);
    store.SetInt(ProfileKeys::MoneyInGame, 50);
    EXPECT_TRUE(gm.UseMoneyFor(nullptr, 20));
    EXPECT_EQ(gm.GetMoneySpent(), INT_MAX);
    EXPECT_EQ(gm.GetMoneyCurrent(), 30);
    EXPECT_TRUE(gm.UseMoneyFor(nullptr, -100)); // a negative price pays nothing
    EXPECT_EQ(gm.GetMoneyCurrent(), 30);
}

TEST_F(ProfileTest, TheLevelCounterIsSetOnlyWithinItsRange) {
    engine::LogCapture log;
    gm.SetMap(0);
    EXPECT_EQ(gm.Map(), 1);
    gm.SetMap(INT_MAX);
    EXPECT_EQ(gm.Map(), GameManager::MAP_MAX + 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "level 2147483647 is outside 1 to 101"));
    // MAP_MAX + 1 is the top of the range, not beyond it, so this call logs nothing and the count
    // stays at the two warnings from 0 and INT_MAX.
    gm.SetMap(GameManager::MAP_MAX + 1); // past the last level: "Coming Soon!", a sound value
    EXPECT_EQ(WarningsAbout(log, "is outside"), 2u);
}

TEST_F(ProfileTest, ATunedValueOutsideItsRangeReadsAsTheDefault) {
    // `read` can be a plain function pointer because the tuned getters are static and take no
    // arguments; they find the store by themselves.
    struct Case { const char* key; int stored; int (*read)(); int fallback; };
    // Unlike the counters, a tuned value outside its range does not move to the nearest end: a
    // spin price of -1000000 reads as the default 500, and a free-spin time of 1 << 30 as 12.
    const Case cases[] = {
        {ProfileKeys::COIN_SPIN, -1000000, &GameManager::COIN_SPIN, 500},
        {ProfileKeys::PROCESS_IF_WIN_MAP, 0, &GameManager::PROCESS_IF_WIN_MAP, 5},
        {ProfileKeys::LEVEL_X2COIN, -1, &GameManager::LEVEL_X2COIN, 5},
        {ProfileKeys::TIME_FREE_SPIN, 1 << 30, &GameManager::TIME_FREE_SPIN, 12},
        {ProfileKeys::NUMBER_DIE_SKIP_VIDEO, 0, &GameManager::NUMBER_DIE_SKIP_VIDEO, 3},
        {ProfileKeys::NUMBER_COIN_FREE_DAILY, -100, &GameManager::NUMBER_COIN_FREE_DAILY, 100},
        {ProfileKeys::MONEY_RANDOM_COIN_OUTFIT, INT_MIN, &GameManager::MONEY_RANDOM_COIN_OUTFIT, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::LogCapture log;
        store.SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.fallback);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                                 std::string(c.key) + " held " + std::to_string(c.stored)));
        // The second read gives the default again without a second warning, so a getter called on
        // every use does not flood the log.
        EXPECT_EQ(c.read(), c.fallback);
        EXPECT_EQ(WarningsAbout(log, c.key), 1u);
    }
}

TEST_F(ProfileTest, CountUpShowsTheNewBalanceOverOneSecond) {
    engine::GameObject* hud = run->engine.scene().CreateObject("Coins");
    auto* counter = hud->AddComponent<ButtonMoney>();
    EXPECT_EQ(counter->textNumberMoney, "0");
    gm.AddMoneyTween(100);
    EXPECT_EQ(gm.GetMoneyCurrent(), 100);
    // The balance is already 100, but the text changes only as frames run.
    EXPECT_EQ(counter->textNumberMoney, "0");
    run->Frames(30);
    int halfway = gm.GetMoneyShown();
    // Only checks that the value lies strictly between the two ends, so the count-up may follow
    // any curve.
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 100);
    // A counter enabled mid-count shows the value of the moment and follows it.
    auto* late = run->engine.scene().CreateObject("Shop coins")->AddComponent<ButtonMoney>();
    EXPECT_EQ(late->textNumberMoney, std::to_string(halfway));
    // 30 + 31 = 61 frames since the payment, one more than the count-up needs.
    run->Frames(31);
    EXPECT_EQ(counter->textNumberMoney, "100");
    EXPECT_EQ(late->textNumberMoney, "100");
    // A disabled counter stops following.
    hud->SetActive(false);
    // A payment of nothing directly before a real one must not disturb it: the enabled counter
    // still reaches 100 + 50 = 150, while the disabled one keeps its last text.
    gm.AddMoneyTween(0);
    gm.AddMoneyTween(50);
    run->Frames(61);
    EXPECT_EQ(counter->textNumberMoney, "100");
    EXPECT_EQ(late->textNumberMoney, "150");
}

TEST_F(ProfileTest, PaymentsAndSpendsDuringACountUpAllCount) {
    struct Case {
        const char* what;
        std::function<void(GameManager&)> during;
        int expected;
    };
    // The expected values are spelled as sums: 100 + 50 + 70 = 220 and 100 + 50 - 120 = 30. The
    // spend of 120 is affordable only because the whole payment counts at once, before the shown
    // number has caught up.
    const Case cases[] = {
        {"two payments in quick succession", [](GameManager& g) { g.AddMoneyTween(70); }, 100 + 50 + 70},
        {"a spend during the count-up", [](GameManager& g) { g.UseMoneyFor(nullptr, 120); }, 100 + 50 - 120},
        {"nothing", [](GameManager&) {}, 150},
    };
    for (const Case& c : cases) {
        // The cases share one manager, so each sets the balance back to 100 before its payment.
        store.SetInt(ProfileKeys::MoneyInGame, 100);
        gm.AddMoneyTween(50);
        run->Frames(10);
        c.during(gm);
        // Long enough for a count-up that starts again from the second payment or the spend, with
        // frames to spare.
        run->Frames(70);
        EXPECT_EQ(gm.GetMoneyCurrent(), c.expected) << c.what;
        EXPECT_EQ(gm.GetMoneyShown(), c.expected) << c.what;
        EXPECT_EQ(Reopened()->GetInt("MoneyInGame", -1), c.expected) << c.what;
    }
}

TEST_F(ProfileTest, CountUpGoesOnWhileTheLevelIsFrozen) {
    gm.AddMoneyTween(500);
    run->Frames(5);
    // The count-up therefore cannot depend on the manager's own object being active: 5 frames
    // before the freeze and 60 during it must finish the count.
    gm.gameObject()->SetActive(false); // the revive panel freezes the level under the manager
    run->Frames(60);
    EXPECT_EQ(gm.GetMoneyShown(), 500);
    gm.gameObject()->SetActive(true);
}

TEST_F(ProfileTest, CountUpFollowsGameTime) {
    run->engine.time().timeScale = 0.0f; // paused
    gm.AddMoneyTween(100);
    // Twice the length of a count-up, yet the shown number stays at 0 while the coins themselves
    // are paid at once.
    run->Frames(120);
    EXPECT_EQ(gm.GetMoneyShown(), 0);
    EXPECT_EQ(gm.GetMoneyCurrent(), 100);
    run->engine.time().timeScale = 1.0f;
    // Exactly one second of game time completes it, so the paused frames neither moved the count
    // nor used it up.
    run->Frames(60);
    EXPECT_EQ(gm.GetMoneyShown(), 100);
}

TEST_F(ProfileTest, LevelCoinCaches) {
    // Three kills, a checkpoint, two more kills, death and a revive at the checkpoint.
    gm.ResetMoneyCache();
    // Each kill is worth 10. Three kills make 30, which the checkpoint moves into the level's
    // cache; the next two make 20, which the reset throws away; the last kill adds 10, for 40 at
    // the level end.
    for (int i = 0; i < 3; ++i) gm.AddMoneyKillEnemyInCheckpoint();
    gm.AddMoneyCacheInMap();
    for (int i = 0; i < 2; ++i) gm.AddMoneyKillEnemyInCheckpoint();
    gm.ResetMoneyInCheckpoint();
    EXPECT_EQ(gm.moneyCacheInMap, 30);
    EXPECT_EQ(gm.moneyCacheInCurrentCheckpoint, 0);
    gm.AddMoneyKillEnemyInCheckpoint();
    gm.AddMoneyCacheInMap(); // the level end
    EXPECT_EQ(gm.GetMoneyCache(), 40);
    EXPECT_EQ(gm.GetMoneyCurrent(), 0); // nothing is paid until the win panel pays the cache
}

TEST_F(ProfileTest, DailyMissionsAreDueWhenTheStampIsAnotherDay) {
    // `date` empty: a profile from before the stored date, judged by the day of the month.
    struct Case { int stamp; const char* date; int month; int today; bool due; };
    // Without a date, any difference between stamp and today makes missions due, in either
    // direction: 15 against 14 counts just as 13 does. With a date, the whole date is compared, so
    // 14 February against 14 March is due although the days match.
    const Case cases[] = {
        {31, "", 4, 1, true},   // a month boundary
        {30, "", 4, 1, true},
        {14, "", 3, 14, false},
        {13, "", 3, 14, true},
        {15, "", 3, 14, true},  // the clock went back, or a month passed
        {14, "2026-02-14", 3, 14, true},  // the same day of another month
        {14, "2026-03-14", 3, 14, false},
        {13, "2026-03-14", 3, 14, false}, // the date decides over the day
    };
    for (const Case& c : cases) {
        run->engine.clock().SetFixed(engine::DateTime::FromCivil(2026, c.month, c.today, 12), 0);
        store.SetInt(ProfileKeys::KEY_DAILY_MISSIONS, c.stamp);
        // An empty date means the key is absent, so it is deleted and not written as "". The cases
        // share one store, and a date left by an earlier pass would decide over the stamp.
        if (*c.date) store.SetString(ProfileKeys::KEY_DAILY_MISSIONS_DATE, c.date);
        else store.DeleteKey(ProfileKeys::KEY_DAILY_MISSIONS_DATE);
        EXPECT_EQ(gm.CanCreateNewDailyMission(), c.due) << "stamp " << c.stamp << " " << c.date << " today " << c.today;
        // Marks today as done, whatever its name suggests: the day is stored and the next question
        // is answered with false.
        gm.SetCanCreateNewDailyMission();
        EXPECT_EQ(store.GetInt(ProfileKeys::KEY_DAILY_MISSIONS, 0), c.today);
        EXPECT_FALSE(gm.CanCreateNewDailyMission());
    }
}

TEST(ProfileRunTest, TheProfileSurvivesARestart) {
    TempDirectory data;
    {
        // The block ends this run before the second one opens the same directory. No frame has
        // run, so only what the writers saved themselves can survive.
        CoreRun first(data.path());
        first.gm().AddMoneyTween(1234);
        first.gm().SetMap(12);
        first.gm().UnlockGun(4);
    }
    CoreRun second(data.path());
    EXPECT_EQ(second.gm().GetMoneyCurrent(), 1234);
    // The shown number starts at the balance; a restart does not count up from zero.
    EXPECT_EQ(second.gm().GetMoneyShown(), 1234);
    EXPECT_EQ(second.gm().Map(), 12);
    // UnlockGun also selects the gun, since nothing else here chose gun 4. Gun 1 counts as
    // unlocked without any purchase.
    EXPECT_EQ(second.gm().GetIDCurrentGun(), 4);
    EXPECT_TRUE(second.gm().CheckUnlockGun(1));
}

TEST(ProfileRunTest, TheGameSaysOnceAtStartWhenProgressWillNotBeSaved) {
    struct Case {
        const char* name;
        bool blocked; // a directory where the profile's file should be: left alone, never written
    };
    for (const Case& c : {Case{"a sound profile", false}, Case{"a directory at the profile's path", true}}) {
        SCOPED_TRACE(c.name);
        TempDirectory data;
        // The store expects a file at this path, so a directory of that name keeps the profile
        // from being written.
        if (c.blocked) std::filesystem::create_directories(data.path() / "profile.db");
        engine::LogCapture log;
        CoreRun run(data.path());
        run.gm().SetMap(3);
        run.Frames(2);
        size_t lines = 0;
        // Counts the line at any log level. SetMap saves and two frames run, so a notice repeated
        // for each failed save would give more than one.
        for (const engine::LogRecord& r : log.Records())
            lines += r.message.find("Progress will not be saved") != std::string::npos;
        EXPECT_EQ(lines, c.blocked ? 1u : 0u);
        EXPECT_EQ(run.gm().Map(), 3); // the run plays on from memory
    }
}

TEST(RewardDataTest, EachClaimActsOnlyForItsKind) {
    TempDirectory data;
    CoreRun run(data.path());
    GameManager& gm = run.gm();
    // For coins the number is an amount: Claim pays 40, Claimx2 pays 80, and the gun and skin
    // claims pay nothing, which makes 120.
    RewardData coins{RewardType::Coin, 40, 1.0f, SizeOfIcon::Small};
    coins.Claim();
    coins.Claimx2();
    coins.ClaimGun();
    coins.ClaimSkin();
    EXPECT_EQ(gm.GetMoneyCurrent(), 120);
    // For a gun the number is an id, so Claim must not pay 5 coins for it, and only ClaimGun
    // unlocks it.
    RewardData gun{RewardType::Gun, 5, 1.0f, SizeOfIcon::Big};
    gun.Claim();
    gun.ClaimSkin();
    EXPECT_EQ(gm.GetMoneyCurrent(), 120);
    EXPECT_FALSE(gm.CheckUnlockGun(5));
    gun.ClaimGun();
    EXPECT_TRUE(gm.CheckUnlockGun(5));
    RewardData outfit{RewardType::CoinOutfit, 1, 1.0f, SizeOfIcon::Medium};
    outfit.ClaimGun();
    EXPECT_FALSE(gm.CheckUnlockOutfit(1));
    outfit.ClaimSkin();
    EXPECT_TRUE(gm.CheckUnlockOutfit(1));
}

} // namespace

namespace {
TEST(SavedRecordsTest, MissionsAndRewardsRoundTripWithEnumsAsIntegers) {
    DataMissions m{TypeOfMission::Headshot, 25, 300};
    std::string text = engine::ToJson(m);
    // The exact text is pinned because saved profiles hold it: Headshot is stored as 8, so a kind
    // inserted before it would give every saved 8 another meaning.
    EXPECT_EQ(text, R"({"typeOfMission":8,"numberOfMissions":25,"numberMoneyReward":300})");
    DataMissions back;
    ASSERT_TRUE(engine::FromJson(text, back));
    EXPECT_EQ(back.typeOfMission, TypeOfMission::Headshot);
    EXPECT_EQ(back.numberMoneyReward, 300);
    RewardData r{RewardType::PremiumOutfit, 6, 0.5f, SizeOfIcon::Big}, r2;
    ASSERT_TRUE(engine::FromJson(engine::ToJson(r), r2));
    EXPECT_EQ(r2.rewardType, RewardType::PremiumOutfit);
    EXPECT_EQ(r2.number, 6);
    EXPECT_EQ(r2.sizeOfIcon, SizeOfIcon::Big);
}
} // namespace
