#include "ui/shop/ShopPanel.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Ease.h"
#include "foundation/ProfileValues.h"
#include "ui/panels/PopupReward.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

namespace {
constexpr ShopPanel::Pack kPacks[] = {ShopPanel::Pack::Coin1, ShopPanel::Pack::Coin2, ShopPanel::Pack::Coin3,
                                      ShopPanel::Pack::Amazing};
} // namespace

const char* ShopPanel::Key(Pack pack) {
    switch (pack) {
    case Pack::Coin1: return "adsPackCoin1";
    case Pack::Coin2: return "adsPackCoin2";
    case Pack::Coin3: return "adsPackCoin3";
    case Pack::Amazing: return "adsPackAmazing";
    }
    return "adsPackCoin1";
}

int ShopPanel::Counter(Pack pack) const {
    // Never past the target: a pack's count then pays at its next video and starts over.
    return ReadStoredInt(engine().settings(), {Key(pack), 0, 0, std::max(0, Target(pack) - 1)});
}

int ShopPanel::Target(Pack pack) const {
    switch (pack) {
    case Pack::Coin1: return videoPackCoin1;
    case Pack::Coin2: return videoPackCoin2;
    case Pack::Coin3: return videoPackCoin3;
    case Pack::Amazing: return videoPackAmazing;
    }
    return 1;
}

ButtonAds* ShopPanel::ButtonOf(Pack pack) const {
    switch (pack) {
    case Pack::Coin1: return buttonAdsPackCoin1.Get();
    case Pack::Coin2: return buttonAdsPackCoin2.Get();
    case Pack::Coin3: return buttonAdsPackCoin3.Get();
    case Pack::Amazing: return buttonAdsPackAmazing.Get();
    }
    return nullptr;
}

void ShopPanel::Awake() {
    if (auto* b = buttonBack.Get()) b->onClick.AddListener([this] { OnclickButtonBack(); }, this);
    for (Pack pack : kPacks)
        if (ButtonAds* ads = ButtonOf(pack))
            if (auto* b = ads->button.Get()) b->onClick.AddListener([this, pack] { OnclickButtonPack(pack); }, this);
}

void ShopPanel::OnEnable() {
    // The list from its top: the content is pinned by its top edge, so 0 is the top.
    if (auto* s = scroll.Get()) {
        s->StopMovement();
        if (auto* c = s->content.Get()) c->anchoredPosition.y = 0.0f;
    }
    const auto plus = [](engine::ui::Text* t, int coins) {
        if (t) t->SetText("+" + std::to_string(coins));
    };
    plus(textNumberPackCoin1.Get(), COIN_PACK_SHOP1);
    plus(textNumberPackCoin2.Get(), COIN_PACK_SHOP2);
    plus(textNumberPackCoin3.Get(), COIN_PACK_SHOP3);
    plus(textNumberPackAmazing.Get(), COIN_PACK_AMAZING);
    for (Pack pack : kPacks) ShowProgress(pack);
    for (auto& ref : listTransformEnable)
        if (engine::Transform* t = ref.Get()) t->localScale = glm::vec3(0.0f);
    PopIn(0);
}

void ShopPanel::PopIn(size_t index) {
    if (index >= listTransformEnable.size()) return;
    engine::Transform* t = listTransformEnable[index].Get();
    if (!t) return PopIn(index + 1);
    engine::Ref<ShopPanel> self(this);
    // Real time: the shop also opens over a paused or slowed level.
    engine()
        .tweens()
        .Scale(t, glm::vec3(1.0f), kPopInSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetIgnoreTimeScale()
        .OnComplete([self, index] {
            if (ShopPanel* p = self.Get()) p->PopIn(index + 1);
        });
}

void ShopPanel::OnDisable() {
    for (auto& ref : listTransformEnable)
        if (engine::Transform* t = ref.Get()) engine().tweens().KillTarget(t);
}

void ShopPanel::ShowProgress(Pack pack) {
    if (ButtonAds* ads = ButtonOf(pack))
        if (auto* t = ads->textAds.Get()) t->SetText(std::to_string(Counter(pack)) + "/" + std::to_string(Target(pack)));
}

void ShopPanel::OnclickButtonPack(Pack pack) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    static constexpr FirebaseManager::RewardFor reasons[] = {
        FirebaseManager::RewardFor::PackCoin1, FirebaseManager::RewardFor::PackCoin2,
        FirebaseManager::RewardFor::PackCoin3, FirebaseManager::RewardFor::PackAmazing};
    engine::Ref<ShopPanel> self(this);
    gm->ShowVideoReward(
        [self, pack] {
            if (ShopPanel* p = self.Get()) p->CountVideo(pack);
        },
        reasons[int(pack)]);
}

void ShopPanel::CountVideo(Pack pack) {
    GameManager* gm = GameManager::Instance();
    engine::SettingsStore& store = engine().settings();
    // The count and the pack it completes commit together: a kill can neither pay a pack
    // twice nor take the videos counted for it without paying.
    engine::SettingsStore::Batch step(store);
    int count = Counter(pack) + 1;
    if (count >= Target(pack)) {
        count = 0;
        switch (pack) {
        case Pack::Coin1: if (gm) gm->AddMoneyTween(COIN_PACK_SHOP1); break;
        case Pack::Coin2: if (gm) gm->AddMoneyTween(COIN_PACK_SHOP2); break;
        case Pack::Coin3: if (gm) gm->AddMoneyTween(COIN_PACK_SHOP3); break;
        case Pack::Amazing: PayAmazingPack(); break;
        }
    }
    store.SetInt(Key(pack), count);
    ShowProgress(pack);
}

void ShopPanel::PayAmazingPack() {
    const RewardData outfit{RewardType::PremiumOutfit, ID_OUTFIT_PACK_AMAZING, 1.0f, SizeOfIcon::Big};
    // The entry promises its coins, so they are paid. Premium outfits are owned from the
    // start (granting one is then a no-op), so the outfit is put on as well.
    if (GameManager* gm = GameManager::Instance()) {
        engine::SettingsStore::Batch step(engine().settings()); // the coins and the outfit worn, together
        gm->AddMoneyTween(COIN_PACK_AMAZING);
        outfit.ClaimSkin();
        gm->SetIDCurrentOutfit(ID_OUTFIT_PACK_AMAZING);
    }
    if (auto* e = entryPackAmazing.Get()) e->SetActive(false);
    // The popup shows what was won over the shop; an outfit is taken with Get, so the coin
    // buttons' callbacks of an earlier caller must not linger.
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (PopupReward* popup = ui->GetPopupReward()) {
        popup->noThankAction = nullptr;
        popup->claimX2Action = nullptr;
    }
    ui->SetActivePopupReward(outfit);
}

void ShopPanel::OnclickButtonBack() { gameObject()->SetActive(false); }

} // namespace slowshot
