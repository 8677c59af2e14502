/*
 * Draws a skeleton's list of capsules, discs and polygons into a UI rectangle. Populate finds the
 * skeleton, builds one matrix from world space to the screen, then emits the primitives group by
 * group inside a single Begin/End pair. It returns before Begin when there is no skeleton or
 * nothing to draw.
 */
#include "engine/ui/SkeletonGraphic.h"

#include <algorithm>
#include <span>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonDrawList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {

namespace {
Color Tint(const Color& c, const Color& tint, float alpha) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}
} // namespace

void SkeletonGraphic::Populate(GraphicContext& g) {
    SkeletonAnimation* sa = skeleton.Get();
    if (!sa) {
        sa = gameObject()->GetComponent<SkeletonAnimation>();
        if (!sa) return;
        // Remembered so that later calls skip the component lookup.
        skeleton = sa;
    }
    const SkeletonDrawList& list = sa->drawList();
    if (list.primitives.empty()) return;
    // The draw list is in world space: bring it back to the skeleton object's own space, then
    // into this rectangle.
    glm::mat4 inv = sa->transform()->WorldToLocal();
    // Keeps the x and y axes and the translation of the matrix; depth is dropped.
    Affine2 worldToLocal{{inv[0][0], inv[0][1]}, {inv[1][0], inv[1][1]}, {inv[3][0], inv[3][1]}};
    float k = unitsTall > 0 ? g.rect.size().y / unitsTall : 1.0f;
    // Applied right to left: world to skeleton, scale, shift to `origin` in the rectangle, then
    // screen. A rectangle 240 tall with unitsTall 2.4 gives k = 100.
    Affine2 m = g.toScreen * Affine2::Translation(g.rect.min + origin * g.rect.size()) * Affine2::Scaling({k, k}) * worldToLocal;
    auto shape = [&](const SkeletonPrimitive& p, bool outline) {
        Fill fill;
        // The outline is the full shape and the fill a smaller one on top: radius 0.3 with width
        // 0.05 is filled to 0.25, leaving a rim of 0.05.
        float inset = outline ? 0.0f : p.outlineWidth;
        fill.color = Tint(outline ? p.outline : p.fill, color_, g.alpha);
        switch (p.kind) {
        case PrimitiveKind::Capsule: g.tess.Capsule(m, p.a, p.b, std::max(p.radius - inset, 0.001f), fill); break;
        case PrimitiveKind::Disc: g.tess.Circle(m, p.a, std::max(p.radius - inset, 0.001f), fill); break;
        case PrimitiveKind::Polygon:
            // Polygons get their outline from the tessellator in the fill pass instead.
            if (outline) return;
            fill.outlineWidth = p.outlineWidth * 0.6f;
            fill.outlineColor = Tint(p.outline, color_, g.alpha);
            g.tess.Polygon(m, std::span<const glm::vec2>(list.points.data() + p.firstPoint, p.pointCount), fill);
            break;
        }
    };
    const auto& prims = list.primitives;
    g.Begin();
    // Each drawing order reads as one outlined silhouette: its outlines first, then its fills.
    for (size_t a = 0; a < prims.size();) {
        // Groups only neighbours, so entries sharing an order must be adjacent in the list to
        // merge into one silhouette.
        size_t b = a + 1;
        while (b < prims.size() && prims[b].order == prims[a].order) ++b;
        for (size_t i = a; i < b; ++i)
            if (prims[i].outlineWidth > 0.0f) shape(prims[i], true);
        for (size_t i = a; i < b; ++i) shape(prims[i], false);
        a = b;
    }
    g.End();
}

} // namespace engine::ui
