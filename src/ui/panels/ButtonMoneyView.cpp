/*
 * Shows the text of the ButtonMoney on the same object and lets a button there open the shop. The
 * text is copied again in each late update, so the label follows the counter without an event.
 */
#include "ui/panels/ButtonMoneyView.h"

#include "core/ButtonMoney.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

void ButtonMoneyView::Awake() {
    if (auto* b = gameObject()->GetComponent<engine::ui::Button>())
        b->onClick.AddListener([] { if (UIManager* ui = UIManager::Instance()) ui->SetActiveShopPanel(true); }, this);
}

void ButtonMoneyView::OnEnable() {
    if (auto* b = gameObject()->GetComponent<engine::ui::Button>()) {
        UIManager* ui = UIManager::Instance();
        b->interactable = ui && UIManager::Has(ui->shopPanel);
        b->disabledAlpha = 1.0f; // the amount stays readable while the shop is not there
    }
    // Filled at once, so the label need not wait for the next late update.
    LateUpdate();
}

void ButtonMoneyView::LateUpdate() {
    auto* money = gameObject()->GetComponent<ButtonMoney>();
    engine::ui::Text* t = label.Get();
    if (money && t) t->SetText(money->textNumberMoney);
}

} // namespace slowshot
