#pragma once
// The look of a coin counter (ButtonMoney on the same object): its label shows the coins the
// counter holds, and its button, where the counter has one, opens the coin shop (disabled
// while the shop is not built). The counters of the coin shop and the win panel only show.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

namespace slowshot {

class ButtonMoney;

class ButtonMoneyView : public engine::Component {
public:
    engine::Ref<engine::ui::Text> label;
    static void Reflect(engine::TypeBuilder<ButtonMoneyView>& t) { t.Field("label", &ButtonMoneyView::label); }
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
};

} // namespace slowshot
