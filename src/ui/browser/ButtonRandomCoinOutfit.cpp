/*
 * Shows the price of a random coin outfit and passes a press, with that price, to the tab that
 * owns the tile. The button is enabled from the manager's outfit list, checked on enable and again
 * when the tab calls back.
 */
#include "ui/browser/ButtonRandomCoinOutfit.h"

#include <string>

#include "core/GameManager.h"
#include "ui/browser/TabOutfits.h"

namespace slowshot {

void ButtonRandomCoinOutfit::Awake() {
    if (auto* t = textNumberCoin.Get()) t->SetText(std::to_string(GameManager::MONEY_RANDOM_COIN_OUTFIT()));
    if (auto* b = button.Get()) b->onClick.AddListener([this] { OnclickButton(); }, this);
}

void ButtonRandomCoinOutfit::OnEnable() {
    if (auto* t = textNumberCoin.Get()) t->SetText(std::to_string(GameManager::MONEY_RANDOM_COIN_OUTFIT()));
    CheckAvailable();
}

void ButtonRandomCoinOutfit::CheckAvailable() {
    GameManager* gm = GameManager::Instance();
    // Without a manager this stays false, so the button is off.
    bool locked = false;
    if (gm)
        for (const DataOutfit& o : gm->dataOutfits)
            if (o.typeOfOutfits == TypeOfOutfits::CoinSkin && !gm->CheckUnlockOutfit(o.idOutfit)) locked = true;
    if (auto* b = button.Get()) b->interactable = locked;
}

void ButtonRandomCoinOutfit::OnclickButton() {
    TabOutfits* t = tab.Get();
    if (!t) return;
    // The callback holds a Ref, so it does nothing if the tile is gone by then.
    engine::Ref<ButtonRandomCoinOutfit> self(this);
    t->RandomCoinOutfit(GameManager::MONEY_RANDOM_COIN_OUTFIT(), [self] {
        if (ButtonRandomCoinOutfit* b = self.Get()) b->CheckAvailable();
    });
}

} // namespace slowshot
