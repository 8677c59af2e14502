#pragma once
// The game's component types that templates and scenes may name.
#include "engine/core/Reflection.h"

namespace slowshot {

/// Registers the component types of the foundation, the game core and the gameplay, one line
/// each (the other layers register theirs: RegisterServiceTypes, RegisterUiTypes, ...).
void RegisterGameTypes(engine::TypeRegistry& types);

/// Every type the game's templates and scenes name, from every layer, registered once for
/// every run (the game, a level run, an autoplay run, the path preview), so that a template
/// that loads in one loads in all. `debugTools`: the level and HUD cheats.
void RegisterAllGameTypes(engine::TypeRegistry& types, bool debugTools);

} // namespace slowshot
