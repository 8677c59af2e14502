#pragma once
// The rate prompt, offered after the levels "LEVEL_RATE" lists until the player has rated
// once. The maybe-later button shows 2 s after the panel opens (real seconds: the game may be
// slowed or paused behind it); the rate button pulses while the panel shows. Rating opens the
// store page and is remembered only when the page opened.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

namespace slowshot {

class RatePanel : public engine::Component {
public:
    /// Seconds before the maybe-later button shows.
    static constexpr float kMaybeLaterDelay = 2.0f;

    engine::Ref<engine::ui::Button> buttonMaybeLate, buttonRate;

    static void Reflect(engine::TypeBuilder<RatePanel>& t) {
        t.Field("buttonMaybeLate", &RatePanel::buttonMaybeLate).Field("buttonRate", &RatePanel::buttonRate);
    }

    void OnclickRate();
    void OnclickMaybeLate();
    /// Opens the store page; "keyrate" is stored once the opener reported success.
    void OpenStore();
    /// Shows the maybe-later button after its delay.
    engine::Routine Wait();
    /// The pulse of `btn`: to 1.2 over 0.5 s, back to 1 over 1 s, for as long as the panel shows.
    void PhongToThuNho(engine::ui::Button* btn);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace slowshot
