#pragma once
// Rectangles of the UI and the clipper that cuts triangles to masks and fill amounts.
//
// UI geometry is built in canvas units (reference pixels, y up), mapped to the screen by an
// Affine2, and clipped in screen space against a small set of half-planes: the four sides of a
// scroll view's mask, the edge of a horizontal or vertical fill, the two edges of a radial fill.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/Tessellator.h"

namespace engine::ui {

/// An axis-aligned rectangle.
struct UiRect {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Overlaps(const UiRect& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    UiRect Intersect(const UiRect& o) const {
        UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }
    /// The bounding box of this rectangle mapped by `m`.
    UiRect Transformed(const Affine2& m) const;
};

/// Keeps the points p with dot(normal, p) >= offset.
struct HalfPlane {
    glm::vec2 normal{1, 0};
    float offset = 0.0f;
    float Distance(glm::vec2 p) const { return glm::dot(normal, p) - offset; }
};

/// Up to eight half-planes that all must hold (a convex region).
struct ClipRegion {
    std::array<HalfPlane, 8> planes{};
    int count = 0;
    void Add(HalfPlane p) { if (count < int(planes.size())) planes[size_t(count++)] = p; }
    /// The four sides of a screen rectangle.
    void AddRect(const UiRect& screen);
    bool empty() const { return count == 0; }
};

/// Copies the triangles of `source` (vertices and indices of one command) into `target`'s open
/// command, cut to `region`. Vertices on a cut get interpolated position, colour and uv.
class TriangleClipper {
public:
    /// With room for the largest polygon a cut makes (a triangle cut by every plane of a
    /// region), so that a scroll view's first clipped frame allocates nothing.
    TriangleClipper();
    void Copy(std::span<const Vertex> vertices, std::span<const int> indices, DrawList& target,
              const ClipRegion& region);
    /// Appends without clipping.
    static void CopyUnclipped(std::span<const Vertex> vertices, std::span<const int> indices, DrawList& target);

private:
    std::vector<Vertex> polyA_, polyB_;
};

} // namespace engine::ui
