/*
 * Fills the engine's type registry with the component types that scenes and templates refer to by
 * name. RegisterAllGameTypes goes through the layers; RegisterGameTypes is the step for the
 * foundation, game core and gameplay, and passes the larger gameplay groups on to their own
 * functions.
 */
#include "autoplay/GameTypes.h"

#include "autoplay/MapRun.h"
#include "gameplay/actions/ActionTypes.h"
#include "gameplay/player/CameraUtilityTypes.h"
#include "services/ServiceTypes.h"
#include "ui/UiTypes.h"

#include "core/ButtonMoney.h"
#include "core/CheckPointMap.h"
#include "core/Checkpoint.h"
#include "core/EndMap.h"
#include "core/GameManager.h"
#include "core/Map.h"
#include "core/ShopManager.h"
#include "core/StartPoint.h"
#include "core/TextLevel.h"
#include "foundation/DeSpawnByTime.h"
#include "foundation/PoolIdentify.h"
#include "foundation/SmartPool.h"
#include "gameplay/RigTypes.h"
#include "gameplay/enemies/EnemyTypes.h"
#include "gameplay/hazards/HazardTypes.h"
#include "gameplay/player/GameInput.h"
#include "gameplay/player/PlayerController.h"
#include "services/notifications/MobileNotificationManager.h"

namespace slowshot {

// Each string is the name a type is registered under, so renaming one here cuts off the scenes and
// templates that still use the old name.
void RegisterGameTypes(engine::TypeRegistry& types) {
    // Foundation.
    types.Add<SmartPool>("SmartPool");
    types.Add<PoolIdentify>("PoolIdentify");
    types.Add<DeSpawnByTime>("DeSpawnByTime");
    // Game core.
    types.Add<GameManager>("GameManager");
    types.Add<ShopManager>("ShopManager");
    types.Add<ButtonMoney>("ButtonMoney");
    // The first scene's notification manager (services/notifications).
    types.Add<MobileNotificationManager>("MobileNotificationManager");
    // Levels and the player.
    types.Add<Map>("Map");
    types.Add<Checkpoint>("Checkpoint");
    types.Add<CheckPointMap>("CheckPointMap");
    types.Add<StartPoint>("StartPoint");
    types.Add<EndMap>("EndMap");
    types.Add<TextLevel>("TextLevel");
    types.Add<slowshot::PlayerController>("PlayerController");
    types.Add<slowshot::GameInput>("GameInput");
    // Projectiles, hit boxes and the character rig (gameplay/RigTypes.cpp).
    slowshot::RegisterGameplayRigTypes(types);
    // Enemy soldiers (gameplay/enemies/EnemyTypes.cpp).
    slowshot::RegisterEnemyTypes(types);
    // Boss, props, hostages, explosives and traps (gameplay/hazards/HazardTypes.cpp).
    slowshot::RegisterHazardTypes(types);
}

// Calls RegisterGameTypes itself, so a caller uses one or the other on a registry, not both.
// `debugTools` reaches only the UI layer; the other calls do not depend on it.
void RegisterAllGameTypes(engine::TypeRegistry& types, bool debugTools) {
    RegisterServiceTypes(types);
    RegisterGameTypes(types);
    RegisterActionTypes(types);
    RegisterCameraUtilityTypes(types);
    RegisterUiTypes(types, debugTools);
    // Brings in AutoplayBot, MapShellPlayer and MapAutoPanels, whichever kind of run this is.
    RegisterMapRunTypes(types);
}

} // namespace slowshot
