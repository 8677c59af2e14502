/*
 * Splits label markup into runs of one style in a single pass over the string. Characters gather
 * in the current run while the style is tracked apart from it; a recognised tag closes the run,
 * then changes the style. Opening tags save the previous style on a fixed stack and closing tags
 * restore it. Whatever is not accepted as a tag falls through to the text.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace engine::ui {

namespace {
std::optional<Color> NamedColor(std::string_view v) {
    if (!v.empty() && v.front() == '#') return Color::Parse(v);
    struct Named { std::string_view name; uint32_t rgb; };
    static constexpr Named names[] = {{"white", 0xFFFFFF}, {"black", 0x000000}, {"red", 0xE5484D},
                                      {"green", 0x46C46E}, {"blue", 0x3E8EF7}, {"yellow", 0xFFD23F},
                                      {"orange", 0xF5A623}, {"grey", 0x9AA0AA}, {"gray", 0x9AA0AA}};
    // The match is exact, so "Red" is no colour and its tag stays visible as text.
    for (const Named& n : names)
        if (n.name == v) return Color::Hex(n.rgb);
    return std::nullopt;
}
} // namespace

void ParseRichText(std::string_view s, bool baseBold, std::vector<TextRun>& out) {
    struct Open { char kind; bool bold; float size; std::optional<Color> color; };
    Open stack[kMaxNesting];
    size_t depth = 0;
    TextRun cur; // the style read so far; the run's text is gathered in out[n]
    cur.bold = baseBold;
    size_t n = 0;           // runs finished
    bool gathering = false; // out[n] holds the text of the run being read
    // Stamps the style on the run only as it closes, so each tag must flush before it touches
    // `cur`. With no text gathered it does nothing, which is how empty runs are dropped.
    auto flush = [&] {
        if (!gathering) return;
        TextRun& r = out[n++];
        r.bold = cur.bold;
        r.size = cur.size;
        r.color = cur.color;
        gathering = false;
    };
    auto append = [&](char ch) {
        if (!gathering) {
            // Grows the list only past the runs it already holds; otherwise the old string is
            // cleared and refilled.
            if (out.size() <= n) out.emplace_back();
            out[n].text.clear();
            gathering = true;
        }
        out[n].text.push_back(ch);
    };
    // Saves the whole style from before the tag, so closing needs no knowledge of what the tag
    // changed.
    auto push = [&](char kind) { stack[depth++] = {kind, cur.bold, cur.size, cur.color}; }; // below kMaxNesting
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            size_t close = s.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = s.substr(i + 1, close - i - 1);
                bool handled = false;
                if (tag == "b") {
                    if (depth < kMaxNesting) {
                        flush();
                        push('b');
                        cur.bold = true;
                        handled = true;
                    }
                } else if (tag.starts_with("color=")) {
                    std::string_view v = tag.substr(6);
                    // Strips one pair of quotes; the length check keeps a lone quote from counting
                    // as both ends.
                    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
                    if (auto c = NamedColor(v); c && depth < kMaxNesting) {
                        flush();
                        push('c');
                        cur.color = c;
                        handled = true;
                    }
                } else if (tag.starts_with("size=")) {
                    std::string_view v = tag.substr(5);
                    float size = 0.0f;
                    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
                    // The number must fill the whole value, so "12px" is refused. Zero is refused
                    // too, since a run size of 0 means the label's own.
                    if (ec == std::errc() && p == v.data() + v.size() && size > 0.0f && depth < kMaxNesting) {
                        flush();
                        push('s');
                        cur.size = size;
                        handled = true;
                    }
                } else if (tag == "/b" || tag == "/color" || tag == "/size") {
                    char kind = tag == "/b" ? 'b' : tag == "/color" ? 'c' : 's';
                    // Only the innermost open tag can be closed: in "<b><size=20>x</b>" the "</b>"
                    // stays as text.
                    if (depth > 0 && stack[depth - 1].kind == kind) {
                        flush();
                        const Open& o = stack[--depth];
                        cur.bold = o.bold;
                        cur.size = o.size;
                        cur.color = o.color;
                        handled = true;
                    }
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // For a refused tag only the '<' is taken here, so a real tag further on is still found:
        // "a < <b>c" keeps the first '<' and then turns bold.
        append(s[i]);
        ++i;
    }
    flush();
    // Drops runs left over from an earlier, longer text.
    out.resize(n);
}

} // namespace engine::ui
