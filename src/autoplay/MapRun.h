#pragma once
// Plays levels through the game's real flow with nobody at the screen: the headless level
// runner, the end-to-end tests, the benchmarks and the window use it.
//
// With `shell` set, the first scene starts with the real panel manager and audio manager
// (the templates of kShellTemplates, instantiated just after the scene: the scene format does not
// nest templates, and the panel list stays in one place, "UI/UIManager"). MapShellPlayer then
// plays as a person would, by pointer taps on the real buttons (tap-to-play, the main menu's
// play); the screens not in the build yet are stepped over by MapPanelsUI.
//
// Without `shell`, MapAutoPanels stands in for the panel manager (the level-flow tests and
// the benchmarks, which measure the level alone). It records what the level flow asks
// for and, when `autoPlay` is set, answers as a player would: it taps the tap-to-play
// prompt, presses play on the main menu, revives after a death and leaves the win panel.
// In both, `autoPlay` also puts an AutoplayBot at the screen, which shoots the levels' enemies
// through the pointer (autoplay/AutoplayBot.h), so the levels can be won with nobody there.
// MapRun loads the first scene with the stand-in, makes a level the one to play, steps
// fixed frames and reports checkpoints, the level end, or why the level cannot complete.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "autoplay/MapAutoPanels.h"
#include "autoplay/MapShellPlayer.h"
#include "core/MapServices.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/reactive/Subject.h"

namespace engine {
class Engine;
}

namespace slowshot {

class GameManager;
class AutoplayBot;

struct MapRunCheckpoint {
    int number = 0; ///< 1 for the first marker
    double gameSeconds = 0.0;
    uint64_t frame = 0;
};

struct MapRunResult {
    bool completed = false;
    std::string reason; ///< why the level could not complete
    double gameSeconds = 0.0;
    uint64_t frames = 0;
    double wallMs = 0.0;
    std::vector<MapRunCheckpoint> checkpoints;
};

class MapRun {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr const char* kFirstScene = "Scenes/Game";
    /// The parts of the first scene that are templates of their own, made before it.
    static constexpr const char* kShellTemplates[] = {"UI/AudioManager", "UI/UIManager"};

    /// The real panels instead of the stand-in (set before Begin).
    bool shell = false;

    explicit MapRun(engine::Engine& engine) : engine_(engine) {}
    ~MapRun();
    MapRun(const MapRun&) = delete;
    MapRun& operator=(const MapRun&) = delete;

    /// Loads the first scene with the real shell or the stand-in panels and stores `level` as
    /// the level to play (0: the profile's own counter). `autoPlay`: answer as a player would.
    bool Begin(int level, bool autoPlay, std::string& error);
    /// Puts the autoplay bot at the screen to shoot the levels' enemies through the pointer.
    /// `answerPanels`: its MapShellPlayer also answers the real shell's panels; false leaves
    /// them to the caller (a test that presses them itself). Begin does this for `autoPlay`.
    AutoplayBot* AddShooter(bool answerPanels);
    /// One fixed frame.
    void Step();
    /// Steps until the level ends (the counter advances), or fails with the reason.
    MapRunResult RunToEnd(double maxGameSeconds = 300.0);
    /// Makes `level` the one RunToEnd waits for, once the game itself has moved on to it
    /// (several levels in one run); the checkpoints reached so far are forgotten.
    void ContinueWith(int level);

    GameManager* gameManager() const;
    MapAutoPanels* panels() const { return panels_.Get(); }
    MapShellPlayer* shellPlayer() const { return shellPlayer_.Get(); }
    int level() const { return level_; }
    /// Called for every checkpoint reached, as it is reached.
    std::function<void(const MapRunCheckpoint&)> onCheckpoint;
    /// Called after every frame RunToEnd steps; returning false ends the run there, with
    /// the reason it set.
    std::function<bool(std::string& reason)> onFrame;

private:
    engine::Engine& engine_;
    engine::Ref<MapAutoPanels> panels_;
    engine::Ref<MapShellPlayer> shellPlayer_;
    engine::Subscription checkpoints_;
    std::vector<MapRunCheckpoint> reached_;
    int level_ = 1;
};

/// Registers the stand-in panel types (the game's own types come from RegisterGameTypes,
/// the shell's from RegisterUiTypes).
void RegisterMapRunTypes(engine::TypeRegistry& types);

} // namespace slowshot
