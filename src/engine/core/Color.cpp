/*
 * Turns "#RRGGBB" or "#RRGGBBAA" text into a Color, returning nullopt for any other length, prefix
 * or digit.
 */
#include "engine/core/Color.h"

namespace engine {

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    uint32_t v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char ch = text[i];
        uint32_t d;
        if (ch >= '0' && ch <= '9') d = uint32_t(ch - '0');
        else if (ch >= 'a' && ch <= 'f') d = uint32_t(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F') d = uint32_t(ch - 'A' + 10);
        else return std::nullopt;
        // Each digit shifts the earlier ones up four bits; eight digits exactly fill the 32 bits.
        v = (v << 4) | d;
    }
    return Hex(v, text.size() == 9);
}

} // namespace engine
