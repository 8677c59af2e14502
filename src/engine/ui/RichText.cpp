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
    for (const Named& n : names)
        if (n.name == v) return Color::Hex(n.rgb);
    return std::nullopt;
}
} // namespace

void ParseRichText(std::string_view s, bool baseBold, std::vector<TextRun>& out) {
    out.clear();
    struct Open { char kind; bool bold; float size; std::optional<Color> color; };
    std::vector<Open> stack;
    TextRun cur;
    cur.bold = baseBold;
    auto flush = [&] {
        if (!cur.text.empty()) out.push_back(cur);
        cur.text.clear();
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            size_t close = s.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = s.substr(i + 1, close - i - 1);
                bool handled = false;
                if (tag == "b") {
                    flush();
                    stack.push_back({'b', cur.bold, cur.size, cur.color});
                    cur.bold = true;
                    handled = true;
                } else if (tag.starts_with("color=")) {
                    std::string_view v = tag.substr(6);
                    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
                    if (auto c = NamedColor(v)) {
                        flush();
                        stack.push_back({'c', cur.bold, cur.size, cur.color});
                        cur.color = c;
                        handled = true;
                    }
                } else if (tag.starts_with("size=")) {
                    std::string_view v = tag.substr(5);
                    float size = 0.0f;
                    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
                    if (ec == std::errc() && p == v.data() + v.size() && size > 0.0f) {
                        flush();
                        stack.push_back({'s', cur.bold, cur.size, cur.color});
                        cur.size = size;
                        handled = true;
                    }
                } else if (tag == "/b" || tag == "/color" || tag == "/size") {
                    char kind = tag == "/b" ? 'b' : tag == "/color" ? 'c' : 's';
                    if (!stack.empty() && stack.back().kind == kind) {
                        flush();
                        cur.bold = stack.back().bold;
                        cur.size = stack.back().size;
                        cur.color = stack.back().color;
                        stack.pop_back();
                        handled = true;
                    }
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        cur.text.push_back(s[i]);
        ++i;
    }
    flush();
}

} // namespace engine::ui
