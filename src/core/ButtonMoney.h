#pragma once
// A coin counter: shows the coins (counting up with every payment) while it is enabled.
// The panel's look (label, button to the coin shop) comes with the UI toolkit; the label
// draws `textNumberMoney`.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace slowshot {

class GameManager;

class ButtonMoney : public engine::Component {
public:
    /// The coins as shown, in decimal.
    std::string textNumberMoney;

    void UpdateTextNumberMoney();

    void OnEnable() override;
    void OnDisable() override;

private:
    int shown_ = -1; // the value textNumberMoney holds, to skip rewriting it
    engine::Ref<GameManager> registeredWith_; // at shutdown the manager may already be gone
};

} // namespace slowshot
