#pragma once
// The executable's data folder: --resources DIR, else $SLOWSHOT_RESOURCES, else the install
// layout's data folder seen from the executable's (bin/ -> ../share/slowshot; the package's
// games/ -> ../share/games/slowshot). The build tree links the same path to resources/, so
// build/<preset>/src/slowshot finds it the same way. engine/core/ResourceLocator.h says how a
// place is chosen.
#include <string>

#include "engine/core/ResourceLocator.h"

namespace slowshot {

inline constexpr const char* kResourcesVariable = "SLOWSHOT_RESOURCES";

/// Looks for the data; `given` is --resources as given (empty when not).
engine::ResourceLocation ResolveResources(const std::string& given);

} // namespace slowshot
