#include "app/AutoplayRunner.h"

#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "autoplay/AutoplaySession.h"

namespace slowshot {

namespace {

struct RunnerOptions {
    AutoplaySettings settings;
    std::optional<uint64_t> seed;
    std::string profile;
    std::string report;
};

bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseNumber(const std::string& s, float& out) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = float(v);
    return true;
}

const char* kUsage =
    "usage: slowshot --headless --autoplay [--levels A-B] [--seed N] [--profile DIR] [--report FILE.json]\n"
    "                [--reaction S] [--miss-rate P] [--never-shoot] [--shoot-hostages] [--take-offers]\n"
    "                [--die-in N[:revive|:restart]] [--max-deaths N]\n";

bool Parse(int argc, char** argv, RunnerOptions& o, std::string& error) {
    AutoplaySettings& s = o.settings;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string v;
        auto value = [&](const char* what) {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return false;
            }
            v = argv[++i];
            return true;
        };
        if (a == "--headless" || a == "--autoplay") continue;
        if (a == "--levels") {
            if (!value("a level or a range A-B")) return false;
            size_t dash = v.find('-');
            std::string first = v.substr(0, dash), last = dash == std::string::npos ? first : v.substr(dash + 1);
            if (!ParseInt(first, s.firstLevel) || !ParseInt(last, s.lastLevel) || s.firstLevel < 1 ||
                s.lastLevel < s.firstLevel) {
                error = "--levels: expected a level or a range A-B of levels from 1, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--seed") {
            if (!value("a whole number")) return false;
            uint64_t n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size()) {
                error = "--seed: expected a whole number, got \"" + v + "\"";
                return false;
            }
            o.seed = n;
        } else if (a == "--profile") {
            if (!value("a directory")) return false;
            o.profile = v;
        } else if (a == "--report") {
            if (!value("a file")) return false;
            o.report = v;
        } else if (a == "--reaction") {
            if (!value("seconds of game time") || !ParseNumber(v, s.bot.reactionDelay)) {
                error = "--reaction: expected seconds of game time, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--miss-rate") {
            if (!value("a probability") || !ParseNumber(v, s.bot.missRate)) {
                error = "--miss-rate: expected a probability from 0 to 1, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--never-shoot") {
            s.bot.neverShoot = true;
        } else if (a == "--shoot-hostages") {
            s.bot.shootHostages = true;
        } else if (a == "--take-offers") {
            s.bot.takeFreeOffers = true;
        } else if (a == "--die-in") {
            if (!value("a level, with :revive or :restart")) return false;
            AutoplayDeathPlan plan;
            size_t colon = v.find(':');
            std::string how = colon == std::string::npos ? "restart" : v.substr(colon + 1);
            if (!ParseInt(v.substr(0, colon), plan.level) || plan.level < 1 || (how != "revive" && how != "restart")) {
                error = "--die-in: expected LEVEL, LEVEL:revive or LEVEL:restart, got \"" + v + "\"";
                return false;
            }
            plan.revive = how == "revive";
            s.bot.deaths.push_back(plan);
        } else if (a == "--max-deaths") {
            if (!value("a number of deaths") || !ParseInt(v, s.maxDeathsPerLevel) || s.maxDeathsPerLevel < 0) {
                error = "--max-deaths: expected a number of deaths, got \"" + v + "\"";
                return false;
            }
        } else {
            error = "unknown option for an autoplay run: " + a;
            return false;
        }
    }
    if (std::string bad = s.bot.Check(); !bad.empty()) {
        error = bad;
        return false;
    }
    return true;
}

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

bool WantsAutoplay(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--autoplay") return true;
    return false;
}

int RunAutoplay(int argc, char** argv) {
    RunnerOptions o;
    std::string error;
    if (!Parse(argc, argv, o, error)) {
        std::fprintf(stderr, "slowshot: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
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
        AutoplaySession::RegisterTypes(e.types());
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
