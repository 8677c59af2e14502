// The draw components: Drawable (the base), ShapeRenderer, SpriteRenderer, LineRenderer,
// TrailRenderer and TextRenderer.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

// --- Drawable -------------------------------------------------------------------

void DrawContext::Begin(const Drawable& d, TextureId texture) {
    // The counter moves on with every command opened, so one component's commands, equal in
    // camera, layer and order, are drawn in the order it opened them.
    list.Begin(DrawList::MakeKey(cameraRank, d.SortingLayerIndex(), d.sortingOrder, (*sequence)++), texture);
}

Affine2 DrawContext::ObjectToScreen(const Transform& t) const {
    glm::mat4 m = t.LocalToWorld();
    // glm matrices are indexed column first: m[3] is the translation, m[0] and m[1] the x and y
    // axes.
    return worldToScreen * Affine2{{m[0][0], m[0][1]}, {m[1][0], m[1][1]}, {m[3][0], m[3][1]}};
}

int Drawable::SortingLayerIndex() const {
    // The layer is looked up again only after the name changes, which also keeps the warning below
    // from repeating every frame.
    if (resolvedIndex_ >= 0 && sortingLayerName == resolvedName_) return resolvedIndex_;
    resolvedName_ = sortingLayerName;
    resolvedIndex_ = 0;
    if (Engine* e = scene().engine()) {
        Renderer& r = e->platform().renderer();
        int i = r.FindSortingLayer(sortingLayerName);
        if (i < 0) {
            i = r.FindSortingLayer("Default");
            Log::Warning("Renderer: unknown sorting layer \"" + sortingLayerName + "\" on \"" + gameObject()->name() +
                         "\"; drawing it in \"Default\"");
        }
        resolvedIndex_ = std::max(i, 0);
    }
    return resolvedIndex_;
}

void Drawable::OnEnable() {
    if (Engine* e = scene().engine()) e->platform().renderer().Register(this);
}

void Drawable::OnDisable() {
    if (Engine* e = scene().engine()) e->platform().renderer().Unregister(this);
}

// --- ShapeRenderer --------------------------------------------------------------

void ShapeRenderer::Draw(DrawContext& ctx) {
    // A shape that adds no indices leaves no command behind, because End drops it.
    ctx.Begin(*this);
    shape.Tessellate(ctx.tess, ctx.ObjectToScreen(*transform()));
    ctx.End();
}

// --- SpriteRenderer -------------------------------------------------------------

void SpriteRenderer::SetSprite(std::string atlasName, std::string spriteName) {
    atlas = std::move(atlasName);
    sprite = std::move(spriteName);
}

void SpriteRenderer::Draw(DrawContext& ctx) {
    // The names are remembered before the lookup, so a failed one is neither retried nor warned
    // about again until a name changes.
    if (atlas != resolvedAtlas_ || sprite != resolvedSprite_) {
        resolvedAtlas_ = atlas;
        resolvedSprite_ = sprite;
        atlas_ = atlas.empty() ? nullptr : ctx.renderer.atlases().Get(atlas);
        frame_ = atlas_ ? atlas_->Find(sprite) : -1;
        if (atlas_ && frame_ < 0 && !sprite.empty())
            Log::Warning("Renderer: atlas \"" + atlas + "\" has no sprite \"" + sprite + "\" (on \"" +
                         gameObject()->name() + "\")");
    }
    if (!atlas_ || frame_ < 0) return;
    const SpriteFrame& f = atlas_->frame(frame_);
    // The sprite's own size applies unless both components of size are positive.
    glm::vec2 s = (size.x > 0 && size.y > 0) ? size : f.size;
    glm::vec2 min = -f.pivot * s, max = (glm::vec2(1.0f) - f.pivot) * s;
    glm::vec2 uvMin = f.uvMin, uvMax = f.uvMax;
    // Mirrors about the pivot, not the quad's centre. With width 4 and pivot 0.25, x runs from -1
    // to 3; swapping and negating gives -3 to 1, still in ascending order, while the swapped u
    // coordinates reverse the picture.
    if (flipX) { std::swap(uvMin.x, uvMax.x); std::swap(min.x, max.x); min.x = -min.x; max.x = -max.x; }
    ctx.Begin(*this, atlas_->texture());
    ctx.tess.Quad(ctx.ObjectToScreen(*transform()), min, max, uvMin, uvMax, color);
    ctx.End();
}

// --- LineRenderer ---------------------------------------------------------------

void LineRenderer::SetPoints(glm::vec2 a, glm::vec2 b) {
    points.resize(2);
    points[0] = a;
    points[1] = b;
}

void LineRenderer::Draw(DrawContext& ctx) {
    if (points.size() < 2) return;
    Affine2 m = useWorldSpace ? ctx.worldToScreen : ctx.ObjectToScreen(*transform());
    colors_.resize(points.size());
    // At least two points are certain here, so the divisor is never zero; three points get blends
    // of 0, 0.5 and 1.
    for (size_t i = 0; i < points.size(); ++i)
        colors_[i] = Lerp(color, endColor, float(i) / float(points.size() - 1));
    ctx.Begin(*this);
    // The glow goes into the same command ahead of the line, so the line is blended over it.
    if (glowWidth > 0.0f && glowColor.a > 0.0f) ctx.tess.Polyline(m, points, glowWidth, glowColor);
    ctx.tess.Polyline(m, points, width, color, {}, colors_);
    ctx.End();
}

// --- TrailRenderer --------------------------------------------------------------

void TrailRenderer::Awake() {
    // LateUpdate holds the trail to kMaxPoints; the drawing arrays have one more place for the
    // object's current position.
    points_.reserve(kMaxPoints);
    positions_.reserve(kMaxPoints + 1);
    widths_.reserve(kMaxPoints + 1);
    colors_.reserve(kMaxPoints + 1);
}

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::LateUpdate() {
    double now = Component::time().time;
    // Drop points older than the trail's life (oldest first).
    size_t expired = 0;
    while (expired < points_.size() && now - points_[expired].born > double(this->time)) ++expired;
    if (expired) points_.erase(points_.begin(), points_.begin() + long(expired));
    // Checked after the expiry above, so a trail that has stopped emitting still shortens and
    // disappears.
    if (!emitting) return;
    glm::vec2 p(transform()->position());
    if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance) {
        // At the limit the oldest point makes room for the new one.
        if (points_.size() == kMaxPoints) points_.erase(points_.begin());
        points_.push_back({p, now});
    }
}

void TrailRenderer::Draw(DrawContext& ctx) {
    if (points_.empty()) return;
    double now = Component::time().time;
    positions_.clear();
    widths_.clear();
    colors_.clear();
    auto add = [&](glm::vec2 p, double born) {
        // Age runs from 0 at birth to 1 at the end of the trail's life: with a life of 2 seconds,
        // a point born 0.5 seconds ago has age 0.25. A life of zero or less counts as fully aged,
        // which avoids the division.
        float age = this->time > 0 ? float(std::clamp((now - born) / double(this->time), 0.0, 1.0)) : 1.0f;
        positions_.push_back(p);
        widths_.push_back(startWidth + (endWidth - startWidth) * age);
        colors_.push_back(Lerp(startColor, endColor, age));
    };
    // Head first: the object's current position, then older points.
    if (emitting) add(glm::vec2(transform()->position()), now);
    // Walks from newest to oldest. A point practically on top of the last one added is skipped, as
    // happens when the newest stored point is where the object still stands, so no segment has
    // zero length.
    for (size_t i = points_.size(); i-- > 0;)
        if (positions_.empty() || glm::distance(positions_.back(), points_[i].position) > 1e-5f)
            add(points_[i].position, points_[i].born);
    if (positions_.size() < 2) return;
    ctx.Begin(*this);
    // The points were stored as world positions, so the object's own transform must not be applied
    // again.
    ctx.tess.Polyline(ctx.worldToScreen, positions_, startWidth, startColor, widths_, colors_);
    ctx.End();
}

// --- TextRenderer ---------------------------------------------------------------

void TextRenderer::Draw(DrawContext& ctx) {
    if (text.empty()) return;
    Affine2 m = ctx.ObjectToScreen(*transform());
    float scale = m.Scale() / std::max(ctx.pixelsPerUnit, 1e-6f); // object scale on screen
    TextStyle style;
    // The text is rasterised at its size on screen: fontSize 0.5 at 100 pixels per unit and scale
    // 2 gives 100 pixels. The minimum of 1 also keeps the division by pixelSize below valid.
    style.pixelSize = std::max(1, int(std::lround(fontSize * ctx.pixelsPerUnit * scale)));
    style.bold = bold;
    style.outlinePixels = outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth * ctx.pixelsPerUnit * scale))) : 0;
    const TextEntry* e = nullptr;
    // The handle is reused only while both text and style match the last Acquire; if Get returns
    // null, the text is acquired again.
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
    // Left alignment starts at the object's origin, right alignment ends there, and otherwise the
    // text is centred on it. The pad lets an outline overhang: a 40-pixel text spans 0 to 40 when
    // left aligned, and a 44-pixel outline with pad 2 spans -2 to 42 around it.
    auto place = [&](glm::ivec2 size, float pad) {
        float w = float(size.x), h = float(size.y);
        float left = alignment == TextAlign::Left ? -pad : alignment == TextAlign::Right ? -w + pad : -w * 0.5f;
        return std::pair{glm::vec2(left, -h * 0.5f), glm::vec2(left + w, h * 0.5f)};
    };
    // The outline has its own texture and so its own command; opened first, it gets the lower
    // sequence number and lies beneath the text.
    if (e->outlineTexture) {
        auto [lo, hi] = place(e->outlineSize, float(style.outlinePixels));
        ctx.Begin(*this, e->outlineTexture);
        ctx.tess.Quad(px, lo, hi, {0, 0}, {1, 1}, outlineColor);
        ctx.End();
    }
    auto [lo, hi] = place(e->size, 0.0f);
    ctx.Begin(*this, e->texture);
    ctx.tess.Quad(px, lo, hi, {0, 0}, {1, 1}, color);
    ctx.End();
}

} // namespace engine
