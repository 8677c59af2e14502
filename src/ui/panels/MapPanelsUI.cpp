/*
 * Carries the level flow's requests to the UIManager on the same game object, looked up afresh
 * through Ui() on each call; without one nothing is shown. HUD requests go one step further,
 * through GetGamePlay(), and are dropped while that returns null. Win, revive and offer requests
 * first ask UIManager::Has whether the panel is there, and so choose between showing it and
 * leaving the level.
 */
#include "ui/panels/MapPanelsUI.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "ui/panels/BossHealthBar.h"
#include "ui/panels/GamePlayPanel.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

UIManager* MapPanelsUI::Ui() const { return gameObject()->GetComponent<UIManager>(); }

void MapPanelsUI::SetActiveGamePlayPanel(bool active) {
    if (UIManager* ui = Ui()) ui->SetActiveGamePlayPanel(active);
}

void MapPanelsUI::SetActiveMainMenuPanel(bool active) {
    if (UIManager* ui = Ui()) ui->SetActiveMainMenuPanel(active);
}

void MapPanelsUI::ShowTapToPlay() {
    if (UIManager* ui = Ui())
        if (GamePlayPanel* hud = ui->GetGamePlay()) hud->ShowTapToPlay();
}

void MapPanelsUI::ResetGamePlayPanel() {
    if (UIManager* ui = Ui())
        if (GamePlayPanel* hud = ui->GetGamePlay()) hud->ReSetUI();
}

void MapPanelsUI::ShowBossHealth(float progress) {
    UIManager* ui = Ui();
    GamePlayPanel* hud = ui ? ui->GetGamePlay() : nullptr;
    if (BossHealthBar* bar = hud ? hud->bossHealthBar.Get() : nullptr) bar->SetProgress(progress);
}

void MapPanelsUI::ShowTutorial(bool show) {
    UIManager* ui = Ui();
    if (GamePlayPanel* hud = ui ? ui->GetGamePlay() : nullptr) hud->ActiveTutorial(show);
}

void MapPanelsUI::ShowRate() {
    if (UIManager* ui = Ui()) ui->ShowRate();
}

void MapPanelsUI::ShowUpdatePrompt(UpdatePrompt prompt) {
    UIManager* ui = Ui();
    if (!ui) return;
    if (prompt == UpdatePrompt::Forced) ui->SetActiveForceUpdatePanel(true);
    else ui->SetActiveLegacyUpdatePanel(true);
}

// The map is destroyed before the menu opens; the menu opens even when there is no GameManager.
void MapPanelsUI::BackToMenu() {
    if (GameManager* gm = GameManager::Instance()) gm->DestroyMapCurrent();
    if (UIManager* ui = Ui()) ui->SetActiveMainMenuPanel(true);
}

void MapPanelsUI::SetActiveRevivePanel(bool active) {
    UIManager* ui = Ui();
    if (!ui) return;
    // A hide request is passed on even when the panel is missing, so only a request to show it can
    // end in the menu.
    if (UIManager::Has(ui->revivePanel) || !active) ui->SetActiveRevivePanel(active);
    else BackToMenu();
}

void MapPanelsUI::SetActiveWinPanel(bool active) {
    UIManager* ui = Ui();
    if (!ui) return;
    if (UIManager::Has(ui->winPanel) || !active) {
        ui->SetActiveWinPanel(active);
        return;
    }
    // The level end opens the win panel before it advances the level counter: the menu waits
    // for the end of the frame, so its strip shows the next level as the current one.
    StartRoutine([](engine::Ref<MapPanelsUI> self) -> engine::Routine {
        co_await engine::EndOfFrame();
        // `self` is a parameter, so the coroutine frame keeps it after the lambda is gone; it is
        // resolved here because the component may have been destroyed during the wait.
        if (MapPanelsUI* p = self.Get()) p->BackToMenu();
    }(engine::Ref<MapPanelsUI>(this)));
}

void MapPanelsUI::ShowOffer(MapOffer offer) {
    UIManager* ui = Ui();
    GameManager* gm = GameManager::Instance();
    if (!ui || !gm) return;
    // Points at the manager's own field; an offer outside the cases leaves it null and ends the
    // level like a missing panel.
    engine::Ref<engine::GameObject>* panel = nullptr;
    switch (offer) {
    case MapOffer::GunShop: panel = &ui->shopGunsPanel; break;
    case MapOffer::LuckyGun: panel = &ui->luckyGunShop; break;
    case MapOffer::LuckyOutfit: panel = &ui->luckyOutfitShop; break;
    case MapOffer::SpinSkinGun: panel = &ui->spinSkinGunPanel; break;
    }
    if (panel && UIManager::Has(*panel)) (*panel)->SetActive(true);
    else gm->ActionEndMap(); // as the offer's exit button does
}

} // namespace slowshot
