#pragma once
// Turns shapes into triangles in a DrawList. Shapes are given in local units and mapped
// to screen pixels by an affine transform; every filled edge gets a one-pixel feather
// (a strip fading to transparent), so shapes look smooth at any resolution without MSAA.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"

namespace engine {

/// A 2D affine map: p' = x * p.x + y * p.y + origin.
struct Affine2 {
    glm::vec2 x{1, 0}, y{0, 1}, origin{0, 0};
    glm::vec2 Apply(glm::vec2 p) const { return x * p.x + y * p.y + origin; }
    glm::vec2 ApplyVector(glm::vec2 v) const { return x * v.x + y * v.y; }
    /// Mean length of the mapped unit axes: how many pixels one local unit covers.
    float Scale() const { return 0.5f * (glm::length(x) + glm::length(y)); }
    Affine2 operator*(const Affine2& o) const { return {ApplyVector(o.x), ApplyVector(o.y), Apply(o.origin)}; }
    static Affine2 Translation(glm::vec2 t) { return {{1, 0}, {0, 1}, t}; }
    static Affine2 Scaling(glm::vec2 s) { return {{s.x, 0}, {0, s.y}, {0, 0}}; }
};

/// How a shape is painted. Gradients run bottom (`color`) to top (`gradientColor`) in local y.
struct Fill {
    Color color = Color::White();
    bool gradient = false;
    Color gradientColor = Color::White();
    float outlineWidth = 0.0f; // local units; 0 = no outline
    Color outlineColor = Color::Black();
};

class Tessellator {
public:
    explicit Tessellator(DrawList& list);

    // Each call appends to the DrawList's open command. Sizes are full widths; shapes are centred.
    void Rect(const Affine2& m, glm::vec2 size, const Fill& fill);
    void RoundedRect(const Affine2& m, glm::vec2 size, float radius, const Fill& fill);
    void Circle(const Affine2& m, glm::vec2 center, float radius, const Fill& fill);
    void Ring(const Affine2& m, glm::vec2 center, float innerRadius, float outerRadius, const Color& color);
    /// Any simple polygon, convex or not, either winding.
    void Polygon(const Affine2& m, std::span<const glm::vec2> points, const Fill& fill);
    /// A thick line segment with round ends.
    void Capsule(const Affine2& m, glm::vec2 a, glm::vec2 b, float radius, const Fill& fill);
    /// An open polyline; widths (local units) and colours per point when given, else `width` and `color`.
    void Polyline(const Affine2& m, std::span<const glm::vec2> points, float width, const Color& color,
                  std::span<const float> widths = {}, std::span<const Color> colors = {});
    /// A textured rectangle [min, max] in local units with texture coordinates [uvMin, uvMax].
    void Quad(const Affine2& m, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const Color& tint);

    /// Segments for an arc of `radiusPixels` spanning `radians`, fine enough to look round.
    static int ArcSegments(float radiusPixels, float radians);
    /// Radius factor giving a polygon of `step`-radian segments the area of its circle.
    static float AreaKeepingScale(float step);

private:
    void AddArc(glm::vec2 center, float radius, float from, float to, int segments);
    void FillPath(const Affine2& m, const Fill& fill, bool convex);
    /// Fills a screen-space path whose miters are already in miters_.
    void FillScreenPath(std::span<const glm::vec2> screen, std::span<const Rgba8> colors, bool convex);
    /// `orientation`: +1 / -1 when the winding on screen is known, 0 to measure it.
    void ComputeMiters(std::span<const glm::vec2> screen, std::vector<glm::vec2>& miters, float orientation);
    void Triangulate(std::span<const glm::vec2> screen, std::vector<uint32_t>& out);

    DrawList& list_;
    // Scratch buffers, kept to avoid per-shape allocation.
    std::vector<glm::vec2> local_, screen_, offset_, miters_, edgeNormals_;
    std::vector<Rgba8> colors_;
    std::vector<uint32_t> tris_, ear_;
    bool polygon_ = false; // the path in local_ is authored, of unknown winding
};

} // namespace engine
