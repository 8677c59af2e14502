/*
 * Offers the outfit in `idOutfit` and grants it through a rewarded video. TypeOfPanel picks the
 * get or try button and stores the outfit; both buttons then go through AfterVideo, differing only
 * in the reason and the grant function. A grant closes the panel, as does No Thanks, which appears
 * only after a delay.
 */
#include "ui/panels/NewOutfitPanel.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

void NewOutfitPanel::Awake() {
    if (auto* b = buttonGet.Get()) b->onClick.AddListener([this] { OnclickButtonGet(); }, this);
    if (auto* b = buttonTry.Get()) b->onClick.AddListener([this] { OnclickButtonTry(); }, this);
    if (auto* b = buttonNoThanks.Get()) b->onClick.AddListener([this] { OnclickButtonNoThanks(); }, this);
    if (auto* b = buttonBuy.Get()) b->onClick.AddListener([this] { OnclickButtonBuy(); }, this);
}

// No Thanks is hidden again on each enable, so every showing starts its own three-second wait.
void NewOutfitPanel::OnEnable() {
    if (auto* b = buttonNoThanks.Get()) b->gameObject()->SetActive(false);
    StartRoutine(ShowNoThanksLater());
}

engine::Routine NewOutfitPanel::ShowNoThanksLater() {
    co_await engine::WaitForSeconds(kNoThanksDelay);
    if (auto* b = buttonNoThanks.Get()) b->gameObject()->SetActive(true);
}

void NewOutfitPanel::TypeOfPanel(bool isGetPanel, int idOutfitInPanel) {
    if (auto* b = buttonGet.Get()) b->gameObject()->SetActive(isGetPanel);
    if (auto* b = buttonTry.Get()) b->gameObject()->SetActive(!isGetPanel);
    // Buy is hidden in both forms.
    if (auto* b = buttonBuy.Get()) b->gameObject()->SetActive(false);
    idOutfit = idOutfitInPanel;
    GameManager* gm = GameManager::Instance();
    if (PlayerUI* p = playerUI.Get()) {
        p->ShowSkin(idOutfit);
        p->ShowCurrentGun();
    }
    if (gm) gm->SetViewOutfit(idOutfit);
}

void NewOutfitPanel::OnclickButtonGet() {
    AfterVideo(FirebaseManager::RewardFor::GetNewOutfit, [](GameManager& gm, int outfit) { gm.UnlockOutfit(outfit); });
}

void NewOutfitPanel::OnclickButtonTry() {
    AfterVideo(FirebaseManager::RewardFor::TrySkinPopup, [](GameManager& gm, int outfit) { gm.SetIDOutfitTrying(outfit); });
}

void NewOutfitPanel::AfterVideo(FirebaseManager::RewardFor reason, void (*grant)(GameManager&, int)) {
    if (GameManager* gm = GameManager::Instance())
        gm->ShowVideoReward(
            [self = engine::Ref<NewOutfitPanel>(this), grant] {
                // The panel and the manager are looked up again, since either may be gone when the
                // video ends; then nothing is granted.
                NewOutfitPanel* p = self.Get();
                GameManager* g = GameManager::Instance();
                if (!p || !g) return;
                // Reads `idOutfit` when the callback runs, not when the video was asked for.
                grant(*g, p->idOutfit);
                p->gameObject()->SetActive(false);
            },
            reason);
}

void NewOutfitPanel::OnclickButtonNoThanks() { gameObject()->SetActive(false); }

void NewOutfitPanel::OnclickButtonBuy() {
    if (UIManager* ui = UIManager::Instance()) ui->SetActiveShopPanel(true);
}

} // namespace slowshot
