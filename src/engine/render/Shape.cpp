/*
 * Turns one shape description into a single Tessellator call: tints the colours, builds a rotated
 * and centred map, then picks the call by kind.
 */
#include "engine/render/Shape.h"

#include <cmath>

namespace engine {
namespace {
Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
} // namespace

void Shape::Tessellate(Tessellator& tess, const Affine2& m, const Color& tint) const {
    Fill fill{Mul(color, tint), gradient, Mul(gradientColor, tint), outlineWidth, Mul(outlineColor, tint)};
    float rad = glm::radians(rotation);
    float c = std::cos(rad), s = std::sin(rad);
    Affine2 local = m * Affine2{{c, s}, {-s, c}, center};
    switch (kind) {
    case ShapeKind::Rect: tess.Rect(local, size, fill); break;
    case ShapeKind::RoundedRect: tess.RoundedRect(local, size, radius, fill); break;
    // Circle and Ring take m and the centre separately, because local already contains the centre
    // and would add it twice. Ring also takes just the fill colour, so gradient and outline do not
    // affect it.
    case ShapeKind::Circle: tess.Circle(m, center, radius, fill); break;
    case ShapeKind::Ring: tess.Ring(m, center, radius - thickness, radius, fill.color); break;
    case ShapeKind::Polygon: tess.Polygon(local, points, fill); break;
    case ShapeKind::Capsule:
        tess.Capsule(local, {-size.x * 0.5f, 0.0f}, {size.x * 0.5f, 0.0f}, radius, fill);
        break;
    }
}

} // namespace engine
