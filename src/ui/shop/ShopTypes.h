#pragma once
// Registers the shop panels' component types (gun shop, lucky draws, gun-skin spin, coin shop).
#include "engine/core/Reflection.h"

namespace slowshot {

void RegisterShopTypes(engine::TypeRegistry& types);

} // namespace slowshot
