// The executable's one command line: what each mode reads from it, and what it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

using namespace slowshot;

namespace {

using Args = std::vector<std::string>;

// Rebuilds a row's arguments as one readable line, to name the row in a failure. Nothing is
// quoted, so an argument with spaces inside, such as a checkpoint path, can't be told from several
// arguments; the text is for reading and is not parsed again.
std::string Joined(const Args& args) {
    std::string s;
    // The separator goes in front of an argument once there is text before it, so {"--level", "2"}
    // becomes "--level 2" with no space at either end.
    for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
    return s;
}

// A line that must parse: its arguments, the mode they select, and the checks on what was read.
// The checks get the whole CommandLine and look into the part that belongs to the mode, such as
// `game`, `level` or `autoplay`.
struct Good {
    Args args;
    RunMode mode;
    // Called for each row without a test for empty, so a row has to supply one: calling an empty
    // std::function throws.
    std::function<void(const CommandLine&)> expect;
};

// Table of accepted lines. Rows are independent, since each is parsed from its own arguments, so a
// new option can be covered by adding a row without touching the loop at the end.
TEST(CommandLine, EachModeReadsItsOptions) {
    const Good cases[] = {
        {{}, RunMode::Game,
         [](const CommandLine& c) {
             // An empty line is valid and means a plain game run; these are the values that hold
             // when no option is given.
             EXPECT_FALSE(c.game.headless);
             EXPECT_TRUE(c.game.screenshot.empty());
             EXPECT_TRUE(c.game.profile.empty());
             EXPECT_EQ(c.game.size, glm::ivec2(540, 960));
         }},
        {{"--headless", "--frames", "120", "--seed", "7", "--cheats"}, RunMode::Game,
         [](const CommandLine& c) {
             // --headless alone does not pick a mode: here the run stays a game run, while further
             // down the same flag goes with --level and --autoplay.
             EXPECT_TRUE(c.game.headless);
             EXPECT_EQ(c.game.frames, 120u);
             EXPECT_EQ(c.game.seed, 7u);
             EXPECT_TRUE(c.game.cheats);
         }},
        {{"--screenshot", "s.png", "--seconds", "0.5", "--size", "270x480", "--scene", "Scenes/TestScene"}, RunMode::Game,
         [](const CommandLine& c) {
             EXPECT_EQ(c.game.screenshot, "s.png");
             // Half a second has an exact binary form; EXPECT_DOUBLE_EQ would in any case allow a
             // difference of four units in the last place.
             EXPECT_DOUBLE_EQ(c.game.seconds, 0.5);
             EXPECT_EQ(c.game.size, glm::ivec2(270, 480));
             EXPECT_EQ(c.game.scene, "Scenes/TestScene");
         }},
        {{"--screenshot=s.png", "--seconds=3600"}, RunMode::Game,
         [](const CommandLine& c) {
             EXPECT_EQ(c.game.screenshot, "s.png");
             // 3600 is the upper bound and still accepted; the table of bad lines has 3600.5
             // refused. This row also covers the --option=value spelling.
             EXPECT_DOUBLE_EQ(c.game.seconds, 3600.0);
         }},
        // The window takes a profile as the level and autoplay runs do.
        {{"--profile", "/tmp/p"}, RunMode::Game, [](const CommandLine& c) { EXPECT_EQ(c.game.profile, "/tmp/p"); }},
        {{"--window-screenshot", "w.png", "--frames", "20", "--profile", "/tmp/p"}, RunMode::Game,
         [](const CommandLine& c) {
             // A window screenshot has a field of its own, apart from `screenshot`. It goes with
             // --frames here, and the bad lines refuse it together with --headless or
             // --screenshot.
             EXPECT_EQ(c.game.windowScreenshot, "w.png");
             EXPECT_EQ(c.game.frames, 20u);
             EXPECT_EQ(c.game.profile, "/tmp/p");
         }},
        // The services' flags are checked, then passed on as written.
        {{"--ads-fill=0.25", "--offline", "--ads-latency", "3", "--ads-unavailable"}, RunMode::Game,
         [](const CommandLine& c) {
             // The order is left open, but the set must match exactly, with no flag missing or
             // added. A value given as a separate word comes out joined: "--ads-latency", "3" is
             // expected as "--ads-latency=3".
             EXPECT_THAT(c.game.serviceFlags, testing::UnorderedElementsAre("--ads-fill=0.25", "--offline",
                                                                            "--ads-latency=3", "--ads-unavailable"));
         }},
        {{"--headless", "--level", "2", "--profile", "/tmp/p"}, RunMode::Level,
         [](const CommandLine& c) {
             // With --level the values land in `level` and not in `game`, so the profile is looked
             // for there too.
             EXPECT_EQ(c.level.level, 2);
             EXPECT_EQ(c.level.profile, "/tmp/p");
             EXPECT_TRUE(c.level.shots.empty());
         }},
        {{"--level", "100"}, RunMode::Level, [](const CommandLine& c) { EXPECT_EQ(c.level.level, 100); }},
        {{"--level", "4", "--screenshot", "end.png", "--at", "20.5"}, RunMode::Level,
         [](const CommandLine& c) {
             // The size is asserted before the element is read, as shots[0] of an empty list would
             // be undefined behaviour. A failed ASSERT returns from this lambda alone, and the
             // loop goes on to the next row.
             ASSERT_EQ(c.level.shots.size(), 1u);
             // With one time for the file, the name stays as given; the time is added to it when
             // several times share one file.
             EXPECT_EQ(c.level.shots[0].file, "end.png");
             EXPECT_DOUBLE_EQ(c.level.shots[0].at, 20.5);
         }},
        // One file for several times: FILE-T.png each.
        {{"--level", "2", "--screenshot", "a.png", "--at", "1", "--at", "2.5"}, RunMode::Level,
         [](const CommandLine& c) {
             ASSERT_EQ(c.level.shots.size(), 2u);
             // The time goes between the stem and the extension, without needless decimals:
             // "a.png" at 1 gives "a-1.png", and at 2.5 gives "a-2.5.png". Without it both shots
             // would be written to the same file.
             EXPECT_EQ(c.level.shots[0].file, "a-1.png");
             EXPECT_EQ(c.level.shots[1].file, "a-2.5.png");
             EXPECT_DOUBLE_EQ(c.level.shots[1].at, 2.5);
         }},
        {{"--level", "2", "--screenshot", "a.png", "--at", "1", "--screenshot", "b.png", "--at", "0"}, RunMode::Level,
         [](const CommandLine& c) {
             ASSERT_EQ(c.level.shots.size(), 2u);
             // Two files with two times pair up in the order given: a.png at 1, b.png at 0. The
             // names stay untouched, the times need not rise, and 0 is a valid time.
             EXPECT_EQ(c.level.shots[1].file, "b.png");
             EXPECT_DOUBLE_EQ(c.level.shots[1].at, 0.0);
         }},
        {{"--level", "2", "--screenshot", "a.png", "--size", "270x480"}, RunMode::Level,
         [](const CommandLine& c) {
             ASSERT_EQ(c.level.shots.size(), 1u);
             // A level screenshot without --at is taken at 1 second.
             EXPECT_DOUBLE_EQ(c.level.shots[0].at, 1.0);
             EXPECT_EQ(c.level.size, glm::ivec2(270, 480));
         }},
        {{"--headless", "--autoplay", "--levels", "1-3", "--seed", "7", "--report", "r.json", "--miss-rate", "0.3",
          "--reaction", "0.25", "--die-in", "1:revive", "--die-in", "3", "--take-offers", "--collection", "--never-shoot",
          "--shoot-hostages", "--max-deaths", "0", "--profile", "/tmp/p"},
         RunMode::Autoplay,
         [](const CommandLine& c) {
             // What steers the run sits in `settings`, and the simulated player's traits in
             // `settings.bot`; seed, report and profile are kept beside them in `autoplay`.
             const AutoplaySettings& s = c.autoplay.settings;
             EXPECT_EQ(s.firstLevel, 1);
             EXPECT_EQ(s.lastLevel, 3);
             EXPECT_EQ(c.autoplay.seed, 7u);
             EXPECT_EQ(c.autoplay.report, "r.json");
             EXPECT_EQ(c.autoplay.profile, "/tmp/p");
             // 0.3 has no exact binary form, so the comparison is made in float with a small
             // tolerance instead of by plain equality.
             EXPECT_FLOAT_EQ(s.bot.missRate, 0.3f);
             EXPECT_FLOAT_EQ(s.bot.reactionDelay, 0.25f);
             // --die-in may be repeated and builds a list in the order given, unlike --level,
             // whose second use is an error.
             ASSERT_EQ(s.bot.deaths.size(), 2u);
             EXPECT_EQ(s.bot.deaths[0].level, 1);
             EXPECT_TRUE(s.bot.deaths[0].revive);
             EXPECT_EQ(s.bot.deaths[1].level, 3);
             // A bare level, "3", leaves revive off; "1:revive" turns it on.
             EXPECT_FALSE(s.bot.deaths[1].revive);
             EXPECT_TRUE(s.bot.takeFreeOffers);
             EXPECT_TRUE(s.bot.collection);
             EXPECT_TRUE(s.bot.neverShoot);
             EXPECT_TRUE(s.bot.shootHostages);
             // Zero is a real limit here, the lowest of the accepted range 0 to 100, and must
             // arrive as 0 rather than be taken for a missing value.
             EXPECT_EQ(s.maxDeathsPerLevel, 0);
         }},
        // A named player sets the whole human model; --reaction and --miss-rate, before or after
        // it, win over its values and leave the rest.
        {{"--autoplay", "--player", "casual"}, RunMode::Autoplay,
         [](const CommandLine& c) {
             // The named player alone: all four values come from "casual", as the line gives no
             // --reaction or --miss-rate.
             const AutoplayOptions& b = c.autoplay.settings.bot;
             EXPECT_FLOAT_EQ(b.reactionDelay, 0.25f);
             EXPECT_FLOAT_EQ(b.reactionSpread, 0.04f);
             EXPECT_FLOAT_EQ(b.missRate, 0.10f);
             EXPECT_FLOAT_EQ(b.pressesPerSecond, 6.0f);
         }},
        {{"--autoplay", "--player", "expert"}, RunMode::Autoplay,
         [](const CommandLine& c) {
             const AutoplayOptions& b = c.autoplay.settings.bot;
             EXPECT_FLOAT_EQ(b.reactionDelay, 0.15f);
             EXPECT_FLOAT_EQ(b.missRate, 0.0f);
         }},
        {{"--autoplay", "--reaction", "0.3", "--player", "beginner"}, RunMode::Autoplay,
         [](const CommandLine& c) {
             const AutoplayOptions& b = c.autoplay.settings.bot;
             // --reaction stands before --player and still wins: 0.3 replaces the beginner's 0.40,
             // which the row after next shows. Applying the options simply from left to right
             // would let the preset overwrite it. The spread, miss rate and press rate below stay
             // the beginner's.
             EXPECT_FLOAT_EQ(b.reactionDelay, 0.3f);
             EXPECT_FLOAT_EQ(b.reactionSpread, 0.08f);
             EXPECT_FLOAT_EQ(b.missRate, 0.20f);
             EXPECT_FLOAT_EQ(b.pressesPerSecond, 4.0f);
         }},
        {{"--autoplay", "--player", "beginner", "--miss-rate", "0"}, RunMode::Autoplay,
         [](const CommandLine& c) {
             const AutoplayOptions& b = c.autoplay.settings.bot;
             EXPECT_FLOAT_EQ(b.reactionDelay, 0.40f);
             // An explicit 0 counts as given and replaces the beginner's 0.20, while the reaction
             // delay keeps its preset 0.40. A parser that took 0 to mean "not set" would fail
             // here.
             EXPECT_FLOAT_EQ(b.missRate, 0.0f);
         }},
        {{"--autoplay", "--levels", "4"}, RunMode::Autoplay,
         [](const CommandLine& c) {
             // A single number stands for a range of one level, so "4" sets both ends to 4.
             EXPECT_EQ(c.autoplay.settings.firstLevel, 4);
             EXPECT_EQ(c.autoplay.settings.lastLevel, 4);
         }},
        {{"--preview-path", "Checkpoint/Map 1/Check Point 1", "--out", "cp.png"}, RunMode::PathPreview,
         [](const CommandLine& c) {
             // The path holds spaces but is one element of the vector, as a shell would pass it
             // when quoted, and it must come through whole.
             EXPECT_EQ(c.pathPreview.segment, "Checkpoint/Map 1/Check Point 1");
             EXPECT_EQ(c.pathPreview.out, "cp.png");
         }},
        {{"--preview-skeleton", "enemy", "--animation", "run", "--frames", "8", "--columns", "4", "--aim", "-30",
          "--gun", "rifle", "--over", "shoot", "--skin", "pk_3", "--flip", "--out", "s.png"},
         RunMode::SkeletonPreview,
         [](const CommandLine& c) {
             const engine::SkeletonPreviewOptions& k = c.skeleton;
             EXPECT_EQ(k.skeleton, "enemy");
             EXPECT_EQ(k.animation, "run");
             // The same word as a game run's --frames, but with its own field and bounds: here it
             // is the number of figures on the sheet, and the bad lines refuse 300 because a sheet
             // takes 1 to 256.
             EXPECT_EQ(k.frames, 8);
             EXPECT_EQ(k.columns, 4);
             // "-30" starts with a dash and must still be read as the value of --aim, not as an
             // option. Plain equality is enough, since -30 is exact in float.
             EXPECT_EQ(k.aimDegrees, -30.0f);
             EXPECT_EQ(k.gun, "rifle");
             EXPECT_EQ(k.over, "shoot");
             EXPECT_EQ(k.skin, "pk_3");
             EXPECT_TRUE(k.flip);
             // --skin names one skin and must leave the separate `skins` switch off.
             EXPECT_FALSE(k.skins);
             EXPECT_EQ(k.out, "s.png");
         }},
        // The data folder is an option of every mode, kept as given for the executable to look at.
        {{"--resources", "/opt/data"}, RunMode::Game, [](const CommandLine& c) { EXPECT_EQ(c.resources, "/opt/data"); }},
        {{"--level", "2", "--resources=d"}, RunMode::Level, [](const CommandLine& c) { EXPECT_EQ(c.resources, "d"); }},
        {{"--autoplay", "--resources", "d"}, RunMode::Autoplay, [](const CommandLine& c) { EXPECT_EQ(c.resources, "d"); }},
        {{"--preview-path", "Checkpoint/Map 1/Check Point 1", "--resources", "d"}, RunMode::PathPreview,
         [](const CommandLine& c) { EXPECT_EQ(c.resources, "d"); }},
        {{"--preview-skeleton", "player", "--resources", "d"}, RunMode::SkeletonPreview,
         [](const CommandLine& c) { EXPECT_EQ(c.resources, "d"); }},
        {{"--headless"}, RunMode::Game, [](const CommandLine& c) { EXPECT_EQ(c.resources, ""); }},
    };
    for (const Good& g : cases) {
        // Adds the row's command line to any failure reported until the end of this pass,
        // including those raised inside the row's lambda, whose own position would not tell which
        // arguments were parsed.
        SCOPED_TRACE(Joined(g.args));
        ParsedCommandLine p = ParseCommandLine(g.args);
        // An ASSERT, because the lines below dereference p.run. A refused row therefore ends the
        // whole test and leaves the later rows unchecked; the parser's message is printed to show
        // why.
        ASSERT_TRUE(p.run) << p.message;
        EXPECT_EQ(p.run->mode, g.mode);
        // Runs even when the mode differed, so one failure can show both the wrong mode and the
        // values that were read.
        g.expect(*p.run);
    }
}

// A line that must be refused, with the text its error has to contain.
struct Bad {
    Args args;
    // Matched as a substring, so a row can pin the option, the range and the quoted value, or just
    // the part that matters. It must not be empty: an empty string is found in any message and
    // would check nothing.
    const char* message; // a part of the error
};

// Table of refused lines. Bounds are mostly tried just outside the range, as with levels 0 and 101
// or frames 0 and 216001, while their accepted side is covered partly by the table of good lines,
// such as level 100.
TEST(CommandLine, BadLinesAreRefusedWithTheReason) {
    const Bad cases[] = {
        // Times: finite, within an hour, and numbers at all.
        {{"--level", "2", "--screenshot", "a.png", "--at", "inf"}, "--at: expected seconds of game time from 0 to 3600, got \"inf\""},
        {{"--level", "2", "--screenshot", "a.png", "--at", "1e9"}, "from 0 to 3600, got \"1e9\""},
        {{"--level", "2", "--screenshot", "a.png", "--at", "-3"}, "from 0 to 3600, got \"-3\""},
        {{"--level", "2", "--screenshot", "a.png", "--at", "abc"}, "from 0 to 3600, got \"abc\""},
        {{"--level", "2", "--screenshot", "a.png", "--at", "nan"}, "from 0 to 3600, got \"nan\""},
        {{"--level", "2", "--screenshot", "a.png", "--at", "0x10"}, "got \"0x10\""},
        {{"--screenshot", "a.png", "--seconds", "1e30"}, "--seconds: expected seconds of game time from 0 to 3600"},
        {{"--screenshot", "a.png", "--seconds", "3600.5"}, "from 0 to 3600"},
        // Levels: whole numbers from 1 to the last level there can be.
        {{"--level", "3abc"}, "--level: expected a level from 1 to 100, got \"3abc\""},
        {{"--level", "99999999999"}, "from 1 to 100, got \"99999999999\""},
        {{"--level", "0"}, "from 1 to 100"},
        {{"--level", "101"}, "from 1 to 100"},
        {{"--level", "+3"}, "from 1 to 100"},
        {{"--level", "2.0"}, "from 1 to 100"},
        {{"--frames", "0"}, "--frames: expected a number of frames from 1 to 216000"},
        {{"--frames", "216001"}, "from 1 to 216000"},
        {{"--frames", "many"}, "from 1 to 216000"},
        {{"--seed", "-1"}, "--seed: expected a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed: expected a whole number"},
        {{"--size", "12"}, "--size: expected WIDTHxHEIGHT, each from 16 to 8192"},
        {{"--size", "10x10"}, "each from 16 to 8192"},
        {{"--size", "540x"}, "each from 16 to 8192"},
        {{"--ads-fill=1.5"}, "--ads-fill: expected a share of video loads from 0 to 1"},
        {{"--ads-video-seconds", "-1"}, "from 0 to 120"},
        // Unknown words, missing values, repeats.
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--headless", "--cheat"}, "unknown option \"--cheat\""},
        {{"stray"}, "unexpected \"stray\""},
        {{"--level"}, "--level needs a value"},
        {{"--level", "2", "--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", "--seconds", "2"}, "--screenshot: needs a value before the option \"--seconds\""},
        {{"--screenshot=", "--seconds", "2"}, "--screenshot"},
        {{"--profile", ""}, "--profile: needs a value"},
        {{"--level", "1", "--level", "2"}, "--level is given twice"},
        {{"--resources", "a", "--resources", "b"}, "--resources is given twice"},
        {{"--resources"}, "--resources needs a value (DIR)"},
        {{"--resources", "--headless"}, "--resources: needs a value before the option \"--headless\""},
        {{"--level", "2", "--screenshot", "a.png", "--at", "1", "2"}, "unexpected \"2\""},
        // Options of another mode, and modes together.
        {{"--levels", "1-3"}, "--levels is not an option of a game run"},
        {{"--level", "1", "--cheats"}, "--cheats is not an option of a level run"},
        {{"--autoplay", "--screenshot", "a.png"}, "--screenshot is not an option of an autoplay run"},
        {{"--preview-path", "Checkpoint/Map 1/Check Point 1", "--seed", "3"}, "--seed is not an option of a path preview"},
        {{"--preview-skeleton", "player", "--profile", "/tmp/p"}, "--profile is not an option of a skeleton preview"},
        {{"--level", "1", "--autoplay"}, "--level and --autoplay are different modes"},
        // What only the whole line shows.
        {{"--level", "1", "--at", "1"}, "--at is the time of a --screenshot"},
        {{"--level", "1", "--screenshot", "a.png", "--screenshot", "b.png", "--at", "1", "--at", "2", "--at", "3"},
         "give one --at per --screenshot"},
        {{"--screenshot", "a.png", "--screenshot", "b.png"}, "a game run writes one --screenshot"},
        {{"--screenshot", "a.png", "--window-screenshot", "b.png"}, "not both"},
        {{"--window-screenshot", "a.png", "--headless"}, "leave out --headless"},
        {{"--seconds", "2"}, "--seconds is the time of a --screenshot"},
        {{"--screenshot", "a.png", "--seconds", "2", "--frames", "10"}, "--seconds or --frames"},
        // The autoplay run's numbers.
        {{"--autoplay", "--levels", "0-3"}, "within 1 to 100"},
        {{"--autoplay", "--levels", "3-2"}, "within 1 to 100, got \"3-2\""},
        {{"--autoplay", "--levels", "1-101"}, "within 1 to 100"},
        {{"--autoplay", "--die-in", "2:fly"}, "--die-in: expected LEVEL, LEVEL:revive or LEVEL:restart"},
        {{"--autoplay", "--die-in", "0"}, "with a level within 1 to 100"},
        {{"--autoplay", "--miss-rate", "2"}, "--miss-rate: expected a probability from 0 to 1"},
        {{"--autoplay", "--reaction", "-1"}, "--reaction: expected real seconds from 0 to 10"},
        {{"--autoplay", "--player", "pro"}, "--player: expected one of expert, casual, beginner, got \"pro\""},
        {{"--level", "1", "--player", "casual"}, "--player is not an option of a level run"},
        {{"--autoplay", "--max-deaths", "101"}, "--max-deaths: expected a number of deaths from 0 to 100"},
        // The skeleton sheet's own bounds.
        {{"--preview-skeleton", "player", "--frames", "300"}, "a skeleton sheet takes 1 to 256 figures"},
        {{"--preview-skeleton", "player", "--columns", "0"}, "--columns: expected a number of columns from 1 to 64"},
        {{"--preview-skeleton", "player", "--gun", "bazooka"}, "--gun: expected pistol or rifle"},
        {{"--preview-skeleton", "player", "--aim", "nan"}, "--aim: expected degrees from -360 to 360"},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(Joined(b.args));
        ParsedCommandLine p = ParseCommandLine(b.args);
        // A refused line yields no run at all, not a partly filled one. These are EXPECTs, as
        // nothing below needs a run, so one pass reports every row that fails.
        EXPECT_FALSE(p.run);
        // 2 marks a bad command line, apart from the 0 that --help gives.
        EXPECT_EQ(p.exitCode, 2);
        // find returns npos when the text is absent; the full message is then printed beside the
        // expected part.
        EXPECT_NE(p.message.find(b.message), std::string::npos) << p.message;
    }
}

TEST(CommandLine, HelpListsTheOptionsOfEveryMode) {
    // Naming Args makes the braces a vector of one string. Help is no run either, so the exit code
    // is what tells it from an error: 0 here.
    ParsedCommandLine p = ParseCommandLine(Args{"--help"});
    EXPECT_FALSE(p.run);
    EXPECT_EQ(p.exitCode, 0);
    // Each entry must start a line of the help after exactly two spaces, its value placeholder
    // included. The line break and indent in the search text keep a mention inside another
    // option's description from passing for the entry itself.
    for (const char* option : {"--headless", "--profile DIR", "--screenshot FILE", "--seconds S", "--window-screenshot FILE",
                               "--ads-fill F", "--offline", "--level N", "--at S", "--autoplay", "--levels A-B",
                               "--die-in", "--max-deaths N", "--preview-path TEMPLATE", "--preview-skeleton NAME",
                               "--gun pistol|rifle", "--scene PATH"})
        EXPECT_NE(p.message.find(std::string("\n  ") + option), std::string::npos) << option << "\n" << p.message;
}

} // namespace
