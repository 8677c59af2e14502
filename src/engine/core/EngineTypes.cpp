#include "engine/core/Engine.h"

namespace engine {

// One line per engine component type that templates may name.
void RegisterEngineTypes(TypeRegistry& types) {
    (void)types;
}

} // namespace engine
