#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

void TextRenderer::Draw(DrawContext& ctx) {
    if (text.empty()) return;
    Affine2 m = ctx.ObjectToScreen(*transform());
    float scale = m.Scale() / std::max(ctx.pixelsPerUnit, 1e-6f); // object scale on screen
    TextStyle style;
    style.pixelSize = std::max(1, int(std::lround(fontSize * ctx.pixelsPerUnit * scale)));
    style.bold = bold;
    style.outlinePixels = outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth * ctx.pixelsPerUnit * scale))) : 0;
    const TextEntry* e = nullptr;
    if (style == cachedStyle_ && text == cachedText_) e = ctx.renderer.text().Get(handle_);
    if (!e) {
        e = ctx.renderer.text().Acquire(text, style, handle_);
        cachedText_ = text;
        cachedStyle_ = style;
    }
    if (!e) return;
    // One local unit here is one rasterised pixel, so the text maps 1:1 onto the screen.
    float unitsPerPixel = fontSize / float(style.pixelSize);
    Affine2 px = m * Affine2::Scaling({unitsPerPixel, unitsPerPixel});
    auto place = [&](glm::ivec2 size, float pad) {
        float w = float(size.x), h = float(size.y);
        float left = alignment == TextAlign::Left ? -pad : alignment == TextAlign::Right ? -w + pad : -w * 0.5f;
        return std::pair{glm::vec2(left, -h * 0.5f), glm::vec2(left + w, h * 0.5f)};
    };
    // Fill and outline lie on one atlas page: one texture, so they batch with each other and
    // with the labels drawn next to them.
    if (e->hasOutline()) {
        auto [lo, hi] = place(e->outlineSize, float(style.outlinePixels));
        ctx.Begin(*this, e->texture);
        ctx.tess.Quad(px, lo, hi, e->outlineUvMin, e->outlineUvMax, outlineColor);
        ctx.End();
    }
    auto [lo, hi] = place(e->size, 0.0f);
    ctx.Begin(*this, e->texture);
    ctx.tess.Quad(px, lo, hi, e->uvMin, e->uvMax, color);
    ctx.End();
}

} // namespace engine
