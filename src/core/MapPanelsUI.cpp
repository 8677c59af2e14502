/*
 * Passes the level flow's panel requests on to the UIManager on the same game object, and does
 * nothing when there is none. Where the flow would wait for a panel that the scene lacks, it takes
 * the way out itself, so a level cannot hang on a missing screen.
 */
#include "core/MapPanelsUI.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "ui/panels/GamePlayPanel.h"
#include "ui/panels/UIManager.h"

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

void MapPanelsUI::BackToMenu() {
    if (GameManager* gm = GameManager::Instance()) gm->DestroyMapCurrent();
    if (UIManager* ui = Ui()) ui->SetActiveMainMenuPanel(true);
}

// Hiding is passed on even without a panel; just a request to show a missing one drops the level
// and opens the menu.
void MapPanelsUI::SetActiveRevivePanel(bool active) {
    UIManager* ui = Ui();
    if (!ui) return;
    if (UIManager::Has(ui->revivePanel) || !active) ui->SetActiveRevivePanel(active);
    else BackToMenu();
}

void MapPanelsUI::SetActiveWinPanel(bool active) {
    UIManager* ui = Ui();
    if (!ui) return;
    if (UIManager::Has(ui->winPanel) || !active) ui->SetActiveWinPanel(active);
    else BackToMenu();
}

// A missing offer panel counts as an offer the player has already left.
void MapPanelsUI::ShowOffer(MapOffer offer) {
    UIManager* ui = Ui();
    GameManager* gm = GameManager::Instance();
    if (!ui || !gm) return;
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
