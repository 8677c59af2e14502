#pragma once
// Showing and hiding the optional parts of a panel or tile: a part the template leaves unset is
// skipped, so every caller need not test it.
#include <concepts>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace slowshot {

inline void Show(const engine::Ref<engine::GameObject>& part, bool on) {
    if (engine::GameObject* o = part.Get()) o->SetActive(on);
}
/// A part named by one of its components: its object is shown or hidden.
template <std::derived_from<engine::Component> C> void Show(const engine::Ref<C>& part, bool on) {
    if (C* c = part.Get()) c->gameObject()->SetActive(on);
}
/// Whether the part is set and switched on (its own flag, whatever its parents are).
inline bool Shown(const engine::Ref<engine::GameObject>& part) { return part.Get() && part->activeSelf(); }

} // namespace slowshot
