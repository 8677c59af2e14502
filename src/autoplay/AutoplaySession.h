#pragma once
// An autoplay run: the game's first scene with its real shell, the AutoplayBot at the screen,
// and levels played one after the other through the game's own flow (the win panel returns to
// the menu, whose Play starts the next level), each recorded by AutoplayRecorder.
//
//   AutoplaySession session(engine);            // an engine made with MakeAutoplayConfig
//   session.Begin(settings, error);
//   for (int level = first; level <= last; ++level)
//       if (!session.PlayLevel(level).won) break;
//   session.recorder().Report();
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRecorder.h"
#include "autoplay/MapRun.h"
#include "engine/core/Engine.h"

namespace slowshot {

struct AutoplaySettings {
    int firstLevel = 1;
    int lastLevel = 10;
    AutoplayOptions bot;
    /// Deaths, or losses of the level by any cause (a shot hostage), after which a level
    /// counts as one the bot cannot win.
    int maxDeathsPerLevel = 5;
    /// Game seconds a level (with its deaths and panels) may take before it is given up.
    double maxGameSecondsPerLevel = 600.0;
};

class AutoplaySession {
public:
    /// Game seconds the end panels of a won level may take before the run gives up on them.
    static constexpr double kPanelSeconds = 120.0;

    /// A headless, fixed-step engine: null renderer, silent audio, the profile in `profile`.
    static engine::EngineConfig MakeConfig(const std::filesystem::path& profile, std::optional<uint64_t> seed);
    /// Registers what the first scene and its shell are made of (the executable's list).
    static void RegisterTypes(engine::TypeRegistry& types);

    explicit AutoplaySession(engine::Engine& engine);

    /// Starts the first scene at settings.firstLevel with the bot in place and the platform
    /// services running. False with `error` when the scene cannot start or the options are bad.
    bool Begin(const AutoplaySettings& settings, std::string& error);
    /// Plays `level` (the one the game is on) until it is won and its panels are left, or it
    /// is given up; returns its record.
    const AutoplayLevelRecord& PlayLevel(int level);

    /// Called after every frame PlayLevel steps (timing, pictures).
    std::function<void()> onFrame;

    AutoplayRecorder& recorder() { return recorder_; }
    AutoplayBot* bot() const { return bot_.Get(); }
    MapRun& run() { return run_; }

private:
    /// The game is back at the menu with nothing open over it, or already in a later level,
    /// after `level` was won.
    bool PanelsLeft(int level) const;

    engine::Engine& engine_;
    MapRun run_;
    AutoplayRecorder recorder_;
    AutoplaySettings settings_;
    engine::Ref<AutoplayBot> bot_;
};

} // namespace slowshot
