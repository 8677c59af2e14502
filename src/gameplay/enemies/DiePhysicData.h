#pragma once
// Launch velocities for a body that flies apart at death: one per ragdoll body of a rig,
// in the order of the rig's body list (RefCharacter::AddForceDie spreads each by a third).
// An authored asset, "DiePhysic/<name>" -> resources/DiePhysic/<name>.json:
//   { "format": 1, "velocity": [[-2, 6], [1.5, 7], ...] }
// It is also a record, so a component may hold one inline.
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Reflection.h"

namespace engine {
class Resources;
}

namespace slowshot {

struct DiePhysicData {
    /// Units per second, one per ragdoll body.
    std::vector<glm::vec2> velocity;

    static void Reflect(engine::TypeBuilder<DiePhysicData>& t) { t.Field("velocity", &DiePhysicData::velocity); }

    /// The asset at `path`, parsed once and cached; nullptr (logged, naming the file) when
    /// it is missing or malformed.
    static std::shared_ptr<const DiePhysicData> Load(engine::Resources& resources, std::string_view path);
};

} // namespace slowshot
