#pragma once
// The component types of the guns and outfits browser.
#include "engine/core/Reflection.h"

namespace slowshot {

void RegisterBrowserTypes(engine::TypeRegistry& types);

} // namespace slowshot
