#pragma once
// The game's component types that templates and scenes may name.
#include "engine/core/Reflection.h"

namespace slowshot {

/// Registers every game component type, one line each. The app calls it once at start.
void RegisterGameTypes(engine::TypeRegistry& types);

} // namespace slowshot
