/*
 * Plays a range of levels with the autoplay bot in one engine, printing each level's record as it
 * ends, then the table and, if asked, the report. The profile folder is settled first because the
 * engine's config is built from it, and the types are registered before the session begins. The
 * first level not won ends the loop, yet the table and the report still come out before the
 * failing exit status.
 */
#include "app/AutoplayRunner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppTypes.h"
#include "app/TemporaryProfile.h"
#include "autoplay/AutoplaySession.h"
#include "engine/core/Engine.h"

namespace slowshot {

namespace {

/// Writes the report; false (and `error` naming the file) when any of it did not reach it.
bool WriteReport(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = "cannot open the report \"" + file.string() + "\": " + std::strerror(errno);
        return false;
    }
    // Written, flushed and closed before it counts: a full disk shows at the flush or the close.
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Each step's errno is saved at once, because the later flush and close may overwrite it.
    const int writeErrno = errno;
    const bool flushed = written && std::fflush(out) == 0;
    const int flushErrno = errno;
    // Closed even after a failed write, so the handle is not leaked.
    const bool closed = std::fclose(out) == 0;
    if (written && flushed && closed) return true;
    // Names the first step that failed; for the close, errno is still its own.
    error = "cannot write the report \"" + file.string() + "\": " +
            std::strerror(!written ? writeErrno : !flushed ? flushErrno : errno);
    return false;
}

} // namespace

int RunAutoplay(const AutoplayRunOptions& o) {
    std::string error;
    // Declared outside the engine's scope, so the folder outlives the engine and session that use
    // it. Stays empty when a profile folder is given.
    std::optional<TemporaryProfile> own;
    std::filesystem::path profile = o.profile;
    if (profile.empty()) {
        own.emplace(error);
        // An empty path is how a failed TemporaryProfile shows; `error` then holds the reason.
        if (own->path().empty()) {
            std::fprintf(stderr, "slowshot: %s\n", error.c_str());
            return 1;
        }
        for (const std::filesystem::path& p : own->removedLeftovers())
            std::fprintf(stderr, "slowshot: removed \"%s\", the profile folder of a run that was stopped\n", p.c_str());
        profile = own->path();
    }

    // Holds the lost level's number; 0 means none, since levels count from 1.
    int failed = 0;
    {
        engine::EngineConfig config = AutoplaySession::MakeConfig(profile, o.seed);
        if (!o.resources.empty()) config.resourceRoot = o.resources;
        engine::Engine e(config);
        RegisterAppTypes(e.types(), /*debugTools=*/false);
        // Built after the engine it is given, so it is destroyed before it.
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
            if (r.wheelSpins > 0 || r.missionsClaimed > 0)
                std::printf("  at the menu: %d free spin%s of the wheel (+%d coins), %d mission%s claimed (+%d coins)\n",
                            r.wheelSpins, r.wheelSpins == 1 ? "" : "s", r.wheelCoins, r.missionsClaimed,
                            r.missionsClaimed == 1 ? "" : "s", r.missionCoins);
            // Shows each level at once even when stdout is a pipe or a file, where output is
            // buffered in blocks.
            std::fflush(stdout);
            if (!r.won) {
                failed = level;
                break;
            }
        }
        std::printf("\n%s", session.recorder().Table().c_str());
        // A report that cannot be written returns 1 here, ahead of the message about a lost level.
        if (!o.report.empty() && !WriteReport(o.report, session.recorder().Report().dump(1) + "\n", error)) {
            std::fprintf(stderr, "slowshot: %s\n", error.c_str());
            return 1;
        }
    }
    if (failed) {
        std::fprintf(stderr, "slowshot: the bot cannot win level %d\n", failed);
        return 1;
    }
    return 0;
}

} // namespace slowshot
