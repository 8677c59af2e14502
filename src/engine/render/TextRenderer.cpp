#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// A transform's local space -> screen pixels (none: the world's).
Affine2 ToScreen(const Affine2& worldToScreen, const Transform* t) {
    if (!t) return worldToScreen;
    glm::mat4 m = t->LocalToWorld();
    return worldToScreen * Affine2{{m[0][0], m[0][1]}, {m[1][0], m[1][1]}, {m[3][0], m[3][1]}};
}
} // namespace

TextStyle TextRenderer::StyleAt(float pixelsPerUnit, float scale) const {
    TextStyle style;
    style.pixelSize = std::max(1, int(std::lround(fontSize * pixelsPerUnit * scale)));
    style.bold = bold;
    style.outlinePixels = outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth * pixelsPerUnit * scale))) : 0;
    return style;
}

void TextRenderer::Awake() {
    if (scaleAnimates) Prepare();
}

void TextRenderer::Prepare() {
    Engine* e = scene().engine();
    if (!e || text.empty()) return;
    Renderer& r = e->platform().renderer();
    if (!r.BuildsDrawList()) return; // nothing is drawn (a headless run): nothing to make ready
    const glm::ivec2 screen = r.backend().OutputSize();
    const Camera* cam = r.CameraForLayer(gameObject()->layer());
    if (!cam || screen.x <= 0 || screen.y <= 0) return; // drawn by no camera yet: rasterised when first drawn
    const float ppu = std::max(cam->PixelsPerUnit(screen), 1e-6f);
    const TextStyle style = StyleAt(ppu, ToScreen(cam->WorldToScreen(screen), transform()->parent()).Scale() / ppu);
    if (!r.text().Acquire(text, style, handle_)) return;
    cachedText_ = text;
    cachedStyle_ = style;
    r.text().Keep(handle_, true);
    kept_ = handle_;
}

void TextRenderer::OnDestroy() {
    if (kept_.slot == 0) return;
    if (Engine* e = scene().engine()) e->platform().renderer().text().Keep(kept_, false);
    kept_ = {};
}

void TextRenderer::Draw(DrawContext& ctx) {
    if (text.empty()) return;
    Affine2 m = ctx.ObjectToScreen(*transform());
    const float ppu = std::max(ctx.pixelsPerUnit, 1e-6f);
    float scale = m.Scale() / ppu; // object scale on screen
    if (scaleAnimates) {
        if (m.Scale() < 1e-4f) return; // scaled down to nothing
        scale = ToScreen(ctx.worldToScreen, transform()->parent()).Scale() / ppu; // as at an own scale of 1
    }
    const TextStyle style = StyleAt(ctx.pixelsPerUnit, scale);
    const TextEntry* e = nullptr;
    if (style == cachedStyle_ && text == cachedText_) e = ctx.renderer.text().Get(handle_);
    if (!e) {
        e = ctx.renderer.text().Acquire(text, style, handle_);
        cachedText_ = text;
        cachedStyle_ = style;
    }
    if (!e) return;
    // One local unit here is one rasterised pixel, so the text maps 1:1 onto the screen (at
    // the full size of a label whose scale animates; the quad scales with it otherwise).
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
