/*
 * Sets up one reusable popup for whichever reward it is handed and turns its button clicks into
 * the callbacks its caller stored. ActivePoup switches the elements on and off for the kind of
 * reward, because the object still carries the look of the reward before. Outfits and guns are
 * closed with Get, which just hides the popup. Coins are closed with No thanks, which appears
 * after a delay, or through the x2 video, and both of these hide the popup before running their
 * callback.
 */
#include "ui/panels/PopupReward.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"

namespace slowshot {

namespace {
void SetShown(engine::Component* c, bool show) {
    if (c) c->gameObject()->SetActive(show);
}
} // namespace

void PopupReward::Awake() {
    gameplayManager = GameManager::Instance();
    if (auto* b = buttonGet.Get()) b->onClick.AddListener([this] { OnclickButtonGet(); }, this);
    if (auto* b = buttonNoThanks.Get()) b->onClick.AddListener([this] { OnclickButtonNoThanks(); }, this);
    if (auto* b = buttonX2Reward.Get()) b->onClick.AddListener([this] { OnclickButtonX2Reward(); }, this);
}

void PopupReward::ActivePoup(const RewardData& reward) {
    gameObject()->SetActive(true);
    // The delayed routine must not outlive its opening: left running, it would bring up No thanks
    // too early, or on top of an outfit or a gun.
    StopRoutine(noThanks_); // a popup opened again starts its delay again
    GameManager* gm = gameplayManager.Get();
    switch (reward.rewardType) {
    case RewardType::CoinOutfit:
    case RewardType::PremiumOutfit:
        SetShown(textGun.Get(), false);
        SetShown(imageCoin.Get(), false);
        SetShown(gun.Get(), false);
        SetShown(buttonX2Reward.Get(), false);
        SetShown(buttonNoThanks.Get(), false);
        SetShown(buttonGet.Get(), true);
        SetShown(skeleton.Get(), true);
        if (PlayerUI* p = skeleton.Get()) {
            // The number of an outfit reward is its skin id, so 7 selects the skeleton skin
            // "pk_7".
            p->ShowSkin(reward.number);
            p->ShowCurrentGun();
        }
        break;
    case RewardType::Coin:
        SetShown(textGun.Get(), false);
        SetShown(gun.Get(), false);
        SetShown(buttonGet.Get(), false);
        SetShown(skeleton.Get(), false);
        // Hidden until ShowNoThanksLater brings it back, so the x2 offer stands alone for the
        // first 2 seconds.
        SetShown(buttonNoThanks.Get(), false);
        SetShown(imageCoin.Get(), true);
        SetShown(buttonX2Reward.Get(), true);
        noThanks_ = StartRoutine(ShowNoThanksLater());
        if (auto* t = textNumber.Get()) t->SetText("+" + std::to_string(reward.number));
        // A reward of 50 reads "+50" and "+100". These are labels only: what is paid is up to the
        // two callbacks.
        if (auto* t = textX2.Get()) t->SetText("+" + std::to_string(2 * reward.number));
        break;
    case RewardType::Gun:
        SetShown(textGun.Get(), true);
        SetShown(gun.Get(), true);
        // Without a game manager the name stays empty, while the picture, chosen by gun id, is
        // still set.
        if (auto* t = textGun.Get()) t->SetText(gm ? gm->GetDataCurrentGunById(reward.number).nameGun : std::string());
        if (auto* g = gun.Get()) g->SetSprite("Gun", std::to_string(reward.number));
        SetShown(buttonGet.Get(), true);
        SetShown(skeleton.Get(), false); // an earlier outfit reward left it shown
        SetShown(imageCoin.Get(), false);
        SetShown(buttonX2Reward.Get(), false);
        SetShown(buttonNoThanks.Get(), false);
        break;
    }
}

engine::Routine PopupReward::ShowNoThanksLater() {
    co_await engine::WaitForSeconds(kNoThanksDelay);
    SetShown(buttonNoThanks.Get(), true);
}

void PopupReward::OnclickButtonGet() { gameObject()->SetActive(false); }

void PopupReward::OnclickButtonNoThanks() {
    // Hidden before the callback runs, so a callback that opens the popup again is not undone by
    // this line.
    gameObject()->SetActive(false);
    if (noThankAction) noThankAction();
}

void PopupReward::OnclickButtonX2Reward() {
    if (!gameplayManager) return;
    // The video's result can arrive after the popup is gone, hence the Ref checked inside instead
    // of a plain this.
    gameplayManager->ShowVideoReward(
        [self = engine::Ref<PopupReward>(this)] {
            PopupReward* p = self.Get();
            if (!p || !p->gameObject()->activeInHierarchy()) return; // closed meanwhile: paid by No thanks
            p->gameObject()->SetActive(false);
            if (p->claimX2Action) p->claimX2Action();
        },
        FirebaseManager::RewardFor::X2Reward);
}

} // namespace slowshot
