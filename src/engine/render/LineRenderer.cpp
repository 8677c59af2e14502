/*
 * Draws a polyline whose colour runs from one end to the other, over an optional glow submitted
 * first so that it lies beneath.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

void LineRenderer::SetPoints(glm::vec2 a, glm::vec2 b) {
    points.resize(2);
    points[0] = a;
    points[1] = b;
}

void LineRenderer::Draw(DrawContext& ctx) {
    if (points.size() < 2) return;
    Affine2 m = useWorldSpace ? ctx.worldToScreen : ctx.ObjectToScreen(*transform());
    if (colors_.size() < points.size()) colors_.resize(points.size());
    // Blends by point index, not distance: of 5 points the third gets 2 / 4 = 0.5. The early
    // return keeps the divisor above zero.
    for (size_t i = 0; i < points.size(); ++i)
        colors_[i] = Lerp(color, endColor, float(i) / float(points.size() - 1));
    ctx.Begin(*this);
    if (glowWidth > 0.0f && glowColor.a > 0.0f) ctx.tess.Polyline(m, points, glowWidth, glowColor);
    ctx.tess.Polyline(m, points, width, color, {}, std::span<const Color>(colors_.data(), points.size()));
    ctx.End();
}

} // namespace engine
