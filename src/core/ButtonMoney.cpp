/*
 * Keeps a coin counter's text equal to the coins GameManager shows, staying registered with that
 * manager while the component is enabled.
 */
#include "core/ButtonMoney.h"

#include "core/GameManager.h"

namespace slowshot {

void ButtonMoney::OnEnable() {
    if (GameManager* gm = GameManager::Instance()) {
        UpdateTextNumberMoney();
        gm->RegisterButtonMoney(this);
        registeredWith_ = gm;
    }
}

void ButtonMoney::OnDisable() {
    if (GameManager* gm = registeredWith_.Get()) gm->UnregisterButtonMoney(this);
    registeredWith_.Reset();
}

void ButtonMoney::UpdateTextNumberMoney() {
    // OnEnable refreshes before registeredWith_ is set, so that first call goes through
    // Instance().
    GameManager* gm = registeredWith_.Get() ? registeredWith_.Get() : GameManager::Instance();
    if (!gm) return;
    int coins = gm->GetMoneyShown();
    if (coins == shown_) return;
    shown_ = coins;
    textNumberMoney = std::to_string(coins);
}

} // namespace slowshot
