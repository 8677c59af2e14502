#pragma once
// Component types of projectiles, hit boxes, hit effects and the character rig.
#include "engine/core/Reflection.h"

namespace slowshot {

/// Registers them, one line each (templates name them by these names).
void RegisterGameplayRigTypes(engine::TypeRegistry& types);

} // namespace slowshot
