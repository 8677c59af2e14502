/*
 * Registers the game's types first, then adds the executable's test scene driver to the same
 * registry.
 */
#include "app/AppTypes.h"

#include "app/TestSceneDriver.h"
#include "autoplay/GameTypes.h"
#include "engine/core/Reflection.h"

namespace slowshot {

void RegisterAppTypes(engine::TypeRegistry& types, bool debugTools) {
    RegisterAllGameTypes(types, debugTools);
    types.Add<TestSceneDriver>("TestSceneDriver");
}

} // namespace slowshot
