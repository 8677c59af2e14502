#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

namespace {
// DejaVu Sans puts its baseline about this far down a rendered line.
constexpr float kBaseline = 0.78f;
}

void Text::PreparePictures(TextCache& cache) {
    if (picturesKept_) return;
    for (Piece& p : pieces_)
        if (cache.Get(p.handle) || cache.Acquire(p.text, p.style, p.handle)) cache.Keep(p.handle, true);
    picturesKept_ = true;
}

void Text::ReleasePictures(TextCache& cache) {
    if (!picturesKept_) return;
    for (const Piece& p : pieces_) cache.Keep(p.handle, false);
    picturesKept_ = false;
}

void Text::OnDestroy() {
    if (!picturesKept_) return;
    if (Engine* e = scene().engine()) ReleasePictures(e->platform().renderer().text());
    picturesKept_ = false;
}

void Text::Relayout(TextCache& cache, float scale, const UiRect& rect) {
    ReleasePictures(cache); // the pieces they were kept for go
    laidText_ = text;
    laidScale_ = scale;
    laidWidth_ = rect.size().x;
    laidHeight_ = rect.size().y;
    laidSize_ = fontSize;
    laidAlignment_ = alignment;
    laidRich_ = richText;
    laidWrap_ = wrap;
    laidBold_ = bold;
    laidStyle_.outlinePixels = outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth * scale))) : 0;
    // The strings of the last layout are kept for this one: a label whose text changes is laid
    // out again without allocating once it has held text as long.
    for (Piece& p : pieces_) spareTexts_.push_back(std::move(p.text));
    pieces_.clear();
    if (richText) {
        ParseRichText(text, bold, runs_);
    } else {
        runs_.resize(1);
        runs_[0].text = text;
        runs_[0].bold = bold;
        runs_[0].size = 0.0f;
        runs_[0].color.reset();
    }
    float widthPx = rect.size().x * scale;
    int line = 0;
    float x = 0.0f;
    std::string& word = word_;
    for (const TextRun& run : runs_) {
        TextStyle style;
        style.pixelSize = std::max(1, int(std::lround((run.size > 0 ? run.size : fontSize) * scale)));
        style.bold = run.bold;
        style.outlinePixels = laidStyle_.outlinePixels;
        size_t pos = 0;
        while (pos < run.text.size()) {
            if (run.text[pos] == '\n') {
                ++line;
                x = 0.0f;
                ++pos;
                continue;
            }
            // A word with the spaces that follow it.
            size_t end = pos;
            while (end < run.text.size() && run.text[end] != ' ' && run.text[end] != '\n') ++end;
            size_t wordEnd = end;
            while (end < run.text.size() && run.text[end] == ' ') ++end;
            word.assign(run.text, pos, end - pos);
            measured_.assign(run.text, pos, wordEnd - pos);
            float w = float(cache.Measure(measured_, style).x);
            if (wrap && x > 0.0f && x + w > widthPx + 0.5f) {
                ++line;
                x = 0.0f;
            }
            Piece* last = pieces_.empty() ? nullptr : &pieces_.back();
            if (last && last->line == line && last->style == style && last->ownColor == run.color.has_value() &&
                (!run.color || last->color == *run.color)) {
                last->text += word;
            } else {
                Piece p;
                if (!spareTexts_.empty()) {
                    p.text = std::move(spareTexts_.back());
                    spareTexts_.pop_back();
                }
                p.text = word;
                p.style = style;
                p.ownColor = run.color.has_value();
                p.color = run.color.value_or(Color::White());
                p.line = line;
                pieces_.push_back(std::move(p));
            }
            x += float(cache.Measure(word, style).x);
            pos = end;
        }
    }
    // Measure the pieces as they will be drawn, trimming the spaces that end a line.
    for (size_t i = 0; i < pieces_.size(); ++i) {
        Piece& p = pieces_[i];
        if (i + 1 == pieces_.size() || pieces_[i + 1].line != p.line)
            while (!p.text.empty() && p.text.back() == ' ') p.text.pop_back();
        glm::ivec2 s = cache.Measure(p.text, p.style);
        p.size = glm::vec2(s) / scale;
    }
    std::erase_if(pieces_, [](const Piece& p) { return p.text.empty(); });
    // Lines: widths, heights, alignment.
    glm::vec2 frac = AlignmentFraction(alignment);
    lines_ = pieces_.empty() ? 0 : pieces_.back().line + 1;
    float baseHeight = fontSize;
    float total = 0.0f, widest = 0.0f;
    size_t first = 0;
    for (int l = 0; l < lines_; ++l) {
        float h = 0.0f, w = 0.0f;
        size_t i = first;
        for (; i < pieces_.size() && pieces_[i].line == l; ++i) {
            h = std::max(h, pieces_[i].size.y);
            w += pieces_[i].size.x;
        }
        if (i == first) h = baseHeight * 1.16f; // an empty line
        float ascent = h * kBaseline;
        float lx = (rect.size().x - w) * frac.x;
        for (size_t k = first; k < i; ++k) {
            Piece& p = pieces_[k];
            p.topLeft = {lx, total + ascent - p.size.y * kBaseline};
            lx += p.size.x;
        }
        widest = std::max(widest, w);
        total += (l + 1 < lines_) ? h * lineSpacing : h;
        first = i;
    }
    float top = (rect.size().y - total) * (1.0f - frac.y);
    for (Piece& p : pieces_) p.topLeft.y += top;
    textSize_ = {widest, total};
    // Room for the next layout (the text set as a panel opens, a count changing) made now, in
    // this one, usually ahead of the label's first showing: the list that takes this layout's
    // strings back, and a text as long as a label's usually is.
    if (spareTexts_.capacity() < spareTexts_.size() + pieces_.size()) spareTexts_.reserve(spareTexts_.size() + pieces_.size());
    if (laidText_.capacity() < kTextRoom) laidText_.reserve(kTextRoom);
}

void Text::Populate(GraphicContext& g) {
    TextCache& cache = g.renderer.text();
    if (text != laidText_ || g.canvasScale != laidScale_ || g.rect.size().x != laidWidth_ ||
        g.rect.size().y != laidHeight_ || fontSize != laidSize_ || alignment != laidAlignment_ ||
        richText != laidRich_ || wrap != laidWrap_ || bold != laidBold_ ||
        (outlineWidth > 0) != (laidStyle_.outlinePixels > 0))
        Relayout(cache, g.canvasScale, g.rect);
    glm::vec2 corner{g.rect.min.x, g.rect.max.y};
    for (Piece& p : pieces_) {
        const TextEntry* e = cache.Get(p.handle);
        if (!e) e = cache.Acquire(p.text, p.style, p.handle);
        if (!e) continue;
        glm::vec2 lo{corner.x + p.topLeft.x, corner.y - p.topLeft.y - p.size.y};
        glm::vec2 hi{lo.x + p.size.x, corner.y - p.topLeft.y};
        // Fill and outline share the atlas page's texture, so they batch with the labels around.
        if (e->hasOutline()) {
            glm::vec2 grow = (glm::vec2(e->outlineSize) - glm::vec2(e->size)) * 0.5f / g.canvasScale;
            g.Begin(e->texture);
            g.tess.Quad(g.toScreen, lo - grow, hi + grow, e->outlineUvMin, e->outlineUvMax, Faded(outlineColor, g.alpha));
            g.End();
        }
        Color c = p.ownColor ? p.color.WithAlpha(p.color.a * color_.a) : color_;
        g.Begin(e->texture);
        g.tess.Quad(g.toScreen, lo, hi, e->uvMin, e->uvMax, Faded(c, g.alpha));
        g.End();
    }
    // Shown: from now on its pictures live as long as it draws them, as any label's.
    ReleasePictures(cache);
}

} // namespace engine::ui
