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
// through the pointer (core/AutoplayBot.h), so the levels can be won with nobody there.
// MapRun loads the first scene with the stand-in, makes a level the one to play, steps
// fixed frames and reports checkpoints, the level end, or why the level cannot complete.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
class UIManager;

class MapAutoPanels : public engine::Component, public MapPanels {
public:
    bool autoPlay = true;
    /// Real seconds before the stand-in taps a prompt or leaves a panel.
    float answerDelay = 0.5f;

    // What the level flow asked for.
    int tapPrompts = 0;
    int revivePanels = 0;
    int winPanels = 0;
    int mainMenus = 0;
    bool gamePlayPanel = false;
    /// The level counter when the win panel opened (it must still name the finished level).
    int mapWhenWinShown = 0;
    std::vector<MapOffer> offers;

    /// Loads the magazine on showing, as the real gameplay panel does when it opens.
    void SetActiveGamePlayPanel(bool active) override;
    void SetActiveMainMenuPanel(bool active) override;
    void ShowTapToPlay() override;
    void SetActiveRevivePanel(bool active) override;
    void SetActiveWinPanel(bool active) override;
    void ShowOffer(MapOffer offer) override;
    bool CanShowRate() override { return false; }
    void ShowRate() override {}
    void CheckUpdateVersion() override {}
    // No HUD: the level's calls to it have nothing to show.
    void ResetGamePlayPanel() override {}
    void ShowBossHealth(float) override {}
    void ShowTutorial(bool) override {}

    void Update() override;
    static void Reflect(engine::TypeBuilder<MapAutoPanels>&) {}

private:
    enum class Answer { None, Tap, Play, Revive, LeaveWin };
    void Schedule(Answer a);
    Answer pending_ = Answer::None;
    float wait_ = 0.0f;
};

/// Plays the real shell by pointer taps: presses the HUD's tap-to-play prompt, the main
/// menu's play button and the plain exit of an end-of-level panel (win, revive, offers, the
/// new-outfit panel's No thanks) once they have been up for `answerDelay` real seconds. The
/// menu's play waits while an end-of-level panel is open over it or anything else covers it.
///
/// Two choices change the answers (the autoplay bot sets them): `revive` presses the revive
/// panel's Revive (a rewarded video) instead of Restart; `takeFreeOffers` first takes the
/// choice of an offer panel that costs no coins (the gun shop's free offer, the free chest of
/// a lucky draw, the gun-skin spin, the new-outfit panel's Get or Try), once per showing, and
/// then leaves by its exit.
class MapShellPlayer : public engine::Component {
public:
    float answerDelay = 0.5f;
    bool revive = false;
    bool takeFreeOffers = false;
    int taps = 0;  ///< taps on the tap-to-play prompt
    int plays = 0; ///< presses of the main menu's play button
    int exits = 0; ///< presses of an end-of-level panel's plain exit
    int revives = 0;     ///< presses of the revive panel's Revive
    int freeChoices = 0; ///< free choices taken on offer panels

    void Update() override;
    static void Reflect(engine::TypeBuilder<MapShellPlayer>&) {}

private:
    /// The button to press on the end-of-level panel that is open, or nullptr.
    engine::GameObject* PanelAnswer(const UIManager& ui);
    float promptUp_ = 0.0f, menuUp_ = 0.0f, exitUp_ = 0.0f;
    /// The offer panel whose free choice was taken in its current showing.
    engine::Ref<engine::GameObject> offerTaken_;
    engine::Ref<engine::GameObject> lastAnswer_;
};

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
