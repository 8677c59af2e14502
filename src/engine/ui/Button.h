#pragma once
// A pressable element: a click is a press and a release both on the button (a drag that a
// scroll view takes over is no click). While pressed the button shrinks to `pressedScale`
// and tints its target graphic; a button that is not interactable fades its whole subtree.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public Component {
public:
    bool interactable = true;
    /// The graphic tinted while pressed (default: an image on the same object).
    Ref<Graphic> targetGraphic;
    /// Multiplied into the target graphic's colour while pressed.
    Color pressedTint = Color{0.85f, 0.85f, 0.85f, 1.0f};
    float pressedScale = 0.95f;
    /// Opacity of the whole button while it is not interactable.
    float disabledAlpha = 0.45f;

    UiEvent<> onClick;

    static void Reflect(TypeBuilder<Button>& t) {
        t.Field("interactable", &Button::interactable)
            .Field("targetGraphic", &Button::targetGraphic)
            .Field("pressedTint", &Button::pressedTint)
            .Field("pressedScale", &Button::pressedScale)
            .Field("disabledAlpha", &Button::disabledAlpha);
    }

    /// Interactable itself and in every canvas group above it.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }
    /// The scale the press feedback adds now (1 at rest).
    float visualScale() const { return visualScale_; }
    /// Runs the click listeners (what a tap does).
    void Click();

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    void SetPressed(bool pressed);
    bool pressed_ = false;
    float visualScale_ = 1.0f;
    Color restColor_;
    bool tinted_ = false;
};

} // namespace engine::ui
