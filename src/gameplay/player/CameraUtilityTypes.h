#pragma once
// Registers the camera and background utilities (CameraAutoScale, BackgroundMove,
// CameraShake, SetRenderLayer) with a type registry. Called from the game's type list.
#include "engine/core/Reflection.h"

namespace slowshot {

void RegisterCameraUtilityTypes(engine::TypeRegistry& types);

} // namespace slowshot
