/*
 * Registers the soldier's component class under the name "EnemyController".
 */
#include "gameplay/enemies/EnemyTypes.h"

#include "gameplay/enemies/EnemyController.h"

namespace slowshot {

void RegisterEnemyTypes(engine::TypeRegistry& types) {
    types.Add<EnemyController>("EnemyController");
}

} // namespace slowshot
