/*
 * Looks up the named sprite when its names change and draws its atlas rectangle as one tinted quad
 * around the pivot.
 */
#include "engine/render/SpriteRenderer.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

void SpriteRenderer::SetSprite(std::string atlasName, std::string spriteName) {
    atlas = std::move(atlasName);
    sprite = std::move(spriteName);
}

void SpriteRenderer::Draw(DrawContext& ctx) {
    if (atlas != resolvedAtlas_ || sprite != resolvedSprite_) {
        // Stored before the lookup, so a name that fails is not looked up or warned about again
        // each frame.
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
    glm::vec2 s = (size.x > 0 && size.y > 0) ? size : f.size;
    glm::vec2 min = -f.pivot * s, max = (glm::vec2(1.0f) - f.pivot) * s;
    glm::vec2 uvMin = f.uvMin, uvMax = f.uvMax;
    // Mirrors about the pivot: a sprite 4 wide with pivot 0.25 spans -1 to 3 and becomes -3 to 1,
    // with u swapped, so min stays below max.
    if (flipX) { std::swap(uvMin.x, uvMax.x); std::swap(min.x, max.x); min.x = -min.x; max.x = -max.x; }
    ctx.Begin(*this, atlas_->texture());
    ctx.tess.Quad(ctx.ObjectToScreen(*transform()), min, max, uvMin, uvMax, color);
    ctx.End();
}

} // namespace engine
