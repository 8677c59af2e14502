#pragma once
// The boss's health on the HUD: the fill's width is its full width times the health left.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace slowshot {

class BossHealthBar : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> imageProgressMask;
    /// The fill's width at full health (taken when the bar is created).
    float maxFill = 0.0f;

    static void Reflect(engine::TypeBuilder<BossHealthBar>& t) {
        t.Field("imageProgressMask", &BossHealthBar::imageProgressMask);
    }
    /// Shows the bar at `progress` (0-1) of full health.
    void SetProgress(float progress);
    void Awake() override;
};

} // namespace slowshot
