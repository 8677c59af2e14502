#pragma once
// A filled rectangle of the UI: flat, rounded or round, or a vector sprite from an atlas,
// optionally filled only in part (health bars, timers, progress).
//
//   { "type": "Image", "fields": { "shape": "RoundedRect", "radius": 36, "color": "#F5A623",
//                                  "fillMethod": "Horizontal", "fillAmount": 0.4 } }
#include <array>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {
class SpriteAtlas;
}

namespace engine::ui {

enum class ImageShape { Rect, RoundedRect, Ellipse, Sprite };
} // namespace engine::ui
template <> struct engine::EnumNames<engine::ui::ImageShape> { static constexpr std::array names{"Rect", "RoundedRect", "Ellipse", "Sprite"}; };
namespace engine::ui {

/// How much of the image `fillAmount` shows: a strip from one side, or a sweep about the centre.
enum class FillMethod { None, Horizontal, Vertical, Radial };
} // namespace engine::ui
template <> struct engine::EnumNames<engine::ui::FillMethod> { static constexpr std::array names{"None", "Horizontal", "Vertical", "Radial"}; };
namespace engine::ui {

class Image : public Graphic {
public:
    ImageShape shape = ImageShape::Rect;
    /// RoundedRect: corner radius in canvas units (clamped to half the shorter side).
    float radius = 0.0f;
    /// Bottom to top colour blend: `color` at the bottom, `gradientColor` at the top.
    bool gradient = false;
    Color gradientColor = Color::White();
    float outlineWidth = 0.0f;
    Color outlineColor = Color::Black();
    /// Sprite: the atlas ("Gun" -> "Atlas/Gun") and the sprite's name in it.
    std::string atlas;
    std::string sprite;
    /// Sprite: keep the sprite's proportions inside the rectangle.
    bool preserveAspect = true;
    FillMethod fillMethod = FillMethod::None;
    /// 0-1 of the image shown.
    float fillAmount = 1.0f;
    /// Horizontal: fill from the right instead of the left. Vertical: from the top instead of the
    /// bottom. Radial: counter-clockwise instead of clockwise (both start at twelve o'clock).
    bool fillReverse = false;

    static void Reflect(TypeBuilder<Image>& t) {
        t.Base<Graphic>()
            .Field("shape", &Image::shape)
            .Field("radius", &Image::radius)
            .Field("gradient", &Image::gradient)
            .Field("gradientColor", &Image::gradientColor)
            .Field("outlineWidth", &Image::outlineWidth)
            .Field("outlineColor", &Image::outlineColor)
            .Field("atlas", &Image::atlas)
            .Field("sprite", &Image::sprite)
            .Field("preserveAspect", &Image::preserveAspect)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillAmount", &Image::fillAmount)
            .Field("fillReverse", &Image::fillReverse);
    }

    void SetSprite(std::string atlasName, std::string spriteName);
    void Populate(GraphicContext& g) override;

private:
    void Tessellate(GraphicContext& g, const ClipRegion& clip);
    std::string resolvedAtlas_, resolvedSprite_;
    const SpriteAtlas* atlas_ = nullptr;
    int frame_ = -1;
};

} // namespace engine::ui
