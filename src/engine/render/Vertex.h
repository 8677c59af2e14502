#pragma once
// One vertex of the renderer's triangle lists, in screen pixels (y down).
// Laid out like SDL_Vertex so the SDL backend hands arrays over without copying.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"

namespace engine {

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    static Rgba8 From(const Color& c);
    bool operator==(const Rgba8&) const = default;
};

struct Vertex {
    glm::vec2 position{0.0f};
    Rgba8 color;
    glm::vec2 uv{0.0f};
};

/// A texture owned by the render backend; 0 means "no texture" (flat colour).
using TextureId = uint32_t;

} // namespace engine
