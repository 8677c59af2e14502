/*
 * Turns a skeleton's draw list into renderer commands, one for each run of neighbouring primitives
 * with the same order. Within a run, Draw calls DrawShape once for each outlined primitive and
 * then once for every fill, all inside the same command.
 */
#include "engine/anim/SkeletonRenderer.h"

#include <span>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

void SkeletonRenderer::DrawShape(DrawContext& ctx, const SkeletonDrawList& list, const SkeletonPrimitive& p,
                                 bool outline) {
    const Affine2& m = ctx.worldToScreen;
    // With radius 0.1 and outline width 0.02, the outline pass draws 0.1 and the fill 0.08. The
    // 0.001 floor keeps the radius positive when the outline is wider than the shape.
    Fill fill;
    // Capsules and discs keep their radius: the outline is the shape, the fill sits inside it.
    const float inset = outline ? 0.0f : p.outlineWidth;
    fill.color = outline ? p.outline : p.fill;
    switch (p.kind) {
    case PrimitiveKind::Capsule:
        ctx.tess.Capsule(m, p.a, p.b, std::max(p.radius - inset, 0.001f), fill);
        break;
    case PrimitiveKind::Disc:
        ctx.tess.Circle(m, p.a, std::max(p.radius - inset, 0.001f), fill);
        break;
    case PrimitiveKind::Polygon:
        if (outline) return; // accessories carry their own outline, drawn with the fill
        fill.outlineWidth = p.outlineWidth * 0.6f;
        fill.outlineColor = p.outline;
        ctx.tess.Polygon(m, std::span<const glm::vec2>(list.points.data() + p.firstPoint, p.pointCount), fill);
        break;
    }
}

void SkeletonRenderer::Draw(DrawContext& ctx) {
    SkeletonAnimation* sa = skeleton_.Get();
    // The component is looked up only while the cached reference is empty.
    if (!sa) {
        sa = gameObject()->GetComponent<SkeletonAnimation>();
        skeleton_ = sa;
        if (!sa) return;
    }
    sortingOrder = sa->sortingOrder;
    const SkeletonDrawList& list = sa->drawList();
    const auto& prims = list.primitives;
    const int layer = SortingLayerIndex();
    // Only adjacent primitives are grouped, so the list must keep equal orders together for a
    // layer to share one outline pass.
    for (size_t g0 = 0; g0 < prims.size();) {
        size_t g1 = g0 + 1;
        while (g1 < prims.size() && prims[g1].order == prims[g0].order) ++g1;
        ctx.list.Begin(DrawList::MakeKey(ctx.cameraRank, layer, prims[g0].order, (*ctx.sequence)++));
        for (size_t k = g0; k < g1; ++k)
            if (prims[k].outlineWidth > 0.0f) DrawShape(ctx, list, prims[k], true);
        for (size_t k = g0; k < g1; ++k) DrawShape(ctx, list, prims[k], false);
        ctx.End();
        g0 = g1;
    }
}

} // namespace engine
