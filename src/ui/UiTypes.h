#pragma once
#include "engine/core/Reflection.h"

namespace slowshot {

/// Registers the game's panel, audio and settings component types. `debugTools` adds the
/// cheat components (debug builds and --cheats runs only).
void RegisterUiTypes(engine::TypeRegistry& types, bool debugTools);

} // namespace slowshot
