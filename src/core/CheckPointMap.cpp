/*
 * Destroys its own object on Awake unless the name contains "Clone" anywhere.
 */
#include "core/CheckPointMap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace slowshot {

void CheckPointMap::Awake() {
    if (gameObject()->name().find("Clone") == std::string::npos) scene().Destroy(gameObject());
}

} // namespace slowshot
