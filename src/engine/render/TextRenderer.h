#pragma once
// A text label in DejaVu Sans. The text is rasterised once per (text, pixel size, weight,
// outline) and cached; an unchanged label is never rasterised again.
//
// A label whose own scale animates (one that pops in) says so (`scaleAnimates`): it is
// rasterised at the size of an own scale of 1 and its picture drawn scaled, and that picture
// is made when the label wakes (with the level that builds it) and kept while the label
// lives, so showing it and animating its scale rasterise nothing in a frame of play.
#include <array>
#include <string>

#include "engine/render/Drawable.h"
#include "engine/render/TextCache.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
template <> struct EnumNames<TextAlign> { static constexpr std::array names{"Left", "Center", "Right"}; };

class TextRenderer : public Drawable {
public:
    std::string text;
    /// Line height in world units.
    float fontSize = 0.5f;
    bool bold = false;
    Color color = Color::White();
    TextAlign alignment = TextAlign::Center;
    /// Outline thickness in world units; 0 = none.
    float outlineWidth = 0.0f;
    Color outlineColor = Color::Black();
    /// The object's own scale animates: drawn from the picture of an own scale of 1, scaled.
    bool scaleAnimates = false;

    static void Reflect(TypeBuilder<TextRenderer>& t) {
        t.Base<Drawable>()
            .Field("text", &TextRenderer::text)
            .Field("fontSize", &TextRenderer::fontSize)
            .Field("bold", &TextRenderer::bold)
            .Field("color", &TextRenderer::color)
            .Field("alignment", &TextRenderer::alignment)
            .Field("outlineWidth", &TextRenderer::outlineWidth)
            .Field("outlineColor", &TextRenderer::outlineColor)
            .Field("scaleAnimates", &TextRenderer::scaleAnimates);
    }
    void Draw(DrawContext& ctx) override;
    void Awake() override;
    void OnDestroy() override;

private:
    /// The style of this label drawn at `scale` (its scale on screen) by a camera of `pixelsPerUnit`.
    TextStyle StyleAt(float pixelsPerUnit, float scale) const;
    /// A label whose scale animates: its full-size picture, rasterised now for the camera that
    /// sees its layer and kept by the cache while the label lives.
    void Prepare();

    TextCache::Handle handle_, kept_;
    std::string cachedText_;
    TextStyle cachedStyle_;
};

} // namespace engine
