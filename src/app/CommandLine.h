#pragma once
// The command line of the slowshot executable: one parser for every way of running it.
// `slowshot --help` lists every option by mode; the mode is chosen by the option that names it:
//   (none), --headless, --screenshot FILE, --window-screenshot FILE   a game run
//   --level N                 a level run (headless, or screenshots at --at T)
//   --autoplay                the autoplay bot plays --levels A-B
//   --preview-path TEMPLATE   a picture of a checkpoint segment's action path
//   --preview-skeleton NAME   a contact sheet of a skeleton's animation
// Every mode takes --resources DIR (the data folder, app/ResourceRoot.h); --version prints the
// game's version and exits.
// A bad command line (an unknown option, a missing value, a number of the wrong form or out
// of its range, an option of another mode) is refused with a message and exit code 2.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "autoplay/AutoplaySession.h"
#include "engine/anim/SkeletonPreview.h"

namespace slowshot {

enum class RunMode { Game, Level, Autoplay, PathPreview, SkeletonPreview };

/// The window, a headless run, or one picture of it (src/app/GameRunner.h).
struct GameRunOptions {
    bool headless = false;
    /// Software-rendered picture of the frame at `seconds` (or of the last of `frames`).
    std::string screenshot;
    /// The window's own last frame after `frames` (default 30).
    std::string windowScreenshot;
    double seconds = 1.0;
    std::optional<uint64_t> frames;
    std::optional<uint64_t> seed;
    std::string scene = "Scenes/Game";
    glm::ivec2 size{540, 960};
    bool cheats = false;
    /// The frame statistics shown from the start (the F key shows and hides them anyway).
    bool stats = false;
    /// Where the profile lives; empty: the player's own (SettingsStore::DefaultDirectory).
    std::string profile;
    /// The local platform services' flags, checked and passed on as "--name=value".
    std::vector<std::string> serviceFlags;
    /// The data folder (ResolveResources in app/ResourceRoot.h).
    std::filesystem::path resources;
};

struct LevelShot {
    std::string file;
    double at = 0.0;
};

/// One level through the real shell (src/app/LevelRunner.h).
struct LevelRunOptions {
    int level = 1;
    std::string profile;
    std::optional<uint64_t> seed;
    /// Empty: a headless run to the level's end; else the frames to write, in order.
    std::vector<LevelShot> shots;
    glm::ivec2 size{540, 960};
    std::vector<std::string> serviceFlags;
    std::filesystem::path resources;
};

/// The autoplay bot over a range of levels (src/app/AutoplayRunner.h).
struct AutoplayRunOptions {
    AutoplaySettings settings;
    std::optional<uint64_t> seed;
    std::string profile;
    std::string report;
    std::filesystem::path resources;
};

struct PathPreviewOptions {
    std::string segment;
    std::string out = "path.png";
    std::string profile;
    std::filesystem::path resources;
};

struct CommandLine {
    RunMode mode = RunMode::Game;
    GameRunOptions game;
    LevelRunOptions level;
    AutoplayRunOptions autoplay;
    PathPreviewOptions pathPreview;
    engine::SkeletonPreviewOptions skeleton;
    /// --resources as given; empty: the data is looked for (app/ResourceRoot.h).
    std::string resources;

    /// Hands the data folder found to the chosen run.
    void UseResources(const std::filesystem::path& root);
};

struct ParsedCommandLine {
    /// Set when there is something to run.
    std::optional<CommandLine> run;
    /// Otherwise the exit code: 0 after --help or --version, 2 for a bad command line.
    int exitCode = 0;
    /// The help text or the version (for stdout), or the error (for stderr, without the program's name).
    std::string message;
};

/// Parses the arguments after the program's name.
ParsedCommandLine ParseCommandLine(std::span<const std::string> args);

/// Bounds of the numbers on the command line (named in the messages and in --help).
struct CommandLineLimits {
    static constexpr double kMaxSeconds = 3600.0;
    static constexpr uint64_t kMaxFrames = 216000; // an hour at 60 frames a second
    static constexpr int kMinSize = 16, kMaxSize = 8192;
    static constexpr int kMaxSheetFrames = 256, kMaxSheetColumns = 64;
    static constexpr double kMaxReaction = 10.0;
    static constexpr int kMaxDeaths = 100;
};

} // namespace slowshot
