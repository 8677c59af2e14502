#pragma once
// A text label in DejaVu Sans. The text is rasterised once per (text, pixel size, weight,
// outline) and cached; an unchanged label is never rasterised again.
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

    static void Reflect(TypeBuilder<TextRenderer>& t) {
        t.Base<Drawable>()
            .Field("text", &TextRenderer::text)
            .Field("fontSize", &TextRenderer::fontSize)
            .Field("bold", &TextRenderer::bold)
            .Field("color", &TextRenderer::color)
            .Field("alignment", &TextRenderer::alignment)
            .Field("outlineWidth", &TextRenderer::outlineWidth)
            .Field("outlineColor", &TextRenderer::outlineColor);
    }
    void Draw(DrawContext& ctx) override;

private:
    TextCache::Handle handle_;
    std::string cachedText_;
    TextStyle cachedStyle_;
};

} // namespace engine
