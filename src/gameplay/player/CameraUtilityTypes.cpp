/*
 * Binds each component class to a string spelled like the class. The strings are written out by
 * hand, so renaming a class leaves its registered name as it was.
 */
#include "gameplay/player/CameraUtilityTypes.h"

#include "gameplay/player/BackgroundMove.h"
#include "gameplay/player/CameraAutoScale.h"
#include "gameplay/player/CameraShake.h"
#include "gameplay/player/SetRenderLayer.h"

namespace slowshot {

void RegisterCameraUtilityTypes(engine::TypeRegistry& types) {
    types.Add<CameraAutoScale>("CameraAutoScale");
    types.Add<BackgroundMove>("BackgroundMove");
    types.Add<CameraShake>("CameraShake");
    types.Add<SetRenderLayer>("SetRenderLayer");
}

} // namespace slowshot
