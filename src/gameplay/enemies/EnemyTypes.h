#pragma once
// Component types of the enemy soldiers.
#include "engine/core/Reflection.h"

namespace slowshot {

/// Registers them, one line each (templates name them by these names).
void RegisterEnemyTypes(engine::TypeRegistry& types);

} // namespace slowshot
