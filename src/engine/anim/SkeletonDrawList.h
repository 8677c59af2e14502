#pragma once
// What a skeleton draws in one frame: world-space vector shapes, independent of
// any renderer. A renderer sorts by (sortingLayer, order) and fills each shape;
// shapes with an outline width draw the outline first, then the fill inset by it.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {

enum class PrimitiveKind : uint8_t {
    Capsule, // segment a-b swept by radius (limbs)
    Disc,    // centre a, radius (head, hands, feet)
    Polygon, // points [firstPoint, firstPoint + pointCount) of the list, convex, counter-clockwise or clockwise
};

struct SkeletonPrimitive {
    PrimitiveKind kind = PrimitiveKind::Disc;
    glm::vec2 a{0.0f};
    glm::vec2 b{0.0f};
    float radius = 0.0f;           // world units
    uint32_t firstPoint = 0;       // polygons only
    uint32_t pointCount = 0;
    Color fill;
    Color outline;
    float outlineWidth = 0.0f;     // world units; 0 = no outline
    int sortingLayer = 0;          // the world layer the skeleton draws in
    int order = 0;                 // drawing order within the layer (base + 1, + 5 or + 9)
    uint32_t sequence = 0;         // position within the skeleton: breaks ties inside one order
};

/// Reused every frame: Clear() keeps the capacity, so steady frames allocate nothing.
struct SkeletonDrawList {
    std::vector<SkeletonPrimitive> primitives;
    std::vector<glm::vec2> points;

    void Clear() { primitives.clear(); points.clear(); }
    void Reserve(size_t shapes, size_t polygonPoints) {
        primitives.reserve(shapes);
        points.reserve(polygonPoints);
    }
};

} // namespace engine
