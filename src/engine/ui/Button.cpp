/*
 * Turns the press state into a tint, applied once when the state changes, and a scale that eases
 * frame by frame; a click reaches the listeners only while the button is active and interactable.
 * Disabling ends the press and resets both.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Button::Awake() {
    if (targetGraphic.IsUnset())
        if (Image* img = gameObject()->GetComponent<Image>()) targetGraphic = img;
}

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    const RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    return !rt || rt->groupInteractable();
}

void Button::Click() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::SetPressed(bool pressed) {
    // A repeated press must stop here, or restColor_ would take the already tinted colour and the
    // release would restore that.
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (pressed) {
        restColor_ = g->color();
        tinted_ = true;
        g->SetColor({restColor_.r * pressedTint.r, restColor_.g * pressedTint.g, restColor_.b * pressedTint.b,
                     restColor_.a * pressedTint.a});
    } else if (tinted_) {
        tinted_ = false;
        g->SetColor(restColor_);
    }
}

void Button::LateUpdate() {
    // Eases towards the pressed or rest scale in real time (presses work while paused).
    float target = pressed_ ? pressedScale : 1.0f;
    // A frame of 0.015 s closes a quarter of the gap, from 1 to 0.9875 on the way to 0.95; the cap
    // keeps a long frame from overshooting.
    float k = std::min(1.0f, time().unscaledDeltaTime / 0.06f);
    visualScale_ += (target - visualScale_) * k;
    if (std::abs(visualScale_ - target) < 1e-3f) visualScale_ = target;
}

void Button::OnDisable() {
    SetPressed(false);
    visualScale_ = 1.0f;
}

} // namespace engine::ui
