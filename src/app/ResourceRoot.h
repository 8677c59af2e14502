#pragma once
// The executable's data folder: --resources DIR, else $SLOWSHOT_RESOURCES, else the install
// layout's share/slowshot/ beside bin/ (the build tree links build/<preset>/share/slowshot to
// resources/, so build/<preset>/src/slowshot finds it the same way). engine/core/ResourceLocator.h
// says how a place is chosen.
#include <string>

#include "engine/core/ResourceLocator.h"

namespace slowshot {

inline constexpr const char* kResourcesVariable = "SLOWSHOT_RESOURCES";

/// Looks for the data; `given` is --resources as given (empty when not).
engine::ResourceLocation ResolveResources(const std::string& given);

} // namespace slowshot
