#include "engine/camera/FollowCamera2D.h"
#include "engine/core/Engine.h"

#include "engine/anim/SkeletonAnimation.h"

namespace engine {

// One line per engine component type that templates may name.
void RegisterEngineTypes(TypeRegistry& types) {
    types.Add<FollowCamera2D>("FollowCamera2D");
    types.Add<SkeletonAnimation>("SkeletonAnimation");
    types.Add<SkeletonBone>("SkeletonBone");
}

} // namespace engine
