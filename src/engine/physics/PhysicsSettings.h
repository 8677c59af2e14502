#pragma once
// The project's physics settings: the names of the 32 layers, which layers touch
// which (the collision matrix), gravity and the solver's iteration counts.
// Read from the resource "ProjectSettings/Physics" (resources/ProjectSettings/Physics.json):
//   { "format": 1,
//     "gravity": [0, -9.81],
//     "layers": { "0": "Default", "7": "DeadBody", "8": "Wall", "10": "Player", "15": "Mirror" },
//     "ignoreCollisions": [ ["DeadBody", "Player"] ],
//     "velocityIterations": 8, "positionIterations": 3 }
// Every pair of layers touches unless "ignoreCollisions" lists it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/physics/LayerMask.h"

namespace engine {

struct PhysicsSettings {
    static constexpr int kFormat = 1;
    static constexpr const char* kResourcePath = "ProjectSettings/Physics";

    LayerNames layers;
    /// Row n: the layers that layer n touches. Kept symmetric.
    std::array<LayerMask, 32> matrix;
    glm::vec2 gravity{0.0f, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;

    PhysicsSettings();

    bool LayersCollide(int a, int b) const { return a >= 0 && a < 32 && matrix[size_t(a)].Contains(b); }
    void SetLayersCollide(int a, int b, bool collide);

    /// Validates a settings document. On failure returns nothing and sets `error` to
    /// "<file>: <json path>: <what is wrong>".
    static std::optional<PhysicsSettings> Parse(const nlohmann::json& doc, const std::string& file,
                                                std::string& error);

private:
    static std::optional<PhysicsSettings> ParseChecked(const nlohmann::json& doc, const std::string& file,
                                                       std::string& error);
};

} // namespace engine
