#pragma once
#include "engine/core/Reflection.h"

namespace slowshot {

/// The boss, the level props and hostages, the explosives and traps.
void RegisterHazardTypes(engine::TypeRegistry& types);

} // namespace slowshot
