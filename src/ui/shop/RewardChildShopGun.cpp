/*
 * Draws one gun-shop offer and carries out its purchase. SetUI stores the offer in rewardThis,
 * OnclickButton sends it through a video or the coin payment, and both end in ClaimDone, which
 * grants it. isClaimDone blocks presses and repeated callbacks until SetUI binds the next offer.
 */
#include "ui/shop/RewardChildShopGun.h"

#include <string>

#include "core/GameManager.h"

namespace slowshot {

namespace {
void SetShown(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
} // namespace

void RewardChildShopGun::Awake() {
    if (auto* b = button.Get()) b->onClick.AddListener([this] { OnclickButton(); }, this);
}

// Keeps the flag, the tick and the button in step: a taken offer has a tick and no button to
// press.
void RewardChildShopGun::ShowTaken(bool taken) {
    isClaimDone = taken;
    SetShown(tick.Get(), taken);
    if (auto* b = button.Get()) b->gameObject()->SetActive(!taken);
}

void RewardChildShopGun::SetUI(const RewardInShopGun& reward) {
    rewardThis = reward;
    GameManager* gm = GameManager::Instance();
    const bool coinGift = reward.typeOfRewardInShopGuns == TypeOfRewardInShopGuns::Coin;
    // Ownership is checked for guns only, since for a coin gift the same field holds an amount and
    // would be looked up as a gun id.
    ShowTaken(!coinGift && gm && gm->CheckUnlockGun(reward.idGunOrNumberCoin));
    SetShown(iconMoneyReward.Get(), coinGift);
    if (auto* t = textCoin.Get()) {
        t->gameObject()->SetActive(coinGift);
        if (coinGift) t->SetText(std::to_string(reward.idGunOrNumberCoin));
    }
    if (auto* img = imageGun.Get()) {
        img->gameObject()->SetActive(!coinGift);
        if (!coinGift) {
            // The gun the player holds shows in its selected skin; skin 1 is the icon.
            const int id = reward.idGunOrNumberCoin;
            const int skin = gm ? gm->GetSkinOfPlayersGun(id) : 1;
            // Gun 7 in skin 1 uses sprite "7" of "Gun"; in skin 3 it uses "7_3" of "GunSkin".
            if (skin == 1) img->SetSprite("Gun", std::to_string(id));
            else img->SetSprite("GunSkin", std::to_string(id) + "_" + std::to_string(skin));
        }
    }
    const bool byVideo = reward.typeOfClaim == TypeOfClaim::Ads;
    if (coinGift) {
        SetShown(iconAds.Get(), true);
        SetShown(iconMoney.Get(), false);
    } else {
        SetShown(iconAds.Get(), byVideo);
        SetShown(iconMoney.Get(), !byVideo);
    }
    // A number shows only for a gun sold for coins; a gift or a video offer reads "Free".
    if (auto* t = textNumberMoney.Get())
        t->SetText(coinGift || byVideo ? std::string("Free") : std::to_string(reward.numberMoneyBuyThisReward));
}

void RewardChildShopGun::OnclickButton() {
    if (isClaimDone) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The video can outlast this slot, so the callback holds a Ref and does nothing if the slot is
    // gone.
    engine::Ref<RewardChildShopGun> self(this);
    auto take = [self] {
        if (RewardChildShopGun* s = self.Get()) s->ClaimDone();
    };
    // Both ways hand over the same callback, so the grant happens in ClaimDone and not here.
    if (rewardThis.typeOfClaim == TypeOfClaim::Ads) gm->ShowVideoReward(take, FirebaseManager::RewardFor::ShopGun);
    else gm->UseMoneyFor(take, rewardThis.numberMoneyBuyThisReward);
}

void RewardChildShopGun::ClaimDone() {
    if (isClaimDone) return; // a late video callback must not pay twice
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (rewardThis.typeOfRewardInShopGuns == TypeOfRewardInShopGuns::Coin) gm->AddMoneyReward(rewardThis.idGunOrNumberCoin);
    else gm->UnlockGun(rewardThis.idGunOrNumberCoin);
    // Sets isClaimDone, which makes any later call return at the top.
    ShowTaken(true);
    if (engine::AudioSource* a = openChest.Get()) a->Play();
}

} // namespace slowshot
