#pragma once
// A vector shape described in data: the building block of shape renderers and atlas sprites.
//   { "kind": "RoundedRect", "center": [0, 0], "size": [1.2, 0.4], "radius": 0.1,
//     "color": "#2B2F36", "gradient": true, "gradientColor": "#3A4150",
//     "outlineWidth": 0.04, "outlineColor": "#101216" }
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Reflection.h"
#include "engine/render/Tessellator.h"

namespace engine {

enum class ShapeKind { Rect, RoundedRect, Circle, Ring, Polygon, Capsule };
template <> struct EnumNames<ShapeKind> {
    static constexpr std::array names{"Rect", "RoundedRect", "Circle", "Ring", "Polygon", "Capsule"};
};

struct Shape {
    ShapeKind kind = ShapeKind::Rect;
    glm::vec2 center{0.0f};
    /// Rect / RoundedRect: width and height. Capsule: x is the length between the two end centres.
    glm::vec2 size{1.0f};
    /// RoundedRect: corner radius. Circle / Ring: outer radius. Capsule: half the thickness.
    float radius = 0.5f;
    /// Ring: width of the band.
    float thickness = 0.1f;
    /// Degrees about the centre (Rect, RoundedRect, Capsule, Polygon).
    float rotation = 0.0f;
    /// Polygon corners, local units, any winding.
    std::vector<glm::vec2> points;
    Color color = Color::White();
    bool gradient = false;
    Color gradientColor = Color::White();
    float outlineWidth = 0.0f;
    Color outlineColor = Color::Black();

    static void Reflect(TypeBuilder<Shape>& t) {
        t.Field("kind", &Shape::kind)
            .Field("center", &Shape::center)
            .Field("size", &Shape::size)
            .Field("radius", &Shape::radius)
            .Field("thickness", &Shape::thickness)
            .Field("rotation", &Shape::rotation)
            .Field("points", &Shape::points)
            .Field("color", &Shape::color)
            .Field("gradient", &Shape::gradient)
            .Field("gradientColor", &Shape::gradientColor)
            .Field("outlineWidth", &Shape::outlineWidth)
            .Field("outlineColor", &Shape::outlineColor);
    }

    /// Appends the shape, mapped by `m`, multiplying its colours by `tint`.
    void Tessellate(Tessellator& tess, const Affine2& m, const Color& tint = Color::White()) const;
};

} // namespace engine
