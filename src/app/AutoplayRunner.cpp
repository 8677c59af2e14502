#include "app/AutoplayRunner.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppTypes.h"
#include "autoplay/AutoplaySession.h"
#include "engine/core/Engine.h"

namespace slowshot {

namespace {

/// A fresh profile folder for a run that was given none; removed when the run ends.
struct OwnProfile {
    std::filesystem::path path;
    OwnProfile() {
        char pattern[] = "/tmp/slowshot-autoplay-XXXXXX";
        if (::mkdtemp(pattern)) path = pattern;
    }
    ~OwnProfile() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

} // namespace

int RunAutoplay(const AutoplayRunOptions& o) {
    std::string error;
    std::optional<OwnProfile> own;
    std::filesystem::path profile = o.profile;
    if (profile.empty()) {
        own.emplace();
        if (own->path.empty()) {
            std::fprintf(stderr, "slowshot: cannot make a profile folder for the run\n");
            return 1;
        }
        profile = own->path;
    }

    int failed = 0;
    {
        engine::Engine e(AutoplaySession::MakeConfig(profile, o.seed));
        RegisterAppTypes(e.types(), /*debugTools=*/false);
        AutoplaySession session(e);
        if (!session.Begin(o.settings, error)) {
            std::fprintf(stderr, "slowshot: %s\n", error.c_str());
            return 1;
        }
        for (int level = o.settings.firstLevel; level <= o.settings.lastLevel; ++level) {
            const AutoplayLevelRecord& r = session.PlayLevel(level);
            std::printf("level %d %s: %d deaths, %d kills, %d headshots, %d shots, %+d coins, %.2f s of game time, "
                        "%llu frames, %.1f ms wall%s%s\n",
                        r.level, r.won ? "won" : "FAILED", r.deaths, r.kills, r.headshots, r.shots, r.coins,
                        r.gameSeconds, (unsigned long long)r.frames, r.wallMs, r.won ? "" : ": ", r.reason.c_str());
            if (r.hadBoss)
                std::printf("  the boss took %d shot%s and %d blast%s; his fight lasted %.2f s of game time\n",
                            r.bossShots, r.bossShots == 1 ? "" : "s", r.bossBlasts, r.bossBlasts == 1 ? "" : "s",
                            r.bossSeconds);
            if (r.freeCoins > 0 || r.browserShown > 0)
                std::printf("  at the menu: %d free coins, the browser opened %d time%s (gun %d -> %d, outfit %d -> %d); "
                            "played with gun %d (skin %d) in outfit %d\n",
                            r.freeCoins, r.browserShown, r.browserShown == 1 ? "" : "s", r.gunBefore, r.gunAfter,
                            r.outfitBefore, r.outfitAfter, r.playedGun, r.playedGunSkin, r.playedOutfit);
            std::fflush(stdout);
            if (!r.won) {
                failed = level;
                break;
            }
        }
        std::printf("\n%s", session.recorder().Table().c_str());
        if (!o.report.empty()) {
            std::ofstream out(o.report, std::ios::binary);
            out << session.recorder().Report().dump(1) << "\n";
            if (!out) {
                std::fprintf(stderr, "slowshot: cannot write the report \"%s\"\n", o.report.c_str());
                return 1;
            }
        }
    }
    if (failed) {
        std::fprintf(stderr, "slowshot: the bot cannot win level %d\n", failed);
        return 1;
    }
    return 0;
}

} // namespace slowshot
