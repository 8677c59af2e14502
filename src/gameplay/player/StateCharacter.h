#pragma once
// The character animation state that actions ask for and the player, enemies and boss play.
#include <array>

#include "engine/core/Reflection.h"

namespace slowshot {

enum class StateCharacter {
    Idle = 0,
    Run = 1,
    Jump = 2,
    Slide = 3,
    Reload = 4,
    Hangging1 = 5,
    Hangging2 = 6,
    HanggingLeg = 7,
};

} // namespace slowshot

/// Templates name the state ("Hangging2") or give its number.
template <> struct engine::EnumNames<slowshot::StateCharacter> {
    static constexpr std::array names{"Idle", "Run", "Jump", "Slide", "Reload", "Hangging1", "Hangging2", "HanggingLeg"};
};
