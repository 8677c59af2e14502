#pragma once
// The markup of UI labels: <b>bold</b>, <color=#FFD23F>colour</color> (also #RRGGBBAA and the
// names white, black, red, green, blue, yellow, orange, grey), <size=56>size</size>. Tags nest
// (up to kMaxNesting deep; a tag opened deeper is kept as text); a tag that is not one of these,
// or a closing tag with nothing open, is kept as text.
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

/// Tags open inside one another at most.
constexpr size_t kMaxNesting = 16;

/// Splits `markup` into runs of one style. Empty runs are dropped. The runs are written over
/// those `out` holds, so their strings keep their buffers: text laid out again allocates
/// nothing once `out` has held as many runs as long.
void ParseRichText(std::string_view markup, bool baseBold, std::vector<TextRun>& out);

} // namespace engine::ui
