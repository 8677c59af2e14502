#include "core/ButtonMoney.h"

#include "core/GameManager.h"

void ButtonMoney::OnEnable() {
    if (GameManager* gm = GameManager::Instance()) {
        UpdateTextNumberMoney();
        gm->RegisterButtonMoney(this);
    }
}

void ButtonMoney::OnDisable() {
    if (GameManager* gm = GameManager::Instance()) gm->UnregisterButtonMoney(this);
}

void ButtonMoney::UpdateTextNumberMoney() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    int coins = gm->GetMoneyShown();
    if (coins == shown_) return;
    shown_ = coins;
    textNumberMoney = std::to_string(coins);
}
