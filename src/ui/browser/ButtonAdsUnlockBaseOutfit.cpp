/*
 * Keeps a button usable only while some BaseSkin outfit passes CheckViewOutfit and is still
 * locked. A press asks the outfits tab for a random one, and the tab's callback repeats the test.
 */
#include "ui/browser/ButtonAdsUnlockBaseOutfit.h"

#include "core/GameManager.h"
#include "ui/browser/TabOutfits.h"

namespace slowshot {

void ButtonAdsUnlockBaseOutfit::Awake() {
    if (auto* b = button.Get()) b->onClick.AddListener([this] { OnclickButton(); }, this);
}

void ButtonAdsUnlockBaseOutfit::OnEnable() { CheckAvailable(); }

void ButtonAdsUnlockBaseOutfit::CheckAvailable() {
    GameManager* gm = GameManager::Instance();
    bool left = false;
    if (gm)
        for (const DataOutfit& o : gm->dataOutfits)
            if (o.typeOfOutfits == TypeOfOutfits::BaseSkin && gm->CheckViewOutfit(o.idOutfit) &&
                !gm->CheckUnlockOutfit(o.idOutfit))
                left = true;
    if (auto* b = button.Get()) b->interactable = left;
}

void ButtonAdsUnlockBaseOutfit::OnclickButton() {
    TabOutfits* t = tab.Get();
    if (!t) return;
    // The callback holds a Ref instead of this, so it can find the component gone and do nothing.
    engine::Ref<ButtonAdsUnlockBaseOutfit> self(this);
    t->RandomBaseOutfit([self] {
        if (ButtonAdsUnlockBaseOutfit* b = self.Get()) b->CheckAvailable();
    });
}

} // namespace slowshot
