#pragma once
// The markup of UI labels: <b>bold</b>, <color=#FFD23F>colour</color> (also #RRGGBBAA and the
// names white, black, red, green, blue, yellow, orange, grey), <size=56>size</size>. Tags nest;
// a tag that is not one of these, or a closing tag with nothing open, is kept as text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine::ui {

struct TextRun {
    std::string text;
    bool bold = false;
    float size = 0.0f; // 0: the label's own size
    std::optional<Color> color;
};

/// Splits `markup` into runs of one style. Empty runs are dropped.
void ParseRichText(std::string_view markup, bool baseBold, std::vector<TextRun>& out);

} // namespace engine::ui
