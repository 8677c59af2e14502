#pragma once
// Draws a named sprite from a sprite atlas ("Atlas/<atlas>").
#include <string>

#include "engine/render/Drawable.h"

namespace engine {

class SpriteAtlas;

class SpriteRenderer : public Drawable {
public:
    std::string atlas;
    std::string sprite;
    Color color = Color::White();
    /// World size; (0, 0) keeps the sprite's authored size.
    glm::vec2 size{0.0f};
    bool flipX = false;

    static void Reflect(TypeBuilder<SpriteRenderer>& t) {
        t.Base<Drawable>()
            .Field("atlas", &SpriteRenderer::atlas)
            .Field("sprite", &SpriteRenderer::sprite)
            .Field("color", &SpriteRenderer::color)
            .Field("size", &SpriteRenderer::size)
            .Field("flipX", &SpriteRenderer::flipX);
    }
    void SetSprite(std::string atlasName, std::string spriteName);
    void Draw(DrawContext& ctx) override;

private:
    // The atlas and sprite last resolved; looked up again only when the names change.
    std::string resolvedAtlas_, resolvedSprite_;
    const SpriteAtlas* atlas_ = nullptr;
    int frame_ = -1;
};

} // namespace engine
