#include "engine/render/Tessellator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Tessellator::Tessellator(DrawList& list) : list_(list) {
    // Room for the largest paths the game draws (a muzzle flash's star, a rounded panel, a
    // laser's zigzag), made with the renderer: the first of each in a level allocates nothing.
    constexpr size_t kPoints = 256;
    for (auto* v : {&local_, &screen_, &offset_, &miters_, &edgeNormals_}) v->reserve(kPoints);
    colors_.reserve(kPoints);
    tris_.reserve(3 * kPoints);
    ear_.reserve(kPoints);
}

namespace {

constexpr float kFeather = 1.0f; // pixels of edge fade
constexpr float kPi = std::numbers::pi_v<float>;

float SignedArea(std::span<const glm::vec2> p) {
    float a = 0.0f;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return 0.5f * a;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

Rgba8 Transparent(Rgba8 c) { return {c.r, c.g, c.b, 0}; }

} // namespace

float Tessellator::AreaKeepingScale(float step) {
    // Chords cut inside the arc; pushing the points out by this much gives the polygon the
    // same area as the round shape, so small discs do not look shrunk.
    step = std::abs(step);
    return step > 1e-4f ? std::sqrt(step / std::sin(step)) : 1.0f;
}

int Tessellator::ArcSegments(float radiusPixels, float radians) {
    // Enough segments that no chord strays more than a quarter pixel from the true arc
    // (the one-pixel feather hides the rest), and a few per quarter turn at least.
    float r = std::max(radiusPixels, 0.5f);
    float step = 2.0f * std::acos(std::max(1.0f - 0.25f / r, -1.0f));
    float n = std::abs(radians) / std::max(step, 1e-3f);
    int minimum = std::max(2, int(std::ceil(std::abs(radians) / (kPi * 0.5f) * 3.0f)));
    return std::clamp(int(std::ceil(n)), minimum, 128);
}

void Tessellator::AddArc(glm::vec2 center, float radius, float from, float to, int segments) {
    // Rotating a vector by a fixed step: one sin/cos per arc instead of per point.
    float step = (to - from) / float(segments);
    float cs = std::cos(step), sn = std::sin(step);
    radius *= AreaKeepingScale(step);
    glm::vec2 d(std::cos(from), std::sin(from));
    for (int i = 0; i <= segments; ++i) {
        local_.push_back(center + radius * d);
        d = {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    }
}

void Tessellator::Rect(const Affine2& m, glm::vec2 size, const Fill& fill) {
    glm::vec2 h = size * 0.5f;
    local_.clear();
    local_.insert(local_.end(), {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
    FillPath(m, fill, true);
}

void Tessellator::RoundedRect(const Affine2& m, glm::vec2 size, float radius, const Fill& fill) {
    glm::vec2 h = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min(h.x, h.y));
    if (radius <= 0.0f) return Rect(m, size, fill);
    int seg = ArcSegments(radius * m.Scale(), kPi * 0.5f);
    local_.clear();
    AddArc({h.x - radius, -h.y + radius}, radius, -kPi * 0.5f, 0.0f, seg);
    AddArc({h.x - radius, h.y - radius}, radius, 0.0f, kPi * 0.5f, seg);
    AddArc({-h.x + radius, h.y - radius}, radius, kPi * 0.5f, kPi, seg);
    AddArc({-h.x + radius, -h.y + radius}, radius, kPi, kPi * 1.5f, seg);
    FillPath(m, fill, true);
}

void Tessellator::Circle(const Affine2& m, glm::vec2 center, float radius, const Fill& fill) {
    float outer = radius + fill.outlineWidth;
    int seg = ArcSegments(outer * m.Scale(), 2.0f * kPi);
    local_.clear();
    AddArc(center, radius, 0.0f, 2.0f * kPi, seg);
    local_.pop_back(); // the last point repeats the first
    FillPath(m, fill, true);
}

void Tessellator::Capsule(const Affine2& m, glm::vec2 a, glm::vec2 b, float radius, const Fill& fill) {
    glm::vec2 d = b - a;
    float angle = glm::length(d) > 1e-6f ? std::atan2(d.y, d.x) : 0.0f;
    int seg = ArcSegments(radius * m.Scale(), kPi);
    local_.clear();
    AddArc(b, radius, angle - kPi * 0.5f, angle + kPi * 0.5f, seg);
    AddArc(a, radius, angle + kPi * 0.5f, angle + kPi * 1.5f, seg);
    FillPath(m, fill, true);
}

void Tessellator::Polygon(const Affine2& m, std::span<const glm::vec2> points, const Fill& fill) {
    if (points.size() < 3) return;
    local_.assign(points.begin(), points.end());
    // Convex when every turn has the same sign.
    bool convex = true;
    float sign = 0.0f;
    for (size_t i = 0; i < points.size() && convex; ++i) {
        glm::vec2 a = points[i], b = points[(i + 1) % points.size()], c = points[(i + 2) % points.size()];
        float cr = Cross(b - a, c - b);
        if (std::abs(cr) < 1e-9f) continue;
        if (sign == 0.0f) sign = cr;
        else if ((cr > 0) != (sign > 0)) convex = false;
    }
    polygon_ = true;
    FillPath(m, fill, convex);
    polygon_ = false;
}

void Tessellator::FillPath(const Affine2& m, const Fill& fill, bool convex) {
    size_t n = local_.size();
    if (n < 3) return;
    screen_.resize(n);
    for (size_t i = 0; i < n; ++i) screen_[i] = m.Apply(local_[i]);
    colors_.resize(n);
    // One set of miters serves the outline's offset and both feathers: an offset path has the same corners.
    // Paths built here from arcs and rects wind counter-clockwise in local space; the map's
    // determinant says whether the screen flips that. Authored polygons may wind either way.
    float det = m.x.x * m.y.y - m.x.y * m.y.x;
    ComputeMiters(screen_, miters_, convex && !polygon_ ? (det >= 0.0f ? 1.0f : -1.0f) : 0.0f);
    if (fill.outlineWidth > 0.0f && fill.outlineColor.a > 0.0f) {
        // The outline is the same path pushed outwards, drawn first; the fill covers its inside.
        float px = fill.outlineWidth * m.Scale();
        offset_.resize(n);
        for (size_t i = 0; i < n; ++i) offset_[i] = screen_[i] + miters_[i] * px;
        std::fill(colors_.begin(), colors_.end(), Rgba8::From(fill.outlineColor));
        FillScreenPath(offset_, colors_, convex);
    }
    if (fill.gradient) {
        float lo = local_[0].y, hi = local_[0].y;
        for (const glm::vec2& p : local_) { lo = std::min(lo, p.y); hi = std::max(hi, p.y); }
        float span = hi - lo > 1e-6f ? hi - lo : 1.0f;
        for (size_t i = 0; i < n; ++i)
            colors_[i] = Rgba8::From(Lerp(fill.color, fill.gradientColor, (local_[i].y - lo) / span));
    } else {
        std::fill(colors_.begin(), colors_.end(), Rgba8::From(fill.color));
    }
    FillScreenPath(screen_, colors_, convex);
}

void Tessellator::ComputeMiters(std::span<const glm::vec2> p, std::vector<glm::vec2>& miters, float orientation) {
    size_t n = p.size();
    miters.resize(n);
    edgeNormals_.resize(n);
    if (orientation == 0.0f) orientation = SignedArea(p) >= 0.0f ? 1.0f : -1.0f;
    // Outward normal of each edge i -> i+1, computed once.
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 d = p[i + 1 < n ? i + 1 : 0] - p[i];
        float len2 = d.x * d.x + d.y * d.y;
        edgeNormals_[i] = len2 > 1e-12f ? (orientation / std::sqrt(len2)) * glm::vec2(d.y, -d.x) : glm::vec2(0.0f);
    }
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 n1 = edgeNormals_[i == 0 ? n - 1 : i - 1], n2 = edgeNormals_[i];
        if (n1 == glm::vec2(0.0f)) n1 = n2;
        if (n2 == glm::vec2(0.0f)) n2 = n1;
        glm::vec2 s = n1 + n2;
        float len2 = s.x * s.x + s.y * s.y;
        if (len2 < 1e-12f) { miters[i] = n1; continue; }
        // The miter reaches the offset lines of both edges: s / (2 cos^2(half angle)), and
        // |s| = 2 cos(half angle), so no square root is needed. Capped at 4x for spikes.
        miters[i] = s * (2.0f / std::max(len2, 0.25f));
    }
}

void Tessellator::Triangulate(std::span<const glm::vec2> p, std::vector<uint32_t>& out) {
    // Ear clipping; polygons here are small (authored sprites), so O(n^2) is fine.
    size_t n = p.size();
    out.clear();
    ear_.resize(n);
    for (size_t i = 0; i < n; ++i) ear_[i] = uint32_t(i);
    float orientation = SignedArea(p) >= 0.0f ? 1.0f : -1.0f;
    size_t guard = 0;
    while (ear_.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < ear_.size(); ++i) {
            uint32_t ia = ear_[(i + ear_.size() - 1) % ear_.size()], ib = ear_[i], ic = ear_[(i + 1) % ear_.size()];
            glm::vec2 a = p[ia], b = p[ib], c = p[ic];
            if (Cross(b - a, c - b) * orientation <= 0.0f) continue; // reflex corner
            bool inside = false;
            for (uint32_t k : ear_) {
                if (k == ia || k == ib || k == ic) continue;
                glm::vec2 q = p[k];
                float d1 = Cross(b - a, q - a) * orientation, d2 = Cross(c - b, q - b) * orientation,
                      d3 = Cross(a - c, q - c) * orientation;
                if (d1 >= 0 && d2 >= 0 && d3 >= 0) { inside = true; break; }
            }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            ear_.erase(ear_.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break; // degenerate input: fan the rest
    }
    for (size_t i = 1; i + 1 < ear_.size(); ++i) out.insert(out.end(), {ear_[0], ear_[i], ear_[i + 1]});
}

void Tessellator::FillScreenPath(std::span<const glm::vec2> p, std::span<const Rgba8> colors, bool convex) {
    uint32_t n = uint32_t(p.size());
    uint32_t base = list_.NextVertex();
    // The shape's own points, then a ring one pixel outside fading to transparent.
    Vertex* v = list_.AllocVertices(size_t(n) * 2);
    for (uint32_t i = 0; i < n; ++i) {
        v[i] = Vertex{p[i], colors[i], {}};
        v[n + i] = Vertex{p[i] + miters_[i] * kFeather, Transparent(colors[i]), {}};
    }
    if (convex) {
        int* idx = list_.AllocIndices(size_t(n - 2) * 3);
        for (uint32_t i = 1; i + 1 < n; ++i, idx += 3) {
            idx[0] = int(base);
            idx[1] = int(base + i);
            idx[2] = int(base + i + 1);
        }
    } else {
        Triangulate(p, tris_);
        int* idx = list_.AllocIndices(tris_.size());
        for (size_t i = 0; i < tris_.size(); ++i) idx[i] = int(base + tris_[i]);
    }
    int* idx = list_.AllocIndices(size_t(n) * 6);
    uint32_t outer = base + n;
    for (uint32_t i = 0; i < n; ++i, idx += 6) {
        uint32_t j = i + 1 < n ? i + 1 : 0;
        idx[0] = int(base + i);
        idx[1] = int(outer + i);
        idx[2] = int(outer + j);
        idx[3] = int(base + i);
        idx[4] = int(outer + j);
        idx[5] = int(base + j);
    }
}

void Tessellator::Ring(const Affine2& m, glm::vec2 center, float innerRadius, float outerRadius, const Color& color) {
    if (outerRadius <= innerRadius) return;
    int seg = ArcSegments(outerRadius * m.Scale(), 2.0f * kPi);
    Rgba8 c = Rgba8::From(color), t = Transparent(c);
    uint32_t base = list_.NextVertex();
    float px = 1.0f / std::max(m.Scale(), 1e-6f); // one pixel in local units
    float k = AreaKeepingScale(2.0f * kPi / float(seg));
    innerRadius *= k;
    outerRadius *= k;
    float radii[4] = {std::max(innerRadius - kFeather * px, 0.0f), innerRadius, outerRadius, outerRadius + kFeather * px};
    float cs = std::cos(2.0f * kPi / float(seg)), sn = std::sin(2.0f * kPi / float(seg));
    glm::vec2 dir(1.0f, 0.0f);
    for (int i = 0; i < seg; ++i, dir = {dir.x * cs - dir.y * sn, dir.x * sn + dir.y * cs}) {
        for (int r = 0; r < 4; ++r) list_.AddVertex(m.Apply(center + dir * radii[r]), (r == 0 || r == 3) ? t : c);
    }
    for (uint32_t i = 0; i < uint32_t(seg); ++i) {
        uint32_t a = base + i * 4, b = base + ((i + 1) % uint32_t(seg)) * 4;
        for (uint32_t r = 0; r < 3; ++r) {
            list_.AddTriangle(a + r, b + r, b + r + 1);
            list_.AddTriangle(a + r, b + r + 1, a + r + 1);
        }
    }
}

void Tessellator::Polyline(const Affine2& m, std::span<const glm::vec2> points, float width, const Color& color,
                           std::span<const float> widths, std::span<const Color> colors) {
    size_t n = points.size();
    if (n < 2) return;
    float scale = m.Scale();
    screen_.resize(n);
    for (size_t i = 0; i < n; ++i) screen_[i] = m.Apply(points[i]);
    uint32_t base = list_.NextVertex();
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 dPrev = i > 0 ? screen_[i] - screen_[i - 1] : screen_[1] - screen_[0];
        glm::vec2 dNext = i + 1 < n ? screen_[i + 1] - screen_[i] : dPrev;
        auto unit = [](glm::vec2 v) { float l = glm::length(v); return l > 1e-6f ? v / l : glm::vec2(1, 0); };
        glm::vec2 t = unit(unit(dPrev) + unit(dNext));
        glm::vec2 nrm(-t.y, t.x);
        float cosHalf = std::max(glm::dot(nrm, glm::vec2(-unit(dNext).y, unit(dNext).x)), 0.3f);
        // Thin lines keep at least one solid pixel; thinner ones fade instead of vanishing.
        float half = 0.5f * (widths.empty() ? width : widths[i]) * scale;
        Color col = colors.empty() ? color : colors[i];
        if (half < 0.5f) { col.a *= std::max(half * 2.0f, 0.0f); half = 0.5f; }
        Rgba8 c = Rgba8::From(col), tr = Transparent(c);
        glm::vec2 off = nrm / cosHalf;
        list_.AddVertex(screen_[i] + off * (half + kFeather), tr);
        list_.AddVertex(screen_[i] + off * half, c);
        list_.AddVertex(screen_[i] - off * half, c);
        list_.AddVertex(screen_[i] - off * (half + kFeather), tr);
    }
    for (uint32_t i = 0; i + 1 < uint32_t(n); ++i) {
        uint32_t a = base + i * 4, b = a + 4;
        for (uint32_t r = 0; r < 3; ++r) {
            list_.AddTriangle(a + r, b + r, b + r + 1);
            list_.AddTriangle(a + r, b + r + 1, a + r + 1);
        }
    }
}

void Tessellator::Quad(const Affine2& m, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                       const Color& tint) {
    Rgba8 c = Rgba8::From(tint);
    uint32_t b = list_.NextVertex();
    // Local y points up, texture v points down.
    list_.AddVertex(m.Apply({min.x, max.y}), c, {uvMin.x, uvMin.y});
    list_.AddVertex(m.Apply({max.x, max.y}), c, {uvMax.x, uvMin.y});
    list_.AddVertex(m.Apply({max.x, min.y}), c, {uvMax.x, uvMax.y});
    list_.AddVertex(m.Apply({min.x, min.y}), c, {uvMin.x, uvMax.y});
    list_.AddTriangle(b, b + 1, b + 2);
    list_.AddTriangle(b, b + 2, b + 3);
}

} // namespace engine
