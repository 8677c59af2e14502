// The player's profile survives the game being killed at any moment: what the player owns and
// the counters it keeps never go backwards.
//
// The built executable plays levels with the autoplay bot in a profile folder of the test's,
// taking every free offer, spinning the prize wheel and claiming its missions at the menus, and
// dying in some levels to revive or restart, and is killed
// (SIGKILL) at a random moment. After each kill the profile must open as it is (never moved
// aside), pass SQLite's integrity check, and hold at least what it held after the kill before:
// every gun and gun skin, every outfit owned or shown, the level counter, coins + coins spent
// (coins go down only by a purchase, which adds its price to the total spent; a prize the wheel
// has won and not yet paid counts with them), the free spin's stamp, spins and the
// fifteen mission counters. What the run reported before it was killed is on the disk too:
// a level it printed as won is behind the level counter, and the coins it printed for its
// levels are in coins + spent. The next run continues from the level the profile holds; a
// profile past the last shipped level starts over with a fresh one.
//
// In the test suite it is cheap (a few kills). SLOWSHOT_DURABILITY_SECONDS=N makes it run for
// N seconds of kills (scripts/durability-soak); SLOWSHOT_DURABILITY_KILL_WINDOW=S sets the
// longest wait before a kill (default 2.5 s).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ExecutableSupport.h"
#include "core/GameData.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/StoreTestSupport.h"
#include "foundation/ProfileKeys.h"
#include "support/TempDirectory.h"

using namespace slowshot;
using namespace slowshot::testing;
namespace fs = std::filesystem;

namespace {

std::set<int> IdList(const std::string& list) {
    std::set<int> ids;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) ids.insert(std::atoi(item.c_str()));
    return ids;
}

/// What the player owns and the counters the profile keeps, read from the file.
struct Owned {
    std::map<int, std::set<int>> gunSkins; // gun -> skins
    std::set<int> outfits, outfitsShown;
    int level = 1, coins = 0, spent = 0, spins = 0;
    int pendingPrize = 0;    ///< coins the prize wheel won and its popup has not paid yet
    bool freeSpinTaken = false;
    std::map<std::string, int> counters;

    static Owned Read(engine::SettingsStore& s) {
        Owned o;
        for (int gun = 0; gun < 200; ++gun)
            if (s.HasKey(std::to_string(gun))) o.gunSkins[gun] = IdList(s.GetString(std::to_string(gun)));
        o.outfits = IdList(s.GetString(ProfileKeys::KEY_LIST_ID_OUTFITS_UNLOCK));
        o.outfitsShown = IdList(s.GetString(ProfileKeys::KEY_LIST_ID_OUTFITS_VIEW));
        o.level = s.GetInt(ProfileKeys::MapInGame, 1);
        o.coins = s.GetInt(ProfileKeys::MoneyInGame, 0);
        o.spent = s.GetInt(ProfileKeys::MoneySpentInGame, 0);
        o.spins = s.GetInt(ProfileKeys::SpinInGame, 0);
        o.pendingPrize = s.GetInt(ProfileKeys::SpinPendingCoins, 0);
        o.freeSpinTaken = s.HasKey(ProfileKeys::LASTTIMESPINFREE);
        for (const char* name : engine::EnumNames<TypeOfMission>::names) o.counters[name] = s.GetInt(name, 0);
        return o;
    }

    /// What went backwards from `before` to this; empty when nothing did.
    std::vector<std::string> LostSince(const Owned& before) const {
        std::vector<std::string> lost;
        for (const auto& [gun, skins] : before.gunSkins) {
            auto now = gunSkins.find(gun);
            if (now == gunSkins.end()) {
                lost.push_back("gun " + std::to_string(gun));
                continue;
            }
            for (int skin : skins)
                if (!now->second.count(skin)) lost.push_back("skin " + std::to_string(skin) + " of gun " + std::to_string(gun));
        }
        for (int o : before.outfits)
            if (!outfits.count(o)) lost.push_back("outfit " + std::to_string(o));
        for (int o : before.outfitsShown)
            if (!outfitsShown.count(o)) lost.push_back("outfit " + std::to_string(o) + " shown");
        auto less = [&](const char* what, long long now, long long was) {
            if (now < was) lost.push_back(std::string(what) + " " + std::to_string(was) + " -> " + std::to_string(now));
        };
        less("level counter", level, before.level);
        // A prize the wheel won is stored before it turns and paid when its popup closes: a kill
        // in between keeps it pending, never loses it.
        less("coins + spent + the wheel's pending prize", (long long)coins + spent + pendingPrize,
             (long long)before.coins + before.spent + before.pendingPrize);
        if (before.freeSpinTaken && !freeSpinTaken) lost.push_back("the free spin's stamp (a free spin taken twice)");
        less("spins", spins, before.spins);
        for (const auto& [name, was] : before.counters) less(name.c_str(), counters.at(name), was);
        if (coins < 0) lost.push_back("a negative balance " + std::to_string(coins));
        return lost;
    }
};

/// What a run printed before it ended: the levels it won and the coins it said they paid.
struct Reported {
    int lastWon = 0;
    long long coins = 0;
};

Reported ReadReported(const fs::path& log) {
    Reported r;
    std::ifstream in(log);
    std::string line;
    // "level 4 won: 0 deaths, 5 kills, 1 headshots, 5 shots, +50 coins, ..."; a line cut short
    // by the kill has no newline and is not read as a whole one.
    while (std::getline(in, line)) {
        if (in.eof()) break;
        int level = 0, coins = 0;
        const size_t plus = line.find(" coins, ");
        if (std::sscanf(line.c_str(), "level %d won:", &level) != 1 || plus == std::string::npos) continue;
        const size_t sign = line.rfind(", ", plus);
        if (sign == std::string::npos || std::sscanf(line.c_str() + sign + 2, "%d", &coins) != 1) continue;
        r.lastWon = std::max(r.lastWon, level);
        r.coins += coins;
    }
    return r;
}

double EnvSeconds(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atof(v) : fallback;
}

/// Levels the resources hold: Map/Map 1 up to the first missing one.
int ShippedLevels() {
    int n = 0;
    while (fs::exists(fs::path(SLOWSHOT_RESOURCE_DIR) / "Map" / ("Map " + std::to_string(n + 1) + ".json"))) ++n;
    return n;
}

TEST(GameDurability, WhatThePlayerOwnsSurvivesKillNineAtRandomMoments) {
    const double soakSeconds = EnvSeconds("SLOWSHOT_DURABILITY_SECONDS", 0.0);
    const double killWindow = EnvSeconds("SLOWSHOT_DURABILITY_KILL_WINDOW", 2.5);
    const int cheapKills = 3;
    const int lastLevel = ShippedLevels();
    ASSERT_GT(lastLevel, 0);

    TempDirectory work{"slowshot-durability"};
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::uniform_real_distribution<double> killAfter(0.0, killWindow);

    int profiles = 0, kills = 0, rounds = 0, finishedByThemselves = 0, levelsGained = 0;
    std::vector<std::string> findings;
    fs::path profile;
    Owned before;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    auto newProfile = [&] {
        profile = work.path() / ("profile-" + std::to_string(++profiles));
        before = Owned{};
    };
    newProfile();

    while (soakSeconds > 0 ? elapsed() < soakSeconds : kills < cheapKills) {
        ++rounds;
        // The next run plays on from the level the profile holds.
        if (before.level > lastLevel) newProfile();
        const int first = before.level;
        const int last = std::min(lastLevel, first + std::uniform_int_distribution<int>(2, 9)(rng));
        std::vector<std::string> args{"--headless", "--autoplay", "--take-offers", "--rewards", "--levels",
                                      std::to_string(first) + "-" + std::to_string(last), "--profile", profile.string(),
                                      "--seed", std::to_string(rng() % 100000)};
        for (int level = first; level <= last; ++level)
            if (rng() % 3 == 0) {
                args.push_back("--die-in");
                args.push_back(std::to_string(level) + (rng() % 2 ? ":revive" : ":restart"));
            }
        const fs::path log = work.path() / "run.log";
        const pid_t child = Spawn(args, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, log);
        ASSERT_GT(child, 0);

        // Killed at a random moment, unless it finished its levels first.
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::duration<double>(killAfter(rng));
        int status = 0;
        pid_t done = 0;
        while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < killAt)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (done == 0) {
            ASSERT_EQ(::kill(child, SIGKILL), 0);
            ASSERT_EQ(::waitpid(child, &status, 0), child);
        }
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (killed) {
            ++kills;
        } else {
            ++finishedByThemselves;
            // A run that ends by itself wins its levels: anything else (a lost level, a
            // sanitizer's report) is a finding, with its output.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::ifstream in(log);
                std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                findings.push_back("round " + std::to_string(rounds) + " (" + args[5] + ") ended with status " +
                                   std::to_string(status) + ":\n" + text.substr(text.size() > 3000 ? text.size() - 3000 : 0));
            }
        }

        const fs::path file = profile / "profile.db";
        if (!fs::exists(file)) continue; // killed before the game made its profile
        const std::string integrity = IntegrityCheck(file);
        if (integrity != "ok") findings.push_back("round " + std::to_string(rounds) + ": integrity check: " + integrity);
        auto store = engine::SettingsStore::Open(file);
        if (!store->movedAsideFile().empty() || store->IsMemoryOnly()) {
            findings.push_back("round " + std::to_string(rounds) + ": the profile did not open as it was");
            newProfile();
            continue;
        }
        const Owned now = Owned::Read(*store);
        store.reset();
        const std::string round = "round " + std::to_string(rounds) + " (" + args[5] + (killed ? ", killed" : "") + ")";
        for (const std::string& what : now.LostSince(before)) findings.push_back(round + ": lost " + what);
        const Reported said = ReadReported(log);
        if (said.lastWon > 0 && now.level <= said.lastWon)
            findings.push_back(round + ": level " + std::to_string(said.lastWon) + " was reported won but the counter is " +
                               std::to_string(now.level));
        const long long gained = (long long)now.coins + now.spent - ((long long)before.coins + before.spent);
        if (gained < said.coins)
            findings.push_back(round + ": the run reported " + std::to_string(said.coins) + " coins, the profile gained " +
                               std::to_string(gained));
        levelsGained += std::max(0, now.level - before.level);
        before = now;
    }

    std::printf("durability: %d kills survived in %d runs (%d finished by themselves), %.0f s, %d profiles, "
                "%d levels won, the last profile at level %d with %d coins, %d spent, %zu guns, %zu outfits; "
                "%zu findings\n",
                kills, rounds, finishedByThemselves, elapsed(), profiles, levelsGained, before.level, before.coins,
                before.spent, before.gunSkins.size(), before.outfits.size(), findings.size());
    for (const std::string& f : findings) std::printf("  %s\n", f.c_str());
    EXPECT_TRUE(findings.empty());
    EXPECT_GT(kills, 0);
}

} // namespace
