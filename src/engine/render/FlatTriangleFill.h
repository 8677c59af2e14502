#pragma once
// Fills an untextured triangle, blended, into an RGBA8 picture with the very pixels SDL 2's
// software renderer gives it (SDL_RenderGeometry through SDL_SW_FillTriangle and its blend
// blit), but row by row over the pixels the triangle covers instead of over its bounding box
// through a scratch surface the size of that box. The rules it keeps, as SDL has them:
//   - each position is cut to a whole pixel (toward zero) before anything else;
//   - a pixel is inside when its centre passes the three edge functions, with SDL's
//     top-left bias, and its colour is the vertex colours weighted by those functions and
//     divided by the triangle's doubled area, rounded down, channel by channel;
//   - the covered box is the vertices' bounding box (its right and bottom edges left out)
//     clipped to the picture;
//   - alpha 0 leaves the pixel, alpha 255 replaces it, any other blends it as SDL's MMX
//     blit does: each channel (src * a >> 8) + (dst * (255 - a) >> 8), alpha as src 255.
// SDL's own software renderer is kept for everything else (textures, the pairs of triangles
// it fills as rectangles); RenderScene.FlatFillGivesTheSdlPixels compares the two.
#include <cstddef>
#include <cstdint>

#include "engine/render/Vertex.h"

namespace engine {

/// A picture to draw into: 4 bytes a pixel (R, G, B, A), rows `pitch` bytes apart.
struct PixelTarget {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

class FlatTriangleFill {
public:
    /// Blends the triangle (a, b, c) over `target`.
    static void Fill(const PixelTarget& target, const Vertex& a, const Vertex& b, const Vertex& c);
};

} // namespace engine
