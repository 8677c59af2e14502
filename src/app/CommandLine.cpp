// Read with CLI11 (Debian's libcli11-dev): packaged, header-only, and it gives what a flat
// command line of several modes needs: option groups for --help, `--name V` and `--name=V`,
// unknown and repeated options refused. Every value goes through the checks below (strict whole
// numbers, finite reals, a named range) rather than CLI11's own conversions, which wrap "-1" into
// an unsigned number and let "nan" past a range check.
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string_view>
#include <utility>

#include <CLI/CLI.hpp>

#include "app/ResourceRoot.h"
#include "autoplay/AutoplayPlayer.h"
#include "core/GameManager.h"
#include "foundation/Version.h"

namespace slowshot {

namespace {

using Limits = CommandLineLimits;

// Which modes an option belongs to.
enum ModeBit : unsigned {
    // Each bit sits at its RunMode's own value, so ForeignOption can test a mask with 1u <<
    // int(mode). An option of several modes passes a union, as --size does with kGame | kLevel. A
    // new mode needs a bit here, a name in ModeName and a case in CheckMode.
    kGame = 1u << int(RunMode::Game),
    kLevel = 1u << int(RunMode::Level),
    kAutoplay = 1u << int(RunMode::Autoplay),
    kPath = 1u << int(RunMode::PathPreview),
    kSkeleton = 1u << int(RunMode::SkeletonPreview),
};

// Worded to follow "is not an option of" in ForeignOption's message, as in "--at is not an option
// of a game run".
const char* ModeName(RunMode mode) {
    switch (mode) {
    case RunMode::Game: return "a game run";
    case RunMode::Level: return "a level run (--level)";
    case RunMode::Autoplay: return "an autoplay run (--autoplay)";
    case RunMode::PathPreview: return "a path preview (--preview-path)";
    case RunMode::SkeletonPreview: return "a skeleton preview (--preview-skeleton)";
    }
    // Reached only by a value outside the listed modes. The switch has no default, so a compiler
    // can warn when a new mode has no name.
    return "";
}

/// Digits only: no sign, no spaces, no fraction, and it fits.
std::optional<uint64_t> ParseWhole(std::string_view s) {
    // from_chars takes no minus sign for an unsigned type, so "-1" fails instead of wrapping, and
    // 18446744073709551616 fails as out of range. Of "12x" it reads 12 and stops early, which the
    // comparison with the end catches.
    uint64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

/// A decimal number ("2", "-0.5", "1e3"); not "inf", "nan", hex or a trailing word.
std::optional<double> ParseReal(std::string_view s) {
    // from_chars itself accepts "inf" and "nan"; isfinite drops them. Of "0x10" it reads only the
    // 0, so the end check refuses it, and "1e999" fails as out of range.
    double v = 0.0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// %g drops trailing zeros: 2.0 shows as 2, and 0.5 as 0.5. CheckMode also puts this text into
// screenshot file names, so a change of format here renames files as well as messages.
std::string Show(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// ValidationError is a ParseError, so the throw passes out of CLI11's parse to the handler in
// Parse that makes it exit code 2. CLI11 puts the option's name in front: --gun: expected pistol
// or rifle, got "bow".
[[noreturn]] void Refuse(const std::string& option, const std::string& what, const std::string& got) {
    throw CLI::ValidationError(option, "expected " + what + ", got \"" + got + "\"");
}

/// "--level --at 3" would make "--at" the level: a value never starts with "--" (nor is empty).
void RefuseOptionAsValue(const std::string& option, const std::string& value) {
    // Only a double dash is refused, because a single one may begin a negative number, as in
    // "--aim -45".
    if (value.empty()) throw CLI::ValidationError(option, "needs a value");
    if (value.rfind("--", 0) == 0)
        throw CLI::ValidationError(option, "needs a value before the option \"" + value + "\"");
}

// `lo` must not be negative: the cast to uint64_t would make it a huge bound. The callers pass 0
// or 1. The range is compared in 64 bits, so 4294967297 is refused rather than narrowed to 1, and
// the last cast fits because the value is at most `hi`.
int WholeIn(const std::string& option, const std::string& s, int lo, int hi, const std::string& what) {
    auto v = ParseWhole(s);
    if (!v || *v < uint64_t(lo) || *v > uint64_t(hi))
        Refuse(option, what + " from " + std::to_string(lo) + " to " + std::to_string(hi), s);
    return int(*v);
}

// Both ends belong to the range, so --miss-rate takes 0 as well as 1. ParseReal has already
// dropped "nan", which would pass both comparisons.
double RealIn(const std::string& option, const std::string& s, double lo, double hi, const std::string& what) {
    auto v = ParseReal(s);
    if (!v || *v < lo || *v > hi) Refuse(option, what + " from " + Show(lo) + " to " + Show(hi), s);
    return *v;
}

// Binds the options to its own members and turns one argument list into a ParsedCommandLine. The
// constructor registers each option with the modes that take it. Parse then lets CLI11 run the
// handlers, which check single values and store them, either straight into c_ or, for options of
// several modes, into members of their own. Only after that is the mode known, so Parse picks it,
// ForeignOption refuses options of other modes, and CheckMode moves the shared values over and
// checks how they combine.
class CommandLineParser {
public:
    // Only registers options; no argument is read until Parse.
    CommandLineParser();
    // Good for one call: it moves c_ into the result, and the collected values are not reset.
    ParsedCommandLine Parse(std::span<const std::string> args);

private:
    using Store = std::function<void(const std::string&)>;

    /// An option with one value; `store` checks it (throwing CLI::ValidationError) and keeps it.
    CLI::Option* Value(const std::string& name, const std::string& typeName, const std::string& help,
                       unsigned modes, Store store);
    /// The same, given once for each of several values.
    CLI::Option* Values(const std::string& name, const std::string& typeName, const std::string& help,
                        unsigned modes, Store store);
    // A switch without a value; CLI11 writes `target` itself, so `target` must live as long as the
    // parser.
    CLI::Option* Flag(const std::string& name, bool& target, const std::string& help, unsigned modes);
    /// A finite number from lo to hi.
    CLI::Option* Real(const std::string& name, const std::string& typeName, double lo, double hi,
                      const std::string& what, const std::string& help, unsigned modes, std::function<void(double)> store);
    // Records the modes that take the option and returns it, so calls can be chained. An option
    // registered without this step would escape ForeignOption.
    CLI::Option* Owned(CLI::Option* option, unsigned modes);
    /// The options given that `mode` does not take.
    std::string ForeignOption(RunMode mode) const;
    // Returns the complaint, or an empty string when the options fit together. Call it after
    // ForeignOption: it does not look for values given to the wrong mode.
    std::string CheckMode(CommandLine& c);

    // Its handlers write through `this` and through references into c_, so the parser must not be
    // copied or moved between construction and Parse.
    CLI::App app_;
    // In order of registration, which decides the foreign option that is named when there are
    // several.
    std::vector<std::pair<CLI::Option*, unsigned>> owners_;
    // The options made by Values; Parse's check for repeats passes over them.
    std::set<const CLI::Option*> repeatable_;
    CommandLine c_;
    // Options of several modes, handed to the chosen one after parsing.
    bool headless_ = false;
    // Optional, so that "not given" differs from a given value: 0 is a real seed, and a missing
    // frame count leaves the mode's default in place.
    std::optional<uint64_t> seed_, frames_;
    std::string profile_, out_;
    std::optional<glm::ivec2> size_;
    std::vector<std::string> screenshots_;
    std::vector<double> ats_;
    // Entries ready to pass on, either a bare name or name=value, such as "--ads-fill=0.5".
    std::vector<std::string> serviceFlags_;
    std::optional<double> seconds_;
    bool autoplay_ = false;
    /// --player, and the raw values given beside it (they win over the player's, in any order).
    const AutoplayPlayer* player_ = nullptr;
    // Kept apart from the player so CheckMode can apply them after it.
    std::optional<float> reaction_, missRate_;
};

CLI::Option* CommandLineParser::Owned(CLI::Option* option, unsigned modes) {
    owners_.emplace_back(option, modes);
    return option;
}

CLI::Option* CommandLineParser::Value(const std::string& name, const std::string& typeName, const std::string& help,
                                      unsigned modes, Store store) {
    // The handler runs later, inside Parse, when the constructor's strings are gone, so it holds
    // copies of `name` and `store`. The shape of the value is checked before `store` sees it,
    // which lets the handlers assume a word that is not empty.
    auto* o = app_.add_option_function<std::string>(
        name,
        [name, store](const std::string& v) {
            RefuseOptionAsValue(name, v);
            store(v);
        },
        help);
    return Owned(o->type_name(typeName), modes);
}

CLI::Option* CommandLineParser::Values(const std::string& name, const std::string& typeName, const std::string& help,
                                       unsigned modes, Store store) {
    // CLI11 gathers the occurrences into one vector and calls the handler with all of them. They
    // are stored in the order given, which CheckMode relies on when it pairs the first
    // --screenshot with the first --at.
    auto* o = app_.add_option_function<std::vector<std::string>>(
        name,
        [name, store](const std::vector<std::string>& values) {
            for (const std::string& v : values) {
                RefuseOptionAsValue(name, v);
                store(v);
            }
        },
        help);
    // Without this entry Parse would refuse the second occurrence as "given twice".
    repeatable_.insert(o);
    // One value per occurrence: "--at 1 2" is refused rather than read as two times.
    return Owned(o->type_name(typeName)->allow_extra_args(false), modes);
}

CLI::Option* CommandLineParser::Flag(const std::string& name, bool& target, const std::string& help, unsigned modes) {
    return Owned(app_.add_flag(name, target, help), modes);
}

CLI::Option* CommandLineParser::Real(const std::string& name, const std::string& typeName, double lo, double hi,
                                     const std::string& what, const std::string& help, unsigned modes, std::function<void(double)> store) {
    // The range is written once and serves both the help text and the check, so the two cannot
    // drift apart. For --miss-rate the help ends in ", 0 to 1".
    return Value(name, typeName, help + ", " + Show(lo) + " to " + Show(hi), modes,
                 [name, lo, hi, what, store](const std::string& s) { store(RealIn(name, s, lo, hi, what)); });
}

// Registers the options group by group; the group names become the headings of --help. The
// handlers here see one value each, so a rule that needs two options or the mode belongs in
// CheckMode.
CommandLineParser::CommandLineParser() : app_("Slowshot, a 2D action shooter.", "slowshot") {
    // The game's own level count bounds --level, --levels and --die-in, in their checks as in
    // their help, so adding levels needs no change here.
    const int maxLevel = GameManager::MAP_MAX;
    const std::string levelRange = "1 to " + std::to_string(maxLevel);
    app_.set_help_flag("-h,--help", "this list, then exit");
    app_.set_version_flag("--version", "slowshot " + std::string(kVersion), "the game's version, then exit");
    // Unknown words are collected and reported by Parse, with a message of its own.
    app_.allow_extras(true);
    app_.footer("A bad command line (an unknown option, a missing value, a number of the wrong form or out of its\n"
                "range, an option of another mode) is refused with a message and exit code 2.");

    // Options of several modes.
    const char* shared = "Options of several modes";
    Flag("--headless", headless_,
         "no window: fixed 1/60 s steps as fast as the CPU allows, dummy audio (game, level and autoplay runs)",
         kGame | kLevel | kAutoplay)
        ->group(shared);
    Value("--profile", "DIR", "keep the profile (progress, settings) in DIR instead of the player's own", kGame | kLevel | kAutoplay | kPath,
          [this](const std::string& v) { profile_ = v; })
        ->group(shared);
    // Taken by all five modes. The value is only stored here; UseResources is what spreads a
    // folder over the modes' options.
    Value("--resources", "DIR",
          "the game's data folder (default: $" + std::string(kResourcesVariable) +
              ", else the data installed beside the executable)",
          kGame | kLevel | kAutoplay | kPath | kSkeleton, [this](const std::string& v) { c_.resources = v; })
        ->group(shared);
    Value("--seed", "N", "seed of the game's random source (game, level and autoplay runs)", kGame | kLevel | kAutoplay,
          [this](const std::string& v) {
              // 0 is accepted, and the optional keeps it distinct from no seed at all.
              seed_ = ParseWhole(v);
              if (!seed_) Refuse("--seed", "a whole number from 0 to 18446744073709551615", v);
          })
        ->group(shared);
    Value("--size", "WxH",
          "window or picture size in pixels, each side " + std::to_string(Limits::kMinSize) + " to " +
              std::to_string(Limits::kMaxSize) + " (default 540x960; game and level runs)",
          kGame | kLevel,
          [this](const std::string& v) {
              // Built before the checks so that a missing "x", a bad number and a side out of
              // range give the same message.
              const std::string what = "WIDTHxHEIGHT, each from " + std::to_string(Limits::kMinSize) + " to " +
                                       std::to_string(Limits::kMaxSize);
              size_t x = v.find('x');
              // Without the npos test "540" would pass as 540x540: the first part would be the
              // whole word, and x + 1 would wrap to 0 and take it again. In "540x960x2" the second
              // part is "960x2", which ParseWhole refuses.
              auto w = x == std::string::npos ? std::nullopt : ParseWhole(std::string_view(v).substr(0, x));
              auto h = x == std::string::npos ? std::nullopt : ParseWhole(std::string_view(v).substr(x + 1));
              // Tests that there is a number before reading it; after this check the two
              // dereferences and the casts to int below are sound.
              auto ok = [](std::optional<uint64_t> n) {
                  return n && *n >= uint64_t(Limits::kMinSize) && *n <= uint64_t(Limits::kMaxSize);
              };
              if (!ok(w) || !ok(h)) Refuse("--size", what, v);
              size_ = glm::ivec2(int(*w), int(*h));
          })
        ->group(shared);
    Value("--frames", "N",
          "frames to run, 1 to " + std::to_string(Limits::kMaxFrames) +
              " (a game run; headless default 600, window screenshot 30), or figures on a skeleton sheet, 1 to " +
              std::to_string(Limits::kMaxSheetFrames),
          kGame | kSkeleton,
          [this](const std::string& v) {
              // Checked against the wider limit only, because the mode is not known yet. CheckMode
              // applies the smaller one of a skeleton sheet.
              frames_ = ParseWhole(v);
              if (!frames_ || *frames_ < 1 || *frames_ > Limits::kMaxFrames)
                  Refuse("--frames", "a number of frames from 1 to " + std::to_string(Limits::kMaxFrames), v);
          })
        ->group(shared);
    // Repeatable for the sake of level runs; CheckMode holds a game run to one.
    Values("--screenshot", "FILE",
           "render with the software backend and write FILE (PNG): one in a game run, one per --at in a level run",
           kGame | kLevel, [this](const std::string& v) { screenshots_.push_back(v); })
        ->group(shared);
    // Left empty when not given, and CheckMode then keeps the default name of whichever preview
    // runs.
    Value("--out", "FILE", "the PNG a preview writes (default path.png / preview.png)", kPath | kSkeleton,
          [this](const std::string& v) { out_ = v; })
        ->group(shared);

    // A game run.
    const char* game = "Game run (the window by default)";
    // Stored apart from the game's options so CheckMode can tell a given 1 from the default 1 and
    // refuse --seconds without a screenshot.
    Real("--seconds", "S", 0.0, Limits::kMaxSeconds, "seconds of game time",
         "game seconds before the --screenshot is taken (default 1)", kGame, [this](double v) { seconds_ = v; })
        ->group(game);
    Value("--window-screenshot", "FILE", "run in the window and write its last frame (see --frames)", kGame,
          [this](const std::string& v) { c_.game.windowScreenshot = v; })
        ->group(game);
    Value("--scene", "PATH", "the template to start (default Scenes/Game; the test scene: Scenes/TestScene)", kGame,
          [this](const std::string& v) { c_.game.scene = v; })
        ->group(game);
    Flag("--cheats", c_.game.cheats, "the debug tools (level and HUD cheats) in a release build", kGame)->group(game);
    Flag("--stats", c_.game.stats, "the frame statistics over the game from the start (the F key shows and hides them)", kGame)
        ->group(game);

    // The local platform services (src/services/local/ServiceSettings.h, docs/services.md).
    const char* services = "Platform services (game and level runs)";
    // Used only within the constructor, so it may capture by reference; the handler inside it runs
    // in Parse and therefore copies what it needs.
    auto serviceValue = [&](const std::string& name, const std::string& typeName, double hi, const std::string& what, const std::string& help) {
        // Checked here, passed on as written.
        Value(name, typeName, help + ", 0 to " + Show(hi), kGame | kLevel,
              [this, name, hi, what](const std::string& v) {
                  // Called for its throw; the number is dropped. The text goes on untouched, so
                  // "0.50" becomes "--ads-fill=0.50".
                  RealIn(name, v, 0.0, hi, what);
                  serviceFlags_.push_back(name + "=" + v);
              })
            ->group(services);
    };
    // Has no bool to bind to: the callback appends the bare name when the flag is given.
    auto serviceFlag = [&](const std::string& name, const std::string& help) {
        Owned(app_.add_flag_callback(name, [this, name] { serviceFlags_.push_back(name); }, help), kGame | kLevel)
            ->group(services);
    };
    serviceValue("--ads-fill", "F", 1.0, "a share of video loads", "share of video loads that fill");
    serviceValue("--ads-latency", "S", Limits::kMaxSeconds, "seconds", "seconds a video load takes");
    serviceValue("--ads-video-seconds", "S", 120.0, "seconds", "length of a video (its countdown)");
    serviceValue("--ads-debug-video-at", "S", Limits::kMaxSeconds, "seconds of game time",
                 "asks for a rewarded video at this many seconds of game time");
    serviceFlag("--ads-unavailable", "the ad network answers every load with an error");
    serviceFlag("--offline", "the device reports no reachable network");
    serviceFlag("--analytics-unavailable", "the analytics service reports missing dependencies");

    // A level run.
    const char* level = "Level run";
    Value("--level", "N", "play level N (" + levelRange + ") through the real shell", kLevel,
          [this, maxLevel](const std::string& v) { c_.level.level = WholeIn("--level", v, 1, maxLevel, "a level"); })
        ->group(level);
    Values("--at", "S",
           "seconds of game time of a --screenshot (0 to " + Show(Limits::kMaxSeconds) +
               "); one --screenshot with several --at writes FILE-S.png each",
           kLevel,
           [this](const std::string& v) {
               ats_.push_back(RealIn("--at", v, 0.0, Limits::kMaxSeconds, "seconds of game time"));
           })
        ->group(level);

    // An autoplay run.
    const char* autoplay = "Autoplay run";
    // An alias of a part of c_, not a copy. The handlers below keep it past the end of the
    // constructor, which is sound because c_ lives as long as the parser.
    AutoplaySettings& s = c_.autoplay.settings;
    Flag("--autoplay", autoplay_, "the autoplay bot plays --levels in one run and prints a table", kAutoplay)
        ->group(autoplay);
    Value("--levels", "A-B", "the levels to play: one, or a range A-B within " + levelRange + " (default 1-10)", kAutoplay,
          [&s, maxLevel, levelRange](const std::string& v) {
              // Without a dash substr takes the whole word, so "3" gives 3 to 3, while "3-7" gives
              // 3 to 7. "3-" and "-7" leave an empty half, which ParseWhole refuses, and "7-3"
              // fails the order test. Only the last level is compared with the maximum, since the
              // first is not above it.
              size_t dash = v.find('-');
              auto first = ParseWhole(std::string_view(v).substr(0, dash));
              auto last = dash == std::string::npos ? first : ParseWhole(std::string_view(v).substr(dash + 1));
              if (!first || !last || *first < 1 || *last < *first || *last > uint64_t(maxLevel))
                  Refuse("--levels", "a level or a range A-B of levels (A not after B) within " + levelRange, v);
              s.firstLevel = int(*first);
              s.lastLevel = int(*last);
          })
        ->group(autoplay);
    Value("--report", "FILE", "write the run's JSON report to FILE", kAutoplay,
          [this](const std::string& v) { c_.autoplay.report = v; })
        ->group(autoplay);
    // Joined from the player table, so a new player appears in the help and in the error without a
    // change here. The first name gets no comma before it.
    std::string players;
    for (const AutoplayPlayer& p : AutoplayPlayers()) players += (players.empty() ? "" : ", ") + std::string(p.name);
    Value("--player", "NAME",
          "the person the bot plays as (" + players +
              "): their reaction in real seconds, its spread, their slips and their presses a second",
          kAutoplay,
          [this, players](const std::string& v) {
              // Keeps only a pointer; null means an unknown name here and "no player given" in
              // CheckMode, which applies it later so that --reaction and --miss-rate can override
              // it.
              player_ = FindAutoplayPlayer(v);
              if (!player_) Refuse("--player", "one of " + players, v);
          })
        ->group(autoplay);
    Real("--reaction", "S", 0.0, Limits::kMaxReaction, "real seconds",
         "mean real seconds the aim rests on a target before the bot shoots (over --player's)", kAutoplay,
         [this](double v) { reaction_ = float(v); })
        ->group(autoplay);
    Real("--miss-rate", "P", 0.0, 1.0, "a probability",
         "share of the bot's presses that slip early or late (over --player's)", kAutoplay,
         [this](double v) { missRate_ = float(v); })
        ->group(autoplay);
    Flag("--never-shoot", s.bot.neverShoot, "the bot never shoots", kAutoplay)->group(autoplay);
    Flag("--shoot-hostages", s.bot.shootHostages, "the bot shoots hostages too", kAutoplay)->group(autoplay);
    Flag("--take-offers", s.bot.takeFreeOffers, "the bot takes the free choice of every offer panel", kAutoplay)
        ->group(autoplay);
    Flag("--collection", s.bot.collection,
         "at the main menu the bot takes the free coins and equips its next gun and outfit in the browser", kAutoplay)
        ->group(autoplay);
    Flag("--rewards", s.bot.rewards,
         "at the main menu the bot spins the prize wheel while a free spin waits and claims every completed daily mission",
         kAutoplay)
        ->group(autoplay);
    Values("--die-in", "N[:revive|:restart]",
           "the bot dies once in level N (" + levelRange + "), then revives or restarts (default restart)", kAutoplay,
           [&s, maxLevel, levelRange](const std::string& v) {
               // "3:revive" splits into level 3 and "revive"; plain "3" has no colon and gets
               // "restart". "3:" leaves an empty word, which is neither of the two and is refused.
               size_t colon = v.find(':');
               std::string how = colon == std::string::npos ? "restart" : v.substr(colon + 1);
               auto n = ParseWhole(std::string_view(v).substr(0, colon));
               if (!n || *n < 1 || *n > uint64_t(maxLevel) || (how != "revive" && how != "restart"))
                   Refuse("--die-in", "LEVEL, LEVEL:revive or LEVEL:restart with a level within " + levelRange, v);
               // The second field is true for a revive and false for a restart. Each --die-in adds
               // one entry.
               s.bot.deaths.push_back({int(*n), how == "revive"});
           })
        ->group(autoplay);
    Value("--max-deaths", "N",
          "deaths after which a level counts as lost, 0 to " + std::to_string(Limits::kMaxDeaths) + " (default 5)",
          kAutoplay,
          [&s](const std::string& v) {
              // 0 is allowed here, unlike the other whole-number limits, which start at 1.
              s.maxDeathsPerLevel = WholeIn("--max-deaths", v, 0, Limits::kMaxDeaths, "a number of deaths");
          })
        ->group(autoplay);

    // The previews.
    const char* path = "Path preview";
    Value("--preview-path", "TEMPLATE",
          "draw a checkpoint segment's action path (e.g. \"Checkpoint/Map 1/Check Point 1\") to --out", kPath,
          [this](const std::string& v) { c_.pathPreview.segment = v; })
        ->group(path);
    const char* skeleton = "Skeleton preview";
    // As with the autoplay settings, a reference into c_ that the handlers write through.
    engine::SkeletonPreviewOptions& k = c_.skeleton;
    Value("--preview-skeleton", "NAME",
          "a contact sheet of a skeleton (a resource path, or player, enemy, boss, hostage) to --out", kSkeleton,
          [&k](const std::string& v) { k.skeleton = v; })
        ->group(skeleton);
    Value("--animation", "ANIM", "the animation shown (default idle)", kSkeleton,
          [&k](const std::string& v) { k.animation = v; })
        ->group(skeleton);
    Value("--skin", "SKIN", "the skin worn", kSkeleton, [&k](const std::string& v) { k.skin = v; })->group(skeleton);
    Value("--over", "ANIM", "a second animation on track 5; the frames span it", kSkeleton,
          [&k](const std::string& v) { k.over = v; })
        ->group(skeleton);
    Value("--gun", "pistol|rifle", "stand-in guns on the gun anchors", kSkeleton,
          [&k](const std::string& v) {
              // The two accepted words are compared exactly, so "Pistol" is refused.
              if (v != "pistol" && v != "rifle") Refuse("--gun", "pistol or rifle", v);
              k.gun = v;
          })
        ->group(skeleton);
    Value("--columns", "N", "figures in a row, 1 to " + std::to_string(Limits::kMaxSheetColumns) + " (default 6)",
          kSkeleton,
          [&k](const std::string& v) {
              k.columns = WholeIn("--columns", v, 1, Limits::kMaxSheetColumns, "a number of columns");
          })
        ->group(skeleton);
    // Negative angles work both as "--aim -45" and as "--aim=-45", because RefuseOptionAsValue
    // objects only to a double dash.
    Real("--aim", "DEG", -360.0, 360.0, "degrees", "hold the arms on the aim line at this angle in degrees", kSkeleton,
         [&k](double v) { k.aimDegrees = float(v); })
        ->group(skeleton);
    Flag("--flip", k.flip, "the figures face left", kSkeleton)->group(skeleton);
    Flag("--skins", k.skins, "one figure per skin instead of frames over time", kSkeleton)->group(skeleton);
}

// Goes by whether the option was given, not by its value, so an option set to its own default is
// refused too. For --level with --stats, the mask kGame shares no bit with the level mode, and the
// message names --stats.
std::string CommandLineParser::ForeignOption(RunMode mode) const {
    for (const auto& [option, modes] : owners_)
        if (option->count() > 0 && !(modes & (1u << int(mode))))
            return option->get_name() + " is not an option of " + ModeName(mode);
    return {};
}

// Hands the options of several modes to the chosen one and checks what only the whole line shows.
std::string CommandLineParser::CheckMode(CommandLine& c) {
    switch (c.mode) {
    case RunMode::Game: {
        GameRunOptions& g = c.game;
        // The options of several modes are copied only into the chosen mode's struct; the others
        // keep their defaults.
        g.headless = headless_;
        g.seed = seed_;
        g.frames = frames_;
        g.profile = profile_;
        g.serviceFlags = serviceFlags_;
        // Written only when given, so the struct's own size stands otherwise.
        if (size_) g.size = *size_;
        if (screenshots_.size() > 1)
            return "a game run writes one --screenshot; several are for a level run (--level N with --at S each)";
        if (!screenshots_.empty()) g.screenshot = screenshots_[0];
        if (!g.screenshot.empty() && !g.windowScreenshot.empty()) return "give --screenshot or --window-screenshot, not both";
        if (!g.windowScreenshot.empty() && g.headless) return "--window-screenshot needs the window: leave out --headless";
        // seconds_ is tested rather than g.seconds, which holds a default and could not show
        // whether the option was given.
        if (seconds_ && g.screenshot.empty()) return "--seconds is the time of a --screenshot; give one";
        if (seconds_ && frames_) return "give --seconds or --frames for a --screenshot, not both";
        if (seconds_) g.seconds = *seconds_;
        return {};
    }
    case RunMode::Level: {
        LevelRunOptions& l = c.level;
        l.seed = seed_;
        l.profile = profile_;
        l.serviceFlags = serviceFlags_;
        if (size_) l.size = *size_;
        if (screenshots_.empty() && !ats_.empty()) return "--at is the time of a --screenshot; give one";
        // Equal counts pair up by position and keep each file name as given, even for one of each.
        // With neither option given the loop does not run, and the level is played without
        // screenshots.
        if (screenshots_.size() == ats_.size()) {
            for (size_t i = 0; i < ats_.size(); ++i) l.shots.push_back({screenshots_[i], ats_[i]});
        } else if (screenshots_.size() == 1) {
            const std::string& base = screenshots_[0];
            // One screenshot without a time is taken at 1 second, under its own name.
            if (ats_.empty()) l.shots.push_back({base, 1.0});
            // The length must exceed 4, so a bare ".png" is not cut down to an empty stem.
            const bool png = base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0;
            const std::string stem = png ? base.substr(0, base.size() - 4) : base;
            // "a.png" at 1 and 2.5 gives "a-1.png" and "a-2.5.png"; "a" without an extension gives
            // the same names.
            for (double t : ats_) l.shots.push_back({stem + "-" + Show(t) + ".png", t});
        } else {
            return "give one --at per --screenshot, or one --screenshot for several --at";
        }
        return {};
    }
    case RunMode::Autoplay: {
        AutoplayRunOptions& a = c.autoplay;
        a.seed = seed_;
        a.profile = profile_;
        // The order matters: the player fills in the bot's settings first, then the values given
        // by hand replace its reaction and miss rate. Swapped, the player would overwrite them.
        if (player_) player_->ApplyTo(a.settings.bot);
        if (reaction_) a.settings.bot.reactionDelay = *reaction_;
        if (missRate_) a.settings.bot.missRate = *missRate_;
        // The bot's settings check themselves last, on the final mix; their message is passed on
        // as this method's own.
        return a.settings.bot.Check();
    }
    case RunMode::PathPreview:
        c.pathPreview.profile = profile_;
        if (!out_.empty()) c.pathPreview.out = out_;
        return {};
    case RunMode::SkeletonPreview:
        if (frames_) {
            // The option's handler let through up to kMaxFrames, so the sheet's limit is tested
            // here, before the cast to int.
            if (*frames_ > uint64_t(Limits::kMaxSheetFrames))
                return "--frames: a skeleton sheet takes 1 to " + std::to_string(Limits::kMaxSheetFrames) +
                       " figures, got " + std::to_string(*frames_);
            c.skeleton.frames = int(*frames_);
        }
        if (!out_.empty()) c.skeleton.out = out_;
        return {};
    }
    return {};
}

ParsedCommandLine CommandLineParser::Parse(std::span<const std::string> args) {
    ParsedCommandLine result;
    // Fills in `result` and returns a copy of it. `run` stays unset, so a refused line carries a
    // message and exit code 2 but nothing to run.
    auto refuse = [&result](std::string message) {
        result.exitCode = 2;
        result.message = std::move(message);
        return result;
    };
    // A value option last on the line: CLI11's own message names the count, not what is missing.
    if (!args.empty()) {
        const std::string& last = args.back();
        // Options with a minimum of 0 values are flags, which may well stand last. For a trailing
        // "--level" the message is "--level needs a value (N)".
        if (const CLI::Option* o = app_.get_option_no_throw(last); o && o->get_expected_min() > 0)
            return refuse(last + " needs a value (" + o->get_type_name() + ")");
    }
    // An option of one value given twice: CLI11's own message counts results.
    std::vector<std::string> seen;
    for (const std::string& arg : args) {
        // Cuts at "=", so "--seed=1" and "--seed 1" count as the same option; a word without "="
        // is kept whole.
        const std::string name = arg.substr(0, arg.find('='));
        const CLI::Option* o = app_.get_option_no_throw(name);
        // Words that name no option are mostly values or typing errors, which the parse below
        // deals with. Flags may repeat, as may the options in repeatable_.
        if (!o || o->get_expected_min() == 0 || repeatable_.count(o)) continue;
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) return refuse(name + " is given twice");
        seen.push_back(name);
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend()); // CLI11 takes them last first
    // CLI11 reports help and version by throwing as well, and both types derive from ParseError.
    // Their handlers must stand before the general one, or --help would end as a bad command line
    // with exit code 2.
    try {
        app_.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.message = app_.help();
        return result;
    } catch (const CLI::CallForVersion& v) {
        result.message = std::string(v.what()) + "\n";
        return result;
    } catch (const CLI::ParseError& e) {
        return refuse(e.what());
    }
    if (std::vector<std::string> extra = app_.remaining(); !extra.empty()) {
        const std::string& word = extra.front();
        // A word such as "--lvel" is taken for a mistyped option. A stray number, even "-5", is
        // not: it falls through to the message about extra words, as does the 2 in "--at 1 2".
        if (word.rfind("-", 0) == 0 && !ParseReal(word)) return refuse("unknown option \"" + word + "\"");
        return refuse("unexpected \"" + word + "\": each option takes one value, and the command line takes no other words");
    }

    // The mode is named by its option; none names a game run.
    std::vector<std::pair<const char*, RunMode>> named;
    // Collected as a list rather than picked at once, so that two modes on one line can be named
    // in the message.
    if (app_.count("--level")) named.emplace_back("--level", RunMode::Level);
    if (autoplay_) named.emplace_back("--autoplay", RunMode::Autoplay);
    if (app_.count("--preview-path")) named.emplace_back("--preview-path", RunMode::PathPreview);
    if (app_.count("--preview-skeleton")) named.emplace_back("--preview-skeleton", RunMode::SkeletonPreview);
    if (named.size() > 1)
        return refuse(std::string(named[0].first) + " and " + named[1].first + " are different modes; give one");
    // Moved out only now that the handlers have all run, since they write into c_.
    CommandLine c = std::move(c_);
    c.mode = named.empty() ? RunMode::Game : named[0].second;
    // Before CheckMode, so that --at in a game run is refused by name there, as CheckMode's game
    // case does not read it.
    if (std::string bad = ForeignOption(c.mode); !bad.empty()) return refuse(bad);
    if (std::string bad = CheckMode(c); !bad.empty()) return refuse(bad);
    result.run = std::move(c);
    return result;
}

} // namespace

void CommandLine::UseResources(const std::filesystem::path& root) {
    // Sets the folder for all five modes whichever one was chosen, so the caller need not look at
    // the mode. It overwrites a folder given by --resources.
    game.resources = level.resources = autoplay.resources = pathPreview.resources = skeleton.resourceRoot = root;
}

ParsedCommandLine ParseCommandLine(std::span<const std::string> args) {
    // The options bind to the parser's members: one parser per command line.
    CommandLineParser parser;
    return parser.Parse(args);
}

} // namespace slowshot
