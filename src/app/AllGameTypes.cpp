/*
 * Fills the caller's type registry by running each module's registration function in turn, and
 * adds the test scene driver directly.
 */
#include "app/AllGameTypes.h"

#include "app/TestSceneDriver.h"
#include "core/GameTypes.h"
#include "core/MapRun.h"
#include "engine/core/Reflection.h"
#include "gameplay/actions/ActionTypes.h"
#include "gameplay/player/CameraUtilityTypes.h"
#include "services/ServiceTypes.h"
#include "ui/UiTypes.h"

namespace slowshot {

void RegisterAllGameTypes(engine::TypeRegistry& types, bool debugTools) {
    game::RegisterCameraUtilityTypes(types);
    types.Add<TestSceneDriver>("TestSceneDriver");
    services::RegisterServiceTypes(types);
    RegisterGameTypes(types);
    RegisterActionTypes(types);
    // Only the UI types depend on debugTools; the other groups are registered either way.
    RegisterUiTypes(types, debugTools);
    RegisterMapRunTypes(types);
}

} // namespace slowshot
