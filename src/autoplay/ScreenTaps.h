#pragma once
// How the bot presses what a player sees: a tap at the centre of an element's rectangle, and
// only on an element a tap there would reach (nothing shown over it).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace slowshot::screen {

inline bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

/// Taps the centre of an object's rectangle on screen.
inline void TapOn(engine::Engine& e, const engine::GameObject* target) {
    auto* rect = target ? target->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (rect) e.platform().input().Tap(rect->screenRect().center());
}

/// Whether `target` is shown and is what a tap at its centre reaches, not a panel over it.
inline bool OnTop(engine::Engine& e, const engine::GameObject* target) {
    auto* rect = target ? target->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect || !Shown(target)) return false;
    engine::ui::Graphic* hit = e.ui().Raycast(rect->screenRect().center());
    return hit && hit->transform()->IsChildOf(target->transform());
}

/// Taps `target` when a tap would reach it; false (nothing tapped) otherwise.
inline bool TapIfOnTop(engine::Engine& e, const engine::GameObject* target) {
    if (!OnTop(e, target)) return false;
    TapOn(e, target);
    return true;
}

} // namespace slowshot::screen
