/*
 * Holds a colour as four floats and builds it from packed hex, from text or by blending two
 * others. Components are stored as given, with no clamping.
 */
#pragma once
// RGBA colour, components 0-1.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// 0xRRGGBB or 0xRRGGBBAA (when `withAlpha`).
    static constexpr Color Hex(uint32_t v, bool withAlpha = false) {
        // Without alpha, 0xFF8000 becomes 0xFF8000FF, so both forms share the unpacking below and
        // the colour is opaque.
        if (!withAlpha) v = (v << 8) | 0xFFu;
        return {float((v >> 24) & 0xFF) / 255.0f, float((v >> 16) & 0xFF) / 255.0f,
                float((v >> 8) & 0xFF) / 255.0f, float(v & 0xFF) / 255.0f};
    }
    /// Parses "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Color> Parse(std::string_view text);

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;
};

// `t` is not clamped: 0 gives `a`, and values outside 0-1 extrapolate past the ends.
inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace engine
