#include "ui/shop/SpinSkinGunPanel.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/RxManager.h"
#include "ui/shop/OfferExit.h"

namespace slowshot {

void SpinSkinGunPanel::Awake() {
    if (auto* b = buttonExit.Get()) b->onClick.AddListener([this] { OnclickButtonExit(); }, this);
    if (auto* b = buttonSpin.Get()) b->onClick.AddListener([this] { OnclickButtonSpin(); }, this);
}

bool SpinSkinGunPanel::IsFreeSpin() const {
    GameManager* gm = GameManager::Instance();
    return gm && gm->Map() == gm->GetFirstLevelSpinSkinGun();
}

void SpinSkinGunPanel::SetStrip(float y) {
    if (auto* c = content.Get()) c->anchoredPosition = {0.0f, y};
}

void SpinSkinGunPanel::OnEnable() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (auto* b = buttonSpin.Get()) b->gameObject()->SetActive(true);
    if (auto* t = textPrize.Get()) t->gameObject()->SetActive(false);
    if (auto* t = textExit.Get()) t->SetText("NO, THANKS");
    SetStrip(0.0f);
    const bool free = IsFreeSpin();
    if (auto* t = textInButtonSpin.Get()) {
        t->SetText(free ? "FREE" : "SPIN");
        t->alignment = free ? engine::ui::Alignment::MiddleRight : engine::ui::Alignment::MiddleCenter;
    }
    if (auto* i = iconAds.Get()) i->SetActive(!free);

    dataReward = gm->GetRandomIDSkinGunInSpinSkinGunPanel();
    if (auto* g = coinGift.Get()) g->SetActive(!dataReward);
    if (auto* t = textCoinGift.Get()) t->SetText("+" + std::to_string(GameManager::MONEY_REPLACE_IF_FULL_GUNS_IN_SHOP_GUNS));
    engine::ui::RectTransform* strip = content.Get();
    if (!strip) return;
    strip->gameObject()->SetActive(bool(dataReward));
    const size_t n = strip->transform()->childCount();
    for (size_t i = 0; i < n; ++i) {
        auto* card = strip->transform()->GetChild(i)->gameObject()->GetComponent<SkinGunCard>();
        if (!card) continue;
        card->SetUI(dataReward && n >= 2 && i == n - 2 ? *dataReward : gm->GetRandomIdSkinGun());
    }
}

// A roll cut short by closing still ends on its prize (owned since the spin started).
void SpinSkinGunPanel::OnDisable() { roll_.Kill(true); }

void SpinSkinGunPanel::OnclickButtonSpin() {
    if (auto* b = buttonSpin.Get()) b->gameObject()->SetActive(false);
    if (IsFreeSpin()) {
        RotateSkin();
        return;
    }
    if (GameManager* gm = GameManager::Instance()) {
        engine::Ref<SpinSkinGunPanel> self(this);
        gm->ShowVideoReward(
            [self] {
                if (SpinSkinGunPanel* p = self.Get(); p && p->gameObject()->activeInHierarchy()) p->RotateSkin();
            },
            FirebaseManager::RewardFor::SpinSkinGun);
    }
}

void SpinSkinGunPanel::RotateSkin() {
    if (!dataReward) { // nothing to roll for: the coin gift
        if (GameManager* gm = GameManager::Instance()) gm->AddMoneyReward(GameManager::MONEY_REPLACE_IF_FULL_GUNS_IN_SHOP_GUNS);
        if (auto* g = coinGift.Get()) g->SetActive(false);
        if (auto* t = textExit.Get()) t->SetText("CONTINUE");
        return;
    }
    // Granted now, when it is paid for (a free spin taken, a video watched): a game killed
    // during the roll keeps the skin. The roll only shows which one it was.
    // A skin won for the gun in hand is also put on, so the next level shows it; one won for
    // another gun is only owned.
    if (GameManager* gm = GameManager::Instance()) {
        engine::SettingsStore::Batch grant(engine().settings());
        gm->UnlockSkinGun(dataReward->idGun, dataReward->idSKin);
        if (dataReward->idGun == gm->GetIDCurrentGun() && gm->CheckUnlockSkinGun(dataReward->idGun, dataReward->idSKin))
            gm->SetIDSkinCurrentGun(dataReward->idSKin);
    }
    SetStrip(0.0f);
    RxManager::ActiveInvisiblePanel.Publish(kRollSeconds);
    roll_.Kill();
    engine::Ref<SpinSkinGunPanel> self(this);
    roll_ = engine()
                .tweens()
                .Float(0.0f, kRollDistance, kRollSeconds,
                       [self](float y) {
                           if (SpinSkinGunPanel* p = self.Get()) p->SetStrip(y);
                       })
                .SetTarget(this)
                .OnComplete([self] {
                    if (SpinSkinGunPanel* p = self.Get()) p->Reveal();
                });
}

void SpinSkinGunPanel::Reveal() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !dataReward) return;
    // The prize is revealed under the marker's card, and the way out is no longer a refusal.
    if (auto* t = textPrize.Get()) {
        t->SetText("NEW SKIN! " + gm->GetDataCurrentGunById(dataReward->idGun).nameGun + " - Skin " +
                   std::to_string(dataReward->idSKin));
        t->gameObject()->SetActive(true);
    }
    if (auto* t = textExit.Get()) t->SetText("CONTINUE");
}

void SpinSkinGunPanel::OnclickButtonExit() { LeaveOffer(gameObject()); }

} // namespace slowshot
