#pragma once
// The panel manager: holds every screen panel and is the only way they are shown or hidden.
//
// The panels are templates under resources/UI/ listed in `panels`; the manager clones each
// under its canvas when it is created and files it by its root's name ("MainMenuPanel",
// "PausePanel", ...). A panel template that is not listed yet (a later screen) leaves its
// slot empty: showing it logs a warning, and the main menu shows its button disabled.
#include <functional>
#include <string>
#include <vector>

#include "core/MapServices.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "foundation/SingletonDontDestroy.h"

namespace slowshot {

class MainMenuPanel;
class GamePlayPanel;
class NewOutfitPanel;
class PopupReward;
struct RewardData;

class UIManager : public SingletonDontDestroy<UIManager>, public PanelManager {
public:
    /// The canvas and its scaler.
    engine::Ref<engine::ui::Canvas> canvasScaler;
    /// The canvas rectangle.
    engine::Ref<engine::ui::RectTransform> rectCanvas;
    /// Panel templates, cloned under the canvas in this order (later ones draw on top).
    std::vector<engine::TemplateRef> panels;

    // The panels, by role; empty until their screens exist.
    engine::Ref<engine::GameObject> mainMenuPanel, shopPanel, gunsAndOutfitsPanel, settingPanel, dailyMissionsPanel,
        pausePanel, revivePanel, winPanel, gamePlayPanel, spinPanel, newOutfitPanel, invisiblePanel, shopGunsPanel,
        luckyGunShop, luckyOutfitShop, spinSkinGunPanel, popupReward, legacyUpdatePanel, forceUpdatePanel, ratePanel,
        transitionPanel, notice;

    // What the menus ask of the level lifecycle; set when the manager registers with the game
    // manager (RegisterWith).
    /// False when no level can be started (it shows its own notice).
    std::function<bool()> checkCanLoadMap;
    std::function<void()> loadMap;
    std::function<void()> destroyMapCurrent;
    /// The player taps to start running (the tap-to-play prompt).
    std::function<void()> tabToPlay;
    // What the end panels ask of it (UIManagerEndPanels.cpp uses them; unset, the panel logs).
    std::function<void()> restartGame;   ///< the level again from its start
    std::function<void()> playerReSpawn; ///< the player back at the last checkpoint
    std::function<void()> actionEndMap;  ///< the level counts as finished; opens the win panel
    /// Adds one death of the current level and returns the level's deaths (the revive panel).
    std::function<int()> countDeath;

    static void Reflect(engine::TypeBuilder<UIManager>& t) {
        t.Field("canvasScaler", &UIManager::canvasScaler)
            .Field("rectCanvas", &UIManager::rectCanvas)
            .Field("panels", &UIManager::panels);
    }

    void SetActiveMainMenuPanel(bool show);
    void SetActiveGunsAndOutfitsPanel(bool show) { Show(gunsAndOutfitsPanel, show, "guns and outfits browser"); }
    void SetActiveShopPanel(bool show) { Show(shopPanel, show, "coin shop"); }
    void SetActiveSettingPanel(bool show) { Show(settingPanel, show, "settings"); }
    void SetActiveDailyMissionsPanel(bool show) { Show(dailyMissionsPanel, show, "daily missions"); }
    void SetActiveDailyPausePanel(bool show) { Show(pausePanel, show, "pause panel"); }
    void SetActiveRevivePanel(bool show) { Show(revivePanel, show, "revive panel"); }
    void SetActiveWinPanel(bool show) { Show(winPanel, show, "win panel"); }
    void SetActiveGamePlayPanel(bool show) { Show(gamePlayPanel, show, "gameplay panel"); }
    void SetActiveSpinPanel(bool show) { Show(spinPanel, show, "prize wheel"); }
    void SetActiveShopGunsPanel(bool show) { Show(shopGunsPanel, show, "gun shop"); }
    void SetActiveLuckyGunsPanel(bool show) { Show(luckyGunShop, show, "lucky gun draw"); }
    void SetActiveLuckyOutfitPanel(bool show) { Show(luckyOutfitShop, show, "lucky outfit draw"); }
    void SetActiveSpinSkinPanel(bool show) { Show(spinSkinGunPanel, show, "gun skin spin"); }
    /// Shows the new-outfit panel in its get form (true) or try form for outfit `id`.
    void SetActiveNewOutfitPanel(bool isGetPanel, int id);
    void HideNewOutfitPanel() { Show(newOutfitPanel, false, "new-outfit panel"); }
    /// Opens the reward popup for one reward (its callbacks are set by the caller first).
    void SetActivePopupReward(const RewardData& reward);
    void SetActivePopupReward(bool show) { Show(popupReward, show, "reward popup"); }
    void SetActiveRatePanel(bool show) { Show(ratePanel, show, "rate prompt"); }
    void SetActiveForceUpdatePanel(bool show) { Show(forceUpdatePanel, show, "forced update prompt"); }
    void SetActiveLegacyUpdatePanel(bool show) { Show(legacyUpdatePanel, show, "update prompt"); }
    /// Opens the rate prompt two frames later (at the end of the second frame from now).
    void ShowRate();

    /// Whether a panel's screen exists (its template is listed).
    static bool Has(const engine::Ref<engine::GameObject>& panel) { return panel.Get() != nullptr; }
    MainMenuPanel* GetMainMenu() const;
    GamePlayPanel* GetGamePlay() const;
    NewOutfitPanel* GetNewOutfit() const;
    PopupReward* GetPopupReward() const;

    /// 0 (match width) when the reference is at least as wide, for its height, as the screen; else 1.
    static float MatchFor(glm::vec2 reference, glm::ivec2 screen);

    /// Connects the menus to `gm` and registers MapPanelsUI as its level-flow panels.
    void RegisterWith(GameManager& gm) override;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Show(engine::Ref<engine::GameObject>& panel, bool show, const char* what);
    void ApplyScaler();
    glm::ivec2 scaledFor_{0};
};

} // namespace slowshot
