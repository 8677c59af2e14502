#include "core/GameTypes.h"

#include "core/ButtonMoney.h"
#include "core/GameManager.h"
#include "core/ShopManager.h"
#include "foundation/DeSpawnByTime.h"
#include "foundation/PoolIdentify.h"
#include "foundation/SmartPool.h"
#include "gameplay/RigTypes.h"
#include "gameplay/enemies/EnemyTypes.h"
#include "gameplay/hazards/HazardTypes.h"

void RegisterGameTypes(engine::TypeRegistry& types) {
    // Foundation.
    types.Add<SmartPool>("SmartPool");
    types.Add<PoolIdentify>("PoolIdentify");
    types.Add<DeSpawnByTime>("DeSpawnByTime");
    // Game core.
    types.Add<GameManager>("GameManager");
    types.Add<ShopManager>("ShopManager");
    types.Add<ButtonMoney>("ButtonMoney");
    // Projectiles, hit boxes and the character rig (gameplay/RigTypes.cpp).
    slowshot::RegisterGameplayRigTypes(types);
    // Enemy soldiers (gameplay/enemies/EnemyTypes.cpp).
    slowshot::RegisterEnemyTypes(types);
    // Boss, props, hostages, explosives and traps (gameplay/hazards/HazardTypes.cpp).
    slowshot::RegisterHazardTypes(types);
}
