// The panels that close the levels, played through whole autoplay runs: the real first scene,
// shell, panels, SQLite profile and local analytics on a fresh profile, with the bot answering
// every panel by taps as `slowshot --headless --autoplay` does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/AutoplaySession.h"
#include "core/ConfigTables.h"
#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"
#include "support/TempDirectory.h"
#include "ui/panels/WinPanel.h"

using namespace slowshot;

namespace {

/// One autoplay run on a profile of its own; the engine can be ended to read what it stored.
struct PanelRun {
    PanelRun() {
        engine = std::make_unique<engine::Engine>(AutoplaySession::MakeConfig(profile.path(), 1));
        AutoplaySession::RegisterTypes(engine->types());
        session = std::make_unique<AutoplaySession>(*engine);
    }
    bool Begin(const AutoplaySettings& settings) {
        std::string error;
        bool began = session->Begin(settings, error);
        EXPECT_TRUE(began) << error;
        return began;
    }
    /// The number of levels the game ships: level templates from 1 up to the first missing one.
    int ShippedLevels() const {
        int n = 0;
        while (engine->resources().Exists("Map/Map " + std::to_string(n + 1), engine::ResourceKind::Template)) ++n;
        return n;
    }
    /// Ends the engine (it saves the profile once more, as quitting the game does).
    void End() {
        session.reset();
        engine.reset();
    }
    /// What a later start of the game reads from the profile.
    std::unique_ptr<engine::SettingsStore> Stored() const {
        return engine::SettingsStore::Open(profile.path() / "profile.db");
    }
    /// The level events ("Lv_...") the analytics service wrote, oldest first, as
    /// "name CurentLevel".
    std::vector<std::string> LevelEvents() const {
        const std::filesystem::path dir = profile.path() / "analytics";
        std::vector<std::filesystem::path> files;
        for (int i = 9; i >= 1; --i) // rotated files first, the oldest with the highest number
            if (auto f = dir / ("events.jsonl." + std::to_string(i)); std::filesystem::exists(f)) files.push_back(f);
        files.push_back(dir / "events.jsonl");
        std::vector<std::string> out;
        for (const auto& f : files) {
            std::ifstream in(f);
            for (std::string line; std::getline(in, line);) {
                nlohmann::json e = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
                if (!e.is_object() || !e.contains("name")) continue;
                std::string name = e["name"].get<std::string>();
                if (name.rfind("Lv_", 0) != 0) continue;
                std::string level = e["params"].value("CurentLevel", std::string("-"));
                out.push_back(name + " " + level);
            }
        }
        return out;
    }

    engine::LogCapture quiet;
    TempDirectory profile{"slowshot-autoplay-panels"};
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<AutoplaySession> session;
};

/// What the profile owns, as the game answers it.
struct Owned {
    std::set<int> guns, outfits;
    std::set<std::pair<int, int>> skins;

    static Owned Of(const GameManager& gm) {
        Owned o;
        for (const DataGuns& gun : gm.dataGuns) {
            if (gm.CheckUnlockGun(gun.idGun)) o.guns.insert(gun.idGun);
            for (int skin = 1; skin <= gun.numberSkin; ++skin)
                if (gm.CheckUnlockSkinGun(gun.idGun, skin)) o.skins.emplace(gun.idGun, skin);
        }
        for (size_t id = 0; id < gm.dataOutfits.size(); ++id)
            if (gm.CheckUnlockOutfit(int(id))) o.outfits.insert(int(id));
        return o;
    }
};

template <class T> std::string Show(const std::set<T>& s) {
    std::string out;
    for (const T& v : s) {
        if constexpr (std::is_same_v<T, int>) out += std::to_string(v) + " ";
        else out += std::to_string(v.first) + "/" + std::to_string(v.second) + " ";
    }
    return out.empty() ? "(none)" : out;
}

int Shown(const AutoplayLevelRecord& r, const char* panel) {
    auto it = r.panels.find(panel);
    return it == r.panels.end() ? 0 : it->second;
}

/// The kinds of level object a level's checkpoint segments hold, read from the files
/// themselves by the component that makes each kind (as the report names them).
std::set<std::string> KindsInLevelFiles(const std::filesystem::path& resources, int level) {
    static const std::map<std::string, std::string> kKindOfComponent = {
        {"BossController", "Boss"},  {"EnemyController", "Enemy"},  {"BalloonEnemy", "Balloon"},
        {"NTN", "Barrel"},           {"Mine", "Mine"},              {"LaserExplosion", "LaserMine"},
        {"ArrawTrigger", "ArrowTrap"}, {"GunItem", "GunPickup"},    {"HeavyBreak", "Chandelier"},
        {"Hostage", "Hostage"},      {"LaserController", "Laser"},  {"DrumTrigger", "Drum"}};
    std::set<std::string> kinds;
    const std::filesystem::path dir = resources / "Checkpoint" / ("Map " + std::to_string(level));
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::ifstream in(entry.path());
        nlohmann::json segment = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
        auto walk = [&](auto&& self, const nlohmann::json& node) -> void {
            if (!node.is_object()) return;
            for (const auto& c : node.value("components", nlohmann::json::array()))
                if (auto it = kKindOfComponent.find(c.value("type", std::string())); it != kKindOfComponent.end())
                    kinds.insert(it->second);
            for (const auto& child : node.value("children", nlohmann::json::array())) self(self, child);
        };
        if (segment.is_object()) walk(walk, segment.value("root", nlohmann::json::object()));
    }
    return kinds;
}

TEST(AutoplayPanels, SixLevelsWithARevivedAndARestartedDeathPayTheirCoinsOutfitAndEvents) {
    AutoplaySettings s;
    s.firstLevel = 1;
    s.lastLevel = 6;
    s.bot.deaths = {{3, /*revive=*/true}, {4, /*revive=*/false}};
    PanelRun run;
    ASSERT_TRUE(run.Begin(s));
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_FALSE(gm->dataGuns.empty()) << "the manager reads its tables and the fresh profile's items as it is made";
    const Owned fresh = Owned::Of(*gm);
    const std::vector<int> outfitList = ConfigTables::LoadCSVDataNewOutfitWin(run.engine->resources());
    ASSERT_FALSE(outfitList.empty()) << "the win panel's outfit list is empty";
    const int firstOutfit = outfitList.front();
    const int barWins = GameManager::PROCESS_IF_WIN_MAP();
    ASSERT_EQ(barWins, 5) << "the shipped remote values fill the outfit bar every fifth win";

    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const AutoplayLevelRecord& r = run.session->PlayLevel(level);
        ASSERT_TRUE(r.won) << r.reason;
        // The outfit bar hands out the first outfit of its list at the fifth win, not before.
        EXPECT_EQ(gm->CheckViewOutfit(firstOutfit), level >= barWins);
        EXPECT_EQ(Shown(r, AutoplayRecorder::kNewOutfit), level == barWins ? 1 : 0);
    }

    const auto& levels = run.session->recorder().levels();
    ASSERT_EQ(levels.size(), 6u);
    int coins = 0;
    for (const AutoplayLevelRecord& r : levels) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        coins += r.coins;
        const bool plannedDeath = r.level == 3 || r.level == 4;
        EXPECT_EQ(r.deaths, plannedDeath ? 1 : 0);
        EXPECT_EQ(Shown(r, AutoplayRecorder::kRevive), plannedDeath ? 1 : 0);
        EXPECT_EQ(Shown(r, AutoplayRecorder::kWin), 1);
        // Offers left by their exits, the new outfit declined: nothing changes hands.
        EXPECT_TRUE(r.guns.empty() && r.gunSkins.empty() && r.outfits.empty());
        // Kills pay 10 coins each; a death loses the coins of its unfinished stretch, whose
        // soldiers come back and are killed again.
        if (plannedDeath) {
            EXPECT_GT(r.coins, 0);
            EXPECT_LE(r.coins, GameManager::MONEY_KILL_ONE_ENEMY * r.kills);
        } else {
            EXPECT_EQ(r.coins, GameManager::MONEY_KILL_ONE_ENEMY * r.kills);
        }
    }
    std::optional<MapOffer> offer4 = gm->OfferOfLevel(4);
    ASSERT_TRUE(offer4.has_value());
    EXPECT_EQ(Shown(levels[3], AutoplayRecorder::OfferPanelName(*offer4)), 1);
    EXPECT_EQ(run.session->bot()->shell()->revives, 1);
    EXPECT_EQ(run.session->bot()->shell()->freeChoices, 0);
    EXPECT_EQ(Owned::Of(*gm).guns, fresh.guns);
    EXPECT_EQ(Owned::Of(*gm).outfits, fresh.outfits) << "the new outfit was declined, not taken";

    run.End();
    std::unique_ptr<engine::SettingsStore> stored = run.Stored();
    EXPECT_EQ(stored->GetInt(ProfileKeys::MoneyInGame, -1), coins) << "the profile's coins against the report's";
    EXPECT_EQ(stored->GetInt(ProfileKeys::MapInGame, -1), 7);
    // One win past the full bar.
    EXPECT_NEAR(stored->GetFloat(WinPanel::KEY_PROCESS_WINNING_MAP, -1.0f), 1.0f / float(barWins), 1e-5f);

    std::vector<std::string> expected;
    for (int level = 1; level <= 6; ++level) {
        const std::string tracked = "00" + std::to_string(level);
        // A fresh profile plays level 1 at once; the later ones start from the menu's play.
        if (level > 1) expected.insert(expected.end(), {"Lv_" + std::to_string(level) + "_Start -", "Lv_Start " + tracked});
        if (level == 3) expected.insert(expected.end(), {"Lv_Fail " + tracked, "Lv_Revive " + tracked});
        if (level == 4) expected.insert(expected.end(), {"Lv_Fail " + tracked, "Lv_Reset " + tracked});
        expected.push_back("Lv_Win " + tracked);
    }
    EXPECT_EQ(run.LevelEvents(), expected);
}

TEST(AutoplayPanels, EveryShippedLevelWonWithItsOffersTakenOwnsWhatTheReportGranted) {
    PanelRun run;
    int last = run.ShippedLevels();
    ASSERT_GE(last, 1) << "no level templates under resources/Map";
#ifdef SLOWSHOT_SANITIZED_BUILD
    // Under the sanitizers a hundred levels take a quarter of an hour: the first fifty (both
    // bosses, every offer kind, every hazard) here, all of them in the release preset's run.
    last = std::min(last, 50);
#endif
    const std::filesystem::path resources = run.engine->resources().root();
    AutoplaySettings s;
    s.firstLevel = 1;
    s.lastLevel = last;
    s.bot.takeFreeOffers = true;
    ASSERT_TRUE(run.Begin(s));
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_FALSE(gm->dataGuns.empty()) << "the manager reads its tables and the fresh profile's items as it is made";
    const Owned fresh = Owned::Of(*gm);
    const int barWins = GameManager::PROCESS_IF_WIN_MAP();
    const int firstLuckyGun = gm->GetFirstLevelActiveLuckyGun();

    for (int level = 1; level <= last; ++level)
        if (!run.session->PlayLevel(level).won) break;
    const auto& levels = run.session->recorder().levels();
    ASSERT_EQ(int(levels.size()), last) << "level " << levels.back().level << ": " << levels.back().reason;

    Owned expected = fresh;
    std::set<int> granted;
    for (const AutoplayLevelRecord& r : levels) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        EXPECT_TRUE(r.won) << r.reason;
        EXPECT_EQ(Shown(r, AutoplayRecorder::kWin), 1);
        // The offer panel the tables put after the level, and no other.
        std::optional<MapOffer> offer = gm->OfferOfLevel(r.level);
        for (MapOffer o : {MapOffer::GunShop, MapOffer::LuckyGun, MapOffer::LuckyOutfit, MapOffer::SpinSkinGun})
            EXPECT_EQ(Shown(r, AutoplayRecorder::OfferPanelName(o)), offer == o ? 1 : 0)
                << AutoplayRecorder::OfferPanelName(o);
        // Every fifth win offers an outfit not shown before, as long as one is left: by the last
        // of a hundred levels the offers and the bar may have shown them all.
        if (r.level % barWins != 0) EXPECT_EQ(Shown(r, AutoplayRecorder::kNewOutfit), 0);
        else if (Shown(r, AutoplayRecorder::kNewOutfit) != 1)
            EXPECT_FALSE(gm->GetRandomOutfitNotYetViewed()) << "a full bar with an outfit left unseen showed none";
        if (r.level == firstLuckyGun && !fresh.guns.count(GameManager::ID_GUN_UNLOCK_FIRST_TIME_LUCKY_GUN_OPEN)) {
            EXPECT_EQ(r.guns, std::vector<int>{GameManager::ID_GUN_UNLOCK_FIRST_TIME_LUCKY_GUN_OPEN})
                << "the free chest of the first lucky gun draw";
        }
        // What the level held: soldiers everywhere, and every kind of object its files place
        // (the boss, the hazards, hostages), no more.
        EXPECT_GE(r.appeared.count("Enemy") ? r.appeared.at("Enemy") : 0, 1);
        std::set<std::string> seen;
        for (const auto& [kind, count] : r.appeared) seen.insert(kind);
        EXPECT_EQ(seen, KindsInLevelFiles(resources, r.level));
        // The boss's fight is told where there is a boss: the bot's shots brought him down.
        EXPECT_EQ(r.hadBoss, seen.count("Boss") == 1);
        if (r.hadBoss) {
            EXPECT_GT(r.bossShots, 0);
            EXPECT_GT(r.bossSeconds, 0.0);
        }
        for (int gun : r.guns) {
            EXPECT_TRUE(expected.guns.insert(gun).second) << "gun " << gun << " granted twice";
            expected.skins.emplace(gun, 1); // a gun comes with its first skin
        }
        for (const auto& skin : r.gunSkins)
            EXPECT_TRUE(expected.skins.insert(skin).second) << "skin " << skin.first << "/" << skin.second << " twice";
        for (int outfit : r.outfits) EXPECT_TRUE(expected.outfits.insert(outfit).second) << "outfit " << outfit << " twice";
    }
    // The outfit bar's get form was taken: its first outfit is owned from the fifth win on.
    if (last >= barWins) {
        const std::vector<int> list = ConfigTables::LoadCSVDataNewOutfitWin(run.engine->resources());
        ASSERT_FALSE(list.empty());
        const auto& outfits = levels[size_t(barWins - 1)].outfits;
        EXPECT_NE(std::find(outfits.begin(), outfits.end(), list.front()), outfits.end());
    }
    const Owned now = Owned::Of(*gm);
    EXPECT_EQ(now.guns, expected.guns) << "owned " << Show(now.guns) << "; fresh + granted " << Show(expected.guns);
    EXPECT_EQ(now.skins, expected.skins) << "owned " << Show(now.skins) << "; fresh + granted " << Show(expected.skins);
    EXPECT_EQ(now.outfits, expected.outfits)
        << "owned " << Show(now.outfits) << "; fresh + granted " << Show(expected.outfits);
    EXPECT_GT(run.session->bot()->shell()->freeChoices, 0);
    const nlohmann::json report = run.session->recorder().Report(false);
    EXPECT_TRUE(report["totals"]["allWon"].get<bool>());
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(report["levels"][i].contains("boss"), levels[i].hadBoss) << "level " << levels[i].level;
}

} // namespace
