#pragma once
// The level flow's panels on the panel manager: forwards each MapPanels call to UIManager.
// A screen that is not in the build yet is stepped over the way its own button would end
// it: a missing offer panel ends the level (ActionEndMap), a missing win or revive panel
// returns to the main menu (after a win at the end of the frame, once the level counter has
// advanced), so a level never strands the player.
#include "core/MapServices.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace slowshot {

class UIManager;

class MapPanelsUI : public engine::Component, public MapPanels {
public:
    void SetActiveGamePlayPanel(bool active) override;
    void SetActiveMainMenuPanel(bool active) override;
    void ShowTapToPlay() override;
    void SetActiveRevivePanel(bool active) override;
    void SetActiveWinPanel(bool active) override;
    void ShowOffer(MapOffer offer) override;
    void ShowRate() override;
    void ShowUpdatePrompt(UpdatePrompt prompt) override;
    void ResetGamePlayPanel() override;
    void ShowBossHealth(float progress) override;
    void ShowTutorial(bool show) override;

    static void Reflect(engine::TypeBuilder<MapPanelsUI>&) {}

private:
    UIManager* Ui() const;
    void BackToMenu();
};

} // namespace slowshot
