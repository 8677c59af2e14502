#include "engine/camera/FollowCamera2D.h"
#include "engine/core/Engine.h"

namespace engine {

// One line per engine component type that templates may name.
void RegisterEngineTypes(TypeRegistry& types) {
    (void)types;
    types.Add<FollowCamera2D>("FollowCamera2D");
}

} // namespace engine
