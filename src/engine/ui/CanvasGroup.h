#pragma once
// Settings for a whole subtree: its opacity, whether its buttons respond, and whether presses
// stop at its graphics or pass through to what lies below (and to gameplay).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Colored.h"

namespace engine::ui {

class CanvasGroup : public Component, public Colored {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Ignores the groups above (their alpha and flags).
    bool ignoreParentGroups = false;

    static void Reflect(TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
    // Fades tween the group's alpha.
    Color color() const override { return {1, 1, 1, alpha}; }
    void SetColor(const Color& c) override { alpha = c.a; }
};

/// Cuts everything below it to its rectangle (scroll view viewports).
class RectMask : public Component {
public:
    static void Reflect(TypeBuilder<RectMask>&) {}
};

} // namespace engine::ui
