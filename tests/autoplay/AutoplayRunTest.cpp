// Autoplay runs of the shipped game: the real first scene, shell and level flow on a fresh
// profile, with the bot at the screen, as `slowshot --headless --autoplay` plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/AutoplayCollection.h"
#include "autoplay/AutoplayPlayer.h"
#include "autoplay/AutoplayRewards.h"
#include "core/DailyMissions.h"
#include "autoplay/AutoplaySession.h"
#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "gameplay/player/PlayerController.h"
#include "support/TempDirectory.h"
#include "ui/panels/UIManager.h"

using namespace slowshot;

namespace {

/// One run on a profile of its own; the game's log is kept out of the test output.
struct AutoplayRunner {
    explicit AutoplayRunner(const AutoplaySettings& settings, uint64_t seed = 1)
        : engine(AutoplaySession::MakeConfig(profile.path(), seed)) {
        AutoplaySession::RegisterTypes(engine.types());
        session = std::make_unique<AutoplaySession>(engine);
        std::string error;
        began = session->Begin(settings, error);
        EXPECT_TRUE(began) << error;
        first = settings.firstLevel;
        last = settings.lastLevel;
    }
    /// Plays the levels in order until one is not won; the records.
    const std::vector<AutoplayLevelRecord>& Play() {
        for (int level = first; began && level <= last; ++level)
            if (!session->PlayLevel(level).won) break;
        return session->recorder().levels();
    }

    engine::LogCapture quiet;
    TempDirectory profile{"slowshot-autoplay-run"};
    engine::Engine engine;
    std::unique_ptr<AutoplaySession> session;
    bool began = false;
    int first = 1, last = 1;
};

TEST(AutoplayRun, ASeedGivesTheSameReportTwice) {
    AutoplaySettings s;
    s.firstLevel = 1;
    s.lastLevel = 3;
    s.bot.missRate = 0.3f; // the seeded draws take part: slips and a spread of reactions
    s.bot.reactionSpread = 0.05f;
    nlohmann::json reports[2];
    for (nlohmann::json& report : reports) {
        AutoplayRunner run(s, 77);
        const auto& levels = run.Play();
        ASSERT_EQ(levels.size(), 3u);
        for (const AutoplayLevelRecord& r : levels) EXPECT_TRUE(r.won) << r.level << ": " << r.reason;
        report = run.session->recorder().Report(/*withWallClock=*/false);
    }
    EXPECT_EQ(reports[0].dump(1), reports[1].dump(1));
    EXPECT_FALSE(reports[0]["levels"][0].contains("wallMs"));
    EXPECT_TRUE(reports[0]["totals"]["allWon"].get<bool>());
}

// Levels 1 to 10 from a fresh profile with the plain exits: every level won without a death,
// and every coin the profile gains is a kill's 10, paid through the level flow (the checkpoint
// caches, then the win panel's count-up).
TEST(AutoplayRun, TheBotWinsLevelsOneToTenAndEveryCoinIsAKill) {
    AutoplaySettings s;
    s.firstLevel = 1;
    s.lastLevel = 10;
    s.maxDeathsPerLevel = 0;
    AutoplayRunner run(s);
    const int startCoins = GameManager::Instance()->GetMoneyCurrent();
    const auto& levels = run.Play();
    ASSERT_EQ(levels.size(), 10u);
    int coins = 0, kills = 0;
    for (const AutoplayLevelRecord& r : levels) {
        SCOPED_TRACE(r.level);
        EXPECT_TRUE(r.won) << r.reason;
        EXPECT_EQ(r.deaths, 0);
        EXPECT_GT(r.kills, 0) << "every level has soldiers";
        EXPECT_EQ(r.coins, GameManager::MONEY_KILL_ONE_ENEMY * r.kills);
        EXPECT_EQ(r.appeared.count("Enemy"), 1u);
        coins += r.coins;
        kills += r.kills;
    }
    EXPECT_EQ(GameManager::Instance()->GetMoneyCurrent(), startCoins + coins);
    EXPECT_EQ(coins, GameManager::MONEY_KILL_ONE_ENEMY * kills);
    EXPECT_EQ(GameManager::Instance()->Map(), 11);
}

// The beginner (docs/autoplay.md) is to win the first band, levels 1 to 10, within the 20 deaths
// the difficulty table allows, on every seed. Seed 10 is the one of the table's 20 that lost
// level 10 (21 deaths) when its crowds of three were swept past the soldiers faster than a
// beginner's reaction; seed 1 died 16 times there.
TEST(AutoplayRun, TheBeginnerWinsLevelsOneToTenWithinTheTablesDeaths) {
    const AutoplayPlayer* beginner = FindAutoplayPlayer("beginner");
    ASSERT_NE(beginner, nullptr);
    for (uint64_t seed : {10u, 1u}) {
        SCOPED_TRACE(seed);
        AutoplaySettings s;
        s.firstLevel = 1;
        s.lastLevel = 10;
        s.maxDeathsPerLevel = 20;
        beginner->ApplyTo(s.bot);
        AutoplayRunner run(s, seed);
        const auto& levels = run.Play();
        ASSERT_EQ(levels.size(), 10u) << "a level before the tenth was lost";
        for (const AutoplayLevelRecord& r : levels) {
            SCOPED_TRACE(r.level);
            EXPECT_TRUE(r.won) << r.reason;
            EXPECT_LE(r.deaths, 20);
        }
    }
}

// From a fresh profile, with the offers taken and a visit to the collection at every menu:
// levels 1 to 11 won; the free coins taken once (a day has not passed); at the menus the bot
// equips, through the browser, guns it won in the levels before and other outfits, and each
// next level is played with the gun and the outfit it left selected, as the player's rig and
// skeleton show; the profile on disk ends with the last of them.
TEST(AutoplayRun, TheBotEquipsWhatItWonInTheBrowserAndPlaysTheNextLevelWithIt) {
    AutoplaySettings s;
    s.firstLevel = 1;
    s.lastLevel = 11;
    s.bot.takeFreeOffers = true;
    s.bot.collection = true;
    {
        int lastGun = -1, lastOutfit = -1;
        AutoplayRunner run(s);
        const auto& levels = run.Play();
        ASSERT_EQ(levels.size(), 11u);
        std::vector<int> won{1}; // the starting pistol
        int freeCoins = 0, wonGunsEquipped = 0, outfitsChanged = 0;
        for (const AutoplayLevelRecord& r : levels) {
            SCOPED_TRACE(r.level);
            EXPECT_TRUE(r.won) << r.reason;
            freeCoins += r.freeCoins;
            EXPECT_EQ(r.playedGun, r.gunAfter) << "the level is played with the gun selected before it";
            EXPECT_EQ(r.playedOutfit, r.outfitAfter) << "and in the outfit selected before it";
            if (r.level > 1) EXPECT_EQ(r.browserShown, 1) << "one visit to the browser at each menu";
            if (r.gunAfter != r.gunBefore) {
                EXPECT_NE(std::find(won.begin(), won.end(), r.gunAfter), won.end()) << "a gun the bot won";
                wonGunsEquipped += r.gunAfter != 1;
            }
            outfitsChanged += r.outfitAfter != r.outfitBefore && r.browserShown > 0;
            won.insert(won.end(), r.guns.begin(), r.guns.end());
            lastGun = r.gunAfter;
            lastOutfit = r.outfitAfter;
        }
        EXPECT_EQ(freeCoins, GameManager::NUMBER_COIN_FREE_DAILY());
        EXPECT_EQ(levels[1].freeCoins, GameManager::NUMBER_COIN_FREE_DAILY()) << "at the first menu";
        EXPECT_GE(wonGunsEquipped, 2) << "the guns won in levels 4 and 7, each equipped in its turn";
        EXPECT_GE(outfitsChanged, 9);
        AutoplayCollection* visit = run.session->bot()->gameObject()->GetComponent<AutoplayCollection>();
        ASSERT_NE(visit, nullptr);
        EXPECT_EQ(visit->freeCoinTaps, 1);
        EXPECT_EQ(visit->browserVisits, 10);
        const nlohmann::json report = run.session->recorder().Report(false);
        EXPECT_EQ(report["levels"][5]["played"]["gun"], levels[5].playedGun);
        EXPECT_EQ(report["levels"][1]["menu"]["freeCoins"], 100);
        // What the next start reads (a second connection to the profile the run saves).
        auto disk = engine::SettingsStore::Open(run.profile.path() / "profile.db");
        EXPECT_EQ(disk->GetInt("KEY_ID_CURRENT_GUN_SELECTED", -1), lastGun);
        EXPECT_EQ(disk->GetInt("KEY_ID_CURRENT_OUTFITS_SELECTED", -1), lastOutfit);
    }
}

// From a fresh profile, with the menu's rewards taken at every menu: levels 1 to 10 won, the
// wheel spun for free once (its 12 hours do not pass), every completed mission claimed (none
// waits at the end), and the coins on disk are the report's sum, every one of them a reward.
TEST(AutoplayRun, TheBotSpinsTheWheelAndClaimsItsMissionsAndTheCoinsAddUp) {
    AutoplaySettings s;
    s.firstLevel = 1;
    s.lastLevel = 10;
    s.bot.rewards = true;
    AutoplayRunner run(s);
    const auto& levels = run.Play();
    ASSERT_EQ(levels.size(), 10u);
    int coins = 0, spins = 0, claims = 0, missionCoins = 0;
    for (const AutoplayLevelRecord& r : levels) {
        SCOPED_TRACE(r.level);
        EXPECT_TRUE(r.won) << r.reason;
        coins += r.coins;
        spins += r.wheelSpins;
        claims += r.missionsClaimed;
        missionCoins += r.missionCoins;
    }
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(levels[1].wheelSpins, 1) << "at the first menu";
    EXPECT_GE(claims, 1);
    EXPECT_GT(missionCoins, 0);
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_FALSE(DailyMissions(*gm, run.engine.settings(), run.engine.random()).AnyClaimable()) << "a claim left waiting";
    const nlohmann::json report = run.session->recorder().Report(false);
    EXPECT_EQ(report["levels"][1]["menu"]["wheelSpins"], 1);
    auto disk = engine::SettingsStore::Open(run.profile.path() / "profile.db");
    EXPECT_EQ(disk->GetInt("MoneyInGame", -1), coins) << "the coins on disk are the report's sum";
    EXPECT_EQ(disk->GetInt("RewardMoney", -1), coins) << "every coin of the run was a reward";
}

// A bot that never fires is shot in level 1; the level fails (the revive panel, the game
// manager frozen behind it) one second of game time after the death, in the death's slow motion.
TEST(AutoplayRun, ABotThatNeverShootsDiesInLevelOneAndTheLevelFailsASecondLater) {
    AutoplaySettings s;
    s.firstLevel = s.lastLevel = 1;
    s.bot.neverShoot = true;
    AutoplayRunner run(s);
    ASSERT_TRUE(run.began);
    GameManager* gm = GameManager::Instance();
    auto dead = [&] { auto* p = slowshot::PlayerController::Of(gm); return p && p->isDie; };
    const int limit = 60 * 60;
    int frames = 0;
    while (!dead() && frames++ < limit) run.session->run().Step();
    ASSERT_TRUE(dead()) << "nobody shot the player";
    EXPECT_EQ(gm->Map(), 1);
    const double diedAt = run.engine.time().time;
    EXPECT_TRUE(gm->gameObject()->activeSelf());
    while (gm->gameObject()->activeSelf() && frames++ < limit) run.session->run().Step();
    ASSERT_FALSE(gm->gameObject()->activeSelf()) << "the level never failed";
    EXPECT_NEAR(run.engine.time().time - diedAt, 1.0, 1.0 / 60.0);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->revivePanel && ui->revivePanel->activeInHierarchy());
    EXPECT_EQ(run.session->bot()->presses(), 0);
}

TEST(AutoplayRun, TakesTheFreeOfferOfTheGunShopOnlyWhenAsked) {
    // Level 4 ends with the gun shop; its free offer (a video) is a gun.
    for (bool take : {false, true}) {
        SCOPED_TRACE(take ? "taking the free offer" : "plain exit");
        AutoplaySettings s;
        s.firstLevel = s.lastLevel = 4;
        s.bot.takeFreeOffers = take;
        AutoplayRunner run(s);
        const auto& levels = run.Play();
        ASSERT_EQ(levels.size(), 1u);
        const AutoplayLevelRecord& r = levels[0];
        EXPECT_TRUE(r.won) << r.reason;
        EXPECT_EQ(r.guns.size(), take ? 1u : 0u);
        if (take && !r.guns.empty()) {
            GameManager* gm = GameManager::Instance();
            EXPECT_TRUE(gm->CheckUnlockGun(r.guns[0]));
            EXPECT_EQ(gm->GetIDCurrentGun(), r.guns[0]) << "a gun taken is the gun held";
        }
        // Nothing was bought: the coins are the kills' and nothing else.
        EXPECT_EQ(r.coins, GameManager::MONEY_KILL_ONE_ENEMY * r.kills);
        EXPECT_EQ(run.session->bot()->shell()->freeChoices, take ? 1 : 0);
    }
}

// Level 1's first gunman comes with the tutorial stop: time stands still with the hint up until
// a touch. The bot touches the screen once for it, and the level is won all the same.
TEST(AutoplayRun, LevelOnesTutorialStopIsTappedThroughOnce) {
    AutoplaySettings s;
    s.firstLevel = s.lastLevel = 1;
    AutoplayRunner run(s);
    const auto& levels = run.Play();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_TRUE(levels[0].won) << levels[0].reason;
    EXPECT_EQ(levels[0].deaths, 0);
    EXPECT_EQ(run.session->bot()->tutorialTaps(), 1);
}

// Level 14 puts a hostage below two gunmen, and its sight rests on the hostage between them:
// the bot that holds fire over a hostage wins it; told to shoot hostages, it shoots that one,
// which loses the level every time, and the level is recorded as not won.
TEST(AutoplayRun, ShootingTheHostageLosesTheHostageLevel) {
    constexpr int kHostageLevel = 14;
    struct Case {
        bool shootHostages;
        bool won;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.shootHostages ? "shooting hostages" : "holding fire over hostages");
        AutoplaySettings s;
        s.firstLevel = s.lastLevel = kHostageLevel;
        s.bot.shootHostages = c.shootHostages;
        s.maxDeathsPerLevel = 2;
        AutoplayRunner run(s);
        const auto& levels = run.Play();
        ASSERT_EQ(levels.size(), 1u);
        const AutoplayLevelRecord& r = levels[0];
        EXPECT_EQ(r.level, kHostageLevel);
        EXPECT_EQ(r.won, c.won) << r.reason;
        EXPECT_EQ(r.won, r.reason.empty()) << r.reason;
        ASSERT_TRUE(r.appeared.count("Hostage")) << "level 14 holds no hostage";
        if (c.won) {
            EXPECT_EQ(r.losses, r.deaths) << "a level won without shooting hostages is lost only by deaths";
        } else {
            // Each loss opens the revive panel, answered by Restart, until the run gives up;
            // the losses that are not the player's deaths are the hostage's.
            EXPECT_GT(r.losses, r.deaths);
            EXPECT_GT(r.losses, s.maxDeathsPerLevel);
            GameManager* gm = GameManager::Instance();
            ASSERT_TRUE(gm);
            EXPECT_EQ(gm->Map(), kHostageLevel) << "a lost level does not advance the counter";
        }
    }
}

} // namespace
