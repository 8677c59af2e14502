#pragma once
#include "engine/core/Reflection.h"

namespace slowshot {

/// Registers the movement actions that checkpoint segment templates may name.
void RegisterActionTypes(engine::TypeRegistry& types);

} // namespace slowshot
