#pragma once
// A text label: DejaVu Sans at a size in canvas units, aligned in its rectangle, wrapped at
// spaces, with the markup of RichText.h. Text is rasterised by the renderer's cache at the
// screen's pixel size, so it stays sharp on every screen and an unchanged label costs no
// rasterising; scale animations stretch the cached picture instead of rasterising again.
#include <string>
#include <vector>

#include "engine/render/TextCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

class Text : public Graphic {
public:
    std::string text;
    /// Line height in canvas units.
    float fontSize = 40.0f;
    bool bold = false;
    Alignment alignment = Alignment::MiddleCenter;
    bool richText = true;
    /// Breaks lines at spaces to fit the width ("\n" always breaks).
    bool wrap = true;
    float lineSpacing = 1.0f;
    /// Outline thickness in canvas units; 0 = none.
    float outlineWidth = 0.0f;
    Color outlineColor = Color::Black();

    Text() { raycastTarget = false; }
    static void Reflect(TypeBuilder<Text>& t) {
        t.Base<Graphic>()
            .Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize)
            .Field("bold", &Text::bold)
            .Field("alignment", &Text::alignment)
            .Field("richText", &Text::richText)
            .Field("wrap", &Text::wrap)
            .Field("lineSpacing", &Text::lineSpacing)
            .Field("outlineWidth", &Text::outlineWidth)
            .Field("outlineColor", &Text::outlineColor);
    }

    void SetText(const std::string& s) { if (text != s) text = s; }
    /// Size the text takes in canvas units, as of the last layout.
    glm::vec2 textSize() const { return textSize_; }
    /// Lines of the last layout.
    int lineCount() const { return lines_; }
    void Populate(GraphicContext& g) override;
    /// Lays the text out ahead of its first showing (a hidden panel made ready) in a rectangle
    /// of `rect` at `scale`; the showing lays it out again only if either differs.
    void PrepareLayout(TextCache& cache, float scale, const UiRect& rect) { Relayout(cache, scale, rect); }
    /// Rasterises the pieces of that layout now and holds their pictures against the cache's
    /// sweep until the label first draws (or is laid out again, or destroyed), so that a panel
    /// shown long after it was made ready rasterises nothing as it opens.
    void PreparePictures(TextCache& cache);
    void OnDestroy() override;

private:
    struct Piece {
        std::string text;
        TextStyle style;
        Color color;
        bool ownColor = false;
        glm::vec2 topLeft{0.0f}; // canvas units from the rectangle's top-left corner, y down
        glm::vec2 size{0.0f};    // canvas units
        int line = 0;
        TextCache::Handle handle;
    };
    void Relayout(TextCache& cache, float scale, const UiRect& rect);
    void ReleasePictures(TextCache& cache);
    /// Characters of text laid out again without growing the kept copy.
    static constexpr size_t kTextRoom = 64;

    std::vector<Piece> pieces_;
    std::vector<TextRun> runs_;
    // Kept between layouts so that laying out changed text allocates nothing: the strings of
    // the last layout's pieces, the word being placed and the text being measured.
    std::vector<std::string> spareTexts_;
    std::string word_, measured_;
    std::string laidText_;
    TextStyle laidStyle_;
    float laidScale_ = 0.0f, laidWidth_ = -1.0f, laidHeight_ = -1.0f, laidSize_ = 0.0f;
    Alignment laidAlignment_ = Alignment::MiddleCenter;
    bool laidRich_ = true, laidWrap_ = true, laidBold_ = false;
    glm::vec2 textSize_{0.0f};
    int lines_ = 0;
    bool picturesKept_ = false; // the pieces' pictures held by PreparePictures
};

} // namespace engine::ui
