/*
 * Maps rectangles through affine transforms and copies triangles into a draw list, cut to a convex
 * set of half-planes. Copy sorts each triangle into one of three cases: dropped when one plane
 * excludes all its corners, copied whole when no corner is outside, otherwise cut plane by plane
 * and emitted as a fan. The two polygon buffers are members reused across calls, so one clipper
 * cannot serve two copies at once.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>

namespace engine::ui {

// All four corners are mapped because a rotation or flip can make any of them the new extreme.
UiRect UiRect::Transformed(const Affine2& m) const {
    glm::vec2 a = m.Apply(min), b = m.Apply({max.x, min.y}), c = m.Apply(max), d = m.Apply({min.x, max.y});
    return {glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d))};
}

void ClipRegion::AddRect(const UiRect& r) {
    Add({{1, 0}, r.min.x});
    // An upper bound is written negated to fit the "at least" form: with max.x = 100, a point at x
    // = 120 has distance -120 + 100 = -20 and is outside.
    Add({{-1, 0}, -r.max.x});
    Add({{0, 1}, r.min.y});
    Add({{0, -1}, -r.max.y});
}

namespace {
Vertex Mix(const Vertex& a, const Vertex& b, float t) {
    // Adding 0.5 rounds to nearest instead of truncating: halfway from 0 to 255 is 127.5, stored
    // as 128.
    auto ch = [t](uint8_t x, uint8_t y) { return uint8_t(std::clamp(float(x) + (float(y) - float(x)) * t + 0.5f, 0.0f, 255.0f)); };
    Vertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = {ch(a.color.r, b.color.r), ch(a.color.g, b.color.g), ch(a.color.b, b.color.b), ch(a.color.a, b.color.a)};
    return v;
}
} // namespace

TriangleClipper::TriangleClipper() {
    // Each plane adds at most one vertex to the polygon it cuts.
    constexpr size_t kMostVertices = 3 + std::tuple_size_v<decltype(ClipRegion::planes)>;
    polyA_.reserve(kMostVertices);
    polyB_.reserve(kMostVertices);
}

void TriangleClipper::CopyUnclipped(std::span<const Vertex> vertices, std::span<const int> indices, DrawList& target) {
    // Source indices count from the source's own first vertex, so they are shifted by the number
    // the target gives its next one.
    uint32_t base = target.NextVertex();
    for (const Vertex& v : vertices) target.AddVertex(v.position, v.color, v.uv);
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        target.AddTriangle(base + uint32_t(indices[i]), base + uint32_t(indices[i + 1]), base + uint32_t(indices[i + 2]));
}

void TriangleClipper::Copy(std::span<const Vertex> vertices, std::span<const int> indices, DrawList& target,
                           const ClipRegion& region) {
    if (region.empty()) { CopyUnclipped(vertices, indices, target); return; }
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vertex* tri[3] = {&vertices[size_t(indices[i])], &vertices[size_t(indices[i + 1])],
                                &vertices[size_t(indices[i + 2])]};
        // Whole triangle inside every plane: copy as it is (the common case).
        bool inside = true, outside = false;
        for (int p = 0; p < region.count && !outside; ++p) {
            const HalfPlane& h = region.planes[size_t(p)];
            float d0 = h.Distance(tri[0]->position), d1 = h.Distance(tri[1]->position), d2 = h.Distance(tri[2]->position);
            // Being outside a single plane is enough to drop the triangle; a corner outside
            // without that only marks it for cutting.
            if (d0 < 0 && d1 < 0 && d2 < 0) outside = true;
            else if (d0 < 0 || d1 < 0 || d2 < 0) inside = false;
        }
        if (outside) continue;
        if (inside) {
            uint32_t a = target.AddVertex(tri[0]->position, tri[0]->color, tri[0]->uv);
            uint32_t b = target.AddVertex(tri[1]->position, tri[1]->color, tri[1]->uv);
            uint32_t c = target.AddVertex(tri[2]->position, tri[2]->color, tri[2]->uv);
            target.AddTriangle(a, b, c);
            continue;
        }
        // Sutherland-Hodgman against each plane in turn.
        polyA_.assign({*tri[0], *tri[1], *tri[2]});
        for (int p = 0; p < region.count && polyA_.size() >= 3; ++p) {
            const HalfPlane& h = region.planes[size_t(p)];
            polyB_.clear();
            for (size_t k = 0; k < polyA_.size(); ++k) {
                const Vertex& cur = polyA_[k];
                const Vertex& next = polyA_[(k + 1) % polyA_.size()];
                float dc = h.Distance(cur.position), dn = h.Distance(next.position);
                if (dc >= 0) polyB_.push_back(cur);
                // The signs differ here, so dc - dn is never zero. With dc = 3 and dn = -1 the
                // crossing lies at t = 0.75 of the edge.
                if ((dc >= 0) != (dn >= 0)) polyB_.push_back(Mix(cur, next, dc / (dc - dn)));
            }
            polyA_.swap(polyB_);
        }
        if (polyA_.size() < 3) continue;
        uint32_t first = target.NextVertex();
        for (const Vertex& v : polyA_) target.AddVertex(v.position, v.color, v.uv);
        // A convex polygon can be fanned from its first vertex: five vertices give three
        // triangles.
        for (uint32_t k = 1; k + 1 < polyA_.size(); ++k) target.AddTriangle(first, first + k, first + k + 1);
    }
}

} // namespace engine::ui
