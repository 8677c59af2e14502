/*
 * Draws an image in two stages. Populate expresses a partial fill as half-planes added to a copy
 * of the context's clip, so the shape itself is always built whole and cut afterwards. Tessellate
 * installs that clip, emits the shape as a batch between Begin and End, and restores the context.
 * A radial fill past half a turn runs the second stage twice.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"

namespace engine::ui {

namespace {
// A half-plane given in an element's local space, as a half-plane on screen.
HalfPlane ToScreen(const Affine2& m, glm::vec2 normal, float offset) {
    // The kept side is where dot(normal, p) >= offset. With scale 2 and origin x = 100, the local
    // rule x <= 40 (normal -1, offset -40) becomes normal -0.5 and offset -90, which is x <= 180
    // on screen.
    float det = m.x.x * m.y.y - m.y.x * m.x.y;
    if (std::abs(det) < 1e-12f) return {{0, 0}, 1.0f}; // degenerate: keeps nothing
    // n_screen = A^-T n_local.
    glm::vec2 n{(m.y.y * normal.x - m.x.y * normal.y) / det, (-m.y.x * normal.x + m.x.x * normal.y) / det};
    return {n, offset + glm::dot(n, m.origin)};
}
} // namespace

void Image::SetSprite(std::string atlasName, std::string spriteName) {
    atlas = std::move(atlasName);
    sprite = std::move(spriteName);
}

void Image::Populate(GraphicContext& g) {
    if (fillMethod != FillMethod::None && fillAmount <= 0.0f) return;
    const UiRect& r = g.rect;
    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    ClipRegion clip = g.clip;
    switch (fillMethod) {
    case FillMethod::None: break;
    case FillMethod::Horizontal: {
        // For a rectangle from -100 to 100 and f = 0.4, the edge is -20 and x <= -20 stays.
        // Reversed, the edge is 20 and x >= 20 stays.
        float edge = fillReverse ? r.max.x - f * r.size().x : r.min.x + f * r.size().x;
        clip.Add(fillReverse ? ToScreen(g.toScreen, {1, 0}, edge) : ToScreen(g.toScreen, {-1, 0}, -edge));
        break;
    }
    case FillMethod::Vertical: {
        float edge = fillReverse ? r.max.y - f * r.size().y : r.min.y + f * r.size().y;
        clip.Add(fillReverse ? ToScreen(g.toScreen, {0, 1}, edge) : ToScreen(g.toScreen, {0, -1}, -edge));
        break;
    }
    case FillMethod::Radial: {
        // A full circle needs no cut, so it leaves the switch and is drawn once below.
        if (f >= 1.0f) break;
        // Clockwise from twelve o'clock (mirrored when reversed); a sweep past half a turn is the
        // right half plus the rest of the sweep on the left.
        glm::vec2 c = r.center();
        float mirror = fillReverse ? -1.0f : 1.0f;
        float a = f * 2.0f * std::numbers::pi_v<float>;
        glm::vec2 rightHalf{mirror, 0.0f};
        // Normal of the sweep's final edge. At f = 0.25 it is (0, 1), which with the right half
        // leaves the upper right quarter; at 0.75 it is (0, -1), which leaves the lower left
        // quarter beside the full right half.
        glm::vec2 sweepEnd{-std::cos(a) * mirror, std::sin(a)};
        if (f <= 0.5f) {
            clip.Add(ToScreen(g.toScreen, rightHalf, glm::dot(rightHalf, c)));
            clip.Add(ToScreen(g.toScreen, sweepEnd, glm::dot(sweepEnd, c)));
            Tessellate(g, clip);
        } else {
            // Half-planes combine by intersection, which can only give a convex wedge, so a larger
            // sweep has to be drawn as two pieces with separate clips.
            ClipRegion right = clip;
            right.Add(ToScreen(g.toScreen, rightHalf, glm::dot(rightHalf, c)));
            Tessellate(g, right);
            clip.Add(ToScreen(g.toScreen, -rightHalf, -glm::dot(rightHalf, c)));
            clip.Add(ToScreen(g.toScreen, sweepEnd, glm::dot(sweepEnd, c)));
            Tessellate(g, clip);
        }
        // The pieces are already drawn; reaching the call below would draw the image again.
        return;
    }
    }
    Tessellate(g, clip);
}

void Image::Tessellate(GraphicContext& g, const ClipRegion& clip) {
    const UiRect& r = g.rect;
    glm::vec2 size = r.size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // End cuts the batch to g.clip, so the fill's clip has to sit there while drawing. The old one
    // goes back at the end, and every path past this point must reach that line.
    ClipRegion saved = g.clip;
    g.clip = clip;
    Affine2 m = g.toScreen * Affine2::Translation(r.center());
    Fill fill;
    fill.color = Faded(color_, g.alpha);
    fill.gradient = gradient;
    fill.gradientColor = Faded(gradientColor, g.alpha);
    fill.outlineWidth = outlineWidth;
    fill.outlineColor = Faded(outlineColor, g.alpha);
    switch (shape) {
    case ImageShape::Rect:
        g.Begin();
        g.tess.Rect(m, size, fill);
        g.End();
        break;
    case ImageShape::RoundedRect:
        g.Begin();
        g.tess.RoundedRect(m, size, std::min(radius, 0.5f * std::min(size.x, size.y)), fill);
        g.End();
        break;
    case ImageShape::Ellipse:
        g.Begin();
        if (size.x == size.y) {
            g.tess.Circle(m, {0.0f, 0.0f}, size.x * 0.5f, fill);
        } else {
            // An ellipse is a unit circle stretched; the outline is given in canvas units.
            float k = 0.5f * std::min(size.x, size.y);
            // The transform below scales the outline too, so it is divided beforehand. For 200 x
            // 100, k is 50 and an outline of 5 becomes 0.1, which is 5 again along the shorter
            // axis.
            fill.outlineWidth /= k;
            g.tess.Circle(m * Affine2::Scaling(size * 0.5f), {0.0f, 0.0f}, 1.0f, fill);
        }
        g.End();
        break;
    case ImageShape::Sprite: {
        // Looks the sprite up only when a name changes. A failed lookup is remembered as well, so
        // its warning appears once, not every frame.
        if (atlas != resolvedAtlas_ || sprite != resolvedSprite_) {
            resolvedAtlas_ = atlas;
            resolvedSprite_ = sprite;
            atlas_ = atlas.empty() ? nullptr : g.renderer.atlases().Get(atlas);
            frame_ = atlas_ ? atlas_->Find(sprite) : -1;
            if (atlas_ && frame_ < 0 && !sprite.empty())
                Log::Warning("UI: atlas \"" + atlas + "\" has no sprite \"" + sprite + "\" (on \"" +
                             gameObject()->name() + "\")");
        }
        if (!atlas_ || frame_ < 0) break;
        const SpriteFrame& fr = atlas_->frame(frame_);
        glm::vec2 s = size;
        if (preserveAspect && fr.size.x > 0 && fr.size.y > 0) {
            // The smaller ratio fits both sides: a 50 x 50 frame in 200 x 100 gives k = 2 and a
            // centred 100 x 100 quad.
            float k = std::min(size.x / fr.size.x, size.y / fr.size.y);
            s = fr.size * k;
        }
        g.Begin(atlas_->texture());
        g.tess.Quad(m, -s * 0.5f, s * 0.5f, fr.uvMin, fr.uvMax, Faded(color_, g.alpha));
        g.End();
        break;
    }
    }
    g.clip = saved;
}

} // namespace engine::ui
