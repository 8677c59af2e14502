#pragma once
// The level flow's panels when no panel manager runs (the level-flow tests and the benchmarks,
// which measure the level alone): records what the level flow asks for and, with `autoPlay`,
// answers as a player would: taps the tap-to-play prompt, presses play on the main menu,
// revives after a death and leaves the win panel.
#include <vector>

#include "core/MapServices.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace slowshot {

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
    int ratePrompts = 0;
    std::vector<UpdatePrompt> updatePrompts;

    /// Loads the magazine on showing, as the real gameplay panel does when it opens.
    void SetActiveGamePlayPanel(bool active) override;
    void SetActiveMainMenuPanel(bool active) override;
    void ShowTapToPlay() override;
    void SetActiveRevivePanel(bool active) override;
    void SetActiveWinPanel(bool active) override;
    void ShowOffer(MapOffer offer) override;
    /// The prompts are counted, never answered: a level run plays on behind them.
    void ShowRate() override { ++ratePrompts; }
    void ShowUpdatePrompt(UpdatePrompt prompt) override { updatePrompts.push_back(prompt); }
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

} // namespace slowshot
