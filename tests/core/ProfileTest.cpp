// Coins, caches, spins, mission counters, the daily stamp and the tuned settings, on the
// real settings store in a private directory.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "core/ButtonMoney.h"
#include "engine/core/Log.h"
#include "foundation/ProfileKeys.h"

using namespace slowshot;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    TempDirectory data;
    std::unique_ptr<CoreRun> run = std::make_unique<CoreRun>(data.path());
    GameManager& gm = run->gm();
    engine::SettingsStore& store = run->store();

    /// Reads the profile from the database file itself, as the next launch would.
    std::unique_ptr<engine::SettingsStore> Reopened() {
        return engine::SettingsStore::Open(data.path() / "profile.db");
    }
};

TEST_F(ProfileTest, FreshProfileDefaults) {
    EXPECT_EQ(gm.Map(), 1);
    EXPECT_EQ(gm.GetMoneyCurrent(), 0);
    EXPECT_EQ(gm.Spin(), 0);
    for (int k = 0; k <= int(TypeOfMission::WatchAds); ++k) EXPECT_EQ(gm.GetMissionCounter(TypeOfMission(k)), 0);
    EXPECT_TRUE(gm.CanCreateNewDailyMission());
    EXPECT_EQ(GameManager::PROCESS_IF_WIN_MAP(), 5);
    EXPECT_EQ(GameManager::MONEY_RANDOM_COIN_OUTFIT(), 2000);
    EXPECT_EQ(GameManager::NUMBER_COIN_FREE_DAILY(), 100);
    EXPECT_EQ(GameManager::LEVEL_X2COIN(), 5);
    EXPECT_EQ(GameManager::TIME_FREE_SPIN(), 12);
    EXPECT_EQ(GameManager::COIN_SPIN(), 500);
    EXPECT_EQ(GameManager::LEVEL_RATE(), ",5,15,30,45,60,75,");
    EXPECT_EQ(GameManager::LEGACY_VERSION(), "");
    EXPECT_EQ(GameManager::FORCE_VERSION(), "");
    EXPECT_EQ(GameManager::NUMBER_DIE_SKIP_VIDEO(), 3);
}

TEST_F(ProfileTest, TunedSettingsAreReadAtEveryUse) {
    store.SetInt(ProfileKeys::COIN_SPIN, 350);
    store.SetString(ProfileKeys::FORCE_VERSION, "1.0.2,");
    EXPECT_EQ(GameManager::COIN_SPIN(), 350);
    EXPECT_EQ(GameManager::FORCE_VERSION(), "1.0.2,");
}

TEST_F(ProfileTest, WritersSaveTheStoreAtOnce) {
    gm.SetMap(7);
    gm.SetSpin(3);
    gm.AddSpinInGame(2);
    gm.SetMissionCounter(TypeOfMission::Headshot, 4);
    gm.AddMissionCounter(TypeOfMission::Headshot);
    gm.AddMoneyTween(250);
    auto disk = Reopened(); // no save by the test: the writers must have saved
    EXPECT_EQ(disk->GetInt("MapInGame", 1), 7);
    EXPECT_EQ(disk->GetInt("SpinInGame", 0), 5);
    EXPECT_EQ(disk->GetInt("Headshot", 0), 5);
    EXPECT_EQ(disk->GetInt("MoneyInGame", 0), 250); // the whole payment, before any count-up frame
}

TEST_F(ProfileTest, UseMoneyForSpendsOrOpensTheCoinShop) {
    int shopOpened = 0, paidFor = 0;
    gm.openCoinShop = [&] { ++shopOpened; };
    store.SetInt(ProfileKeys::MoneyInGame, 200);
    EXPECT_FALSE(gm.UseMoneyFor([&] { ++paidFor; }, 201));
    EXPECT_EQ(gm.GetMoneyCurrent(), 200);
    EXPECT_EQ(shopOpened, 1);
    EXPECT_EQ(paidFor, 0);
    EXPECT_TRUE(gm.UseMoneyFor([&] { ++paidFor; }, 200)); // exactly the price
    EXPECT_EQ(gm.GetMoneyCurrent(), 0);
    EXPECT_EQ(paidFor, 1);
    EXPECT_EQ(Reopened()->GetInt("MoneyInGame", -1), 0);
    EXPECT_TRUE(gm.UseMoneyFor(nullptr, 0));
}

TEST_F(ProfileTest, CountUpShowsTheNewBalanceOverOneSecond) {
    engine::GameObject* hud = run->engine.scene().CreateObject("Coins");
    auto* counter = hud->AddComponent<ButtonMoney>();
    EXPECT_EQ(counter->textNumberMoney, "0");
    gm.AddMoneyTween(100);
    EXPECT_EQ(gm.GetMoneyCurrent(), 100);
    EXPECT_EQ(counter->textNumberMoney, "0");
    run->Frames(30);
    int halfway = gm.GetMoneyShown();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 100);
    // A counter enabled mid-count shows the value of the moment and follows it.
    auto* late = run->engine.scene().CreateObject("Shop coins")->AddComponent<ButtonMoney>();
    EXPECT_EQ(late->textNumberMoney, std::to_string(halfway));
    run->Frames(31);
    EXPECT_EQ(counter->textNumberMoney, "100");
    EXPECT_EQ(late->textNumberMoney, "100");
    // A disabled counter stops following.
    hud->SetActive(false);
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
    const Case cases[] = {
        {"two payments in quick succession", [](GameManager& g) { g.AddMoneyTween(70); }, 100 + 50 + 70},
        {"a spend during the count-up", [](GameManager& g) { g.UseMoneyFor(nullptr, 120); }, 100 + 50 - 120},
        {"nothing", [](GameManager&) {}, 150},
    };
    for (const Case& c : cases) {
        store.SetInt(ProfileKeys::MoneyInGame, 100);
        gm.AddMoneyTween(50);
        run->Frames(10);
        c.during(gm);
        run->Frames(70);
        EXPECT_EQ(gm.GetMoneyCurrent(), c.expected) << c.what;
        EXPECT_EQ(gm.GetMoneyShown(), c.expected) << c.what;
        EXPECT_EQ(Reopened()->GetInt("MoneyInGame", -1), c.expected) << c.what;
    }
}

TEST_F(ProfileTest, CountUpGoesOnWhileTheLevelIsFrozen) {
    gm.AddMoneyTween(500);
    run->Frames(5);
    gm.gameObject()->SetActive(false); // the revive panel freezes the level under the manager
    run->Frames(60);
    EXPECT_EQ(gm.GetMoneyShown(), 500);
    gm.gameObject()->SetActive(true);
}

TEST_F(ProfileTest, CountUpFollowsGameTime) {
    run->engine.time().timeScale = 0.0f; // paused
    gm.AddMoneyTween(100);
    run->Frames(120);
    EXPECT_EQ(gm.GetMoneyShown(), 0);
    EXPECT_EQ(gm.GetMoneyCurrent(), 100);
    run->engine.time().timeScale = 1.0f;
    run->Frames(60);
    EXPECT_EQ(gm.GetMoneyShown(), 100);
}

TEST_F(ProfileTest, LevelCoinCaches) {
    // Three kills, a checkpoint, two more kills, death and a revive at the checkpoint.
    gm.ResetMoneyCache();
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
        if (*c.date) store.SetString(ProfileKeys::KEY_DAILY_MISSIONS_DATE, c.date);
        else store.DeleteKey(ProfileKeys::KEY_DAILY_MISSIONS_DATE);
        EXPECT_EQ(gm.CanCreateNewDailyMission(), c.due) << "stamp " << c.stamp << " " << c.date << " today " << c.today;
        gm.SetCanCreateNewDailyMission();
        EXPECT_EQ(store.GetInt(ProfileKeys::KEY_DAILY_MISSIONS, 0), c.today);
        EXPECT_FALSE(gm.CanCreateNewDailyMission());
    }
}

TEST(ProfileRunTest, TheProfileSurvivesARestart) {
    TempDirectory data;
    {
        CoreRun first(data.path());
        first.gm().AddMoneyTween(1234);
        first.gm().SetMap(12);
        first.gm().UnlockGun(4);
    }
    CoreRun second(data.path());
    EXPECT_EQ(second.gm().GetMoneyCurrent(), 1234);
    EXPECT_EQ(second.gm().GetMoneyShown(), 1234);
    EXPECT_EQ(second.gm().Map(), 12);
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
        if (c.blocked) std::filesystem::create_directories(data.path() / "profile.db");
        engine::LogCapture log;
        CoreRun run(data.path());
        run.gm().SetMap(3);
        run.Frames(2);
        size_t lines = 0;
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
    RewardData coins{RewardType::Coin, 40, 1.0f, SizeOfIcon::Small};
    coins.Claim();
    coins.Claimx2();
    coins.ClaimGun();
    coins.ClaimSkin();
    EXPECT_EQ(gm.GetMoneyCurrent(), 120);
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
