#include "engine/render/FlatTriangleFill.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// SDL's fixed point: whole pixels times two (one bit, so that a pixel's centre is whole).
struct Fixed {
    int64_t x, y;
};

Fixed ToFixed(glm::vec2 p) { return {int64_t(int(p.x)) * 2, int64_t(int(p.y)) * 2}; }

int64_t Cross(const Fixed& a, const Fixed& b, int64_t cx, int64_t cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

bool IsTopLeft(const Fixed& a, const Fixed& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t FloorDiv(int64_t n, int64_t d) { // d > 0
    int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// One channel's weighted sum over the doubled area, stepped along a row without dividing:
// the quotient and remainder move by fixed amounts per pixel.
struct Channel {
    int64_t q = 0, r = 0, dq = 0, dr = 0;
    void Start(int64_t numerator, int64_t step, int64_t area) {
        q = FloorDiv(numerator, area);
        r = numerator - q * area;
        dq = FloorDiv(step, area);
        dr = step - dq * area;
    }
    void Next(int64_t area) {
        q += dq;
        r += dr;
        if (r >= area) {
            r -= area;
            ++q;
        }
    }
};

inline void Blend(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return;
    if (a == 255) {
        d[0] = uint8_t(r), d[1] = uint8_t(g), d[2] = uint8_t(b), d[3] = 255;
        return;
    }
    const uint32_t k = 255 - a;
    d[0] = uint8_t(((r * a) >> 8) + ((d[0] * k) >> 8));
    d[1] = uint8_t(((g * a) >> 8) + ((d[1] * k) >> 8));
    d[2] = uint8_t(((b * a) >> 8) + ((d[2] * k) >> 8));
    d[3] = uint8_t(((a * 255) >> 8) + ((d[3] * k) >> 8));
}

} // namespace

void FlatTriangleFill::Fill(const PixelTarget& target, const Vertex& va, const Vertex& vb, const Vertex& vc) {
    const Fixed d0 = ToFixed(va.position), d1 = ToFixed(vb.position), d2 = ToFixed(vc.position);
    int64_t area = Cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;
    // The bounding box in whole pixels, its right and bottom edges left out, clipped.
    const int64_t minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int64_t minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    int64_t x0 = minX / 2, y0 = minY / 2;
    int64_t x1 = x0 + (maxX - minX) / 2, y1 = y0 + (maxY - minY) / 2;
    x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, target.width), y1 = std::min<int64_t>(y1, target.height);
    if (x1 <= x0 || y1 <= y0) return;

    const bool clockwise = area > 0;
    const int64_t sign = clockwise ? 1 : -1;
    area = clockwise ? area : -area;
    // Edge functions at the first pixel's centre and their steps per pixel in x and y.
    const int64_t px = x0 * 2 + 1, py = y0 * 2 + 1;
    int64_t row[3] = {sign * Cross(d1, d2, px, py), sign * Cross(d2, d0, px, py), sign * Cross(d0, d1, px, py)};
    const int64_t stepX[3] = {sign * (d1.y - d2.y) * 2, sign * (d2.y - d0.y) * 2, sign * (d0.y - d1.y) * 2};
    const int64_t stepY[3] = {sign * (d2.x - d1.x) * 2, sign * (d0.x - d2.x) * 2, sign * (d1.x - d0.x) * 2};
    const int64_t bias[3] = {IsTopLeft(d1, d2, clockwise) ? 0 : -1, IsTopLeft(d2, d0, clockwise) ? 0 : -1,
                             IsTopLeft(d0, d1, clockwise) ? 0 : -1};

    const Rgba8 c[3] = {va.color, vb.color, vc.color};
    const bool uniform = c[0] == c[1] && c[1] == c[2];
    if (uniform && c[0].a == 0) return; // leaves every pixel as it was
    const int64_t width = x1 - x0;
    // The colour's steps along a row. A gradient that runs only up the picture (the panels'
    // and the overlays') does not change along a row: each row is then one colour.
    const uint8_t Rgba8::*member[4] = {&Rgba8::r, &Rgba8::g, &Rgba8::b, &Rgba8::a};
    int64_t colourStep[4];
    bool flatRows = true;
    for (int k = 0; k < 4; ++k) {
        colourStep[k] = stepX[0] * (c[0].*member[k]) + stepX[1] * (c[1].*member[k]) + stepX[2] * (c[2].*member[k]);
        flatRows = flatRows && colourStep[k] == 0;
    }

    for (int64_t y = y0; y < y1; ++y, row[0] += stepY[0], row[1] += stepY[1], row[2] += stepY[2]) {
        // The pixels of this row inside all three edges: one span of a convex shape.
        int64_t from = 0, to = width - 1;
        for (int e = 0; e < 3 && from <= to; ++e) {
            const int64_t w = row[e] + bias[e], s = stepX[e];
            if (s == 0) {
                if (w < 0) from = to + 1;
            } else if (s > 0) {
                if (w < 0) from = std::max(from, FloorDiv(-w + s - 1, s));
            } else {
                if (w < 0) from = to + 1;
                else to = std::min(to, FloorDiv(w, -s));
            }
        }
        if (from > to) continue;
        uint8_t* d = target.pixels + size_t(y) * size_t(target.pitch) + size_t(x0 + from) * 4;
        const int64_t n = to - from + 1;
        const int64_t w0 = row[0] + from * stepX[0], w1 = row[1] + from * stepX[1], w2 = row[2] + from * stepX[2];
        auto weighted = [&](int k) {
            return FloorDiv(w0 * (c[0].*member[k]) + w1 * (c[1].*member[k]) + w2 * (c[2].*member[k]), area);
        };
        if (uniform || flatRows) { // one colour over the whole span
            const uint32_t r = uniform ? c[0].r : uint32_t(weighted(0)), g = uniform ? c[0].g : uint32_t(weighted(1)),
                           b = uniform ? c[0].b : uint32_t(weighted(2)), a = uniform ? c[0].a : uint32_t(weighted(3));
            if (a == 255) {
                const uint32_t pixel = r | g << 8 | b << 16 | 0xFF000000u;
                for (int64_t i = 0; i < n; ++i, d += 4) std::memcpy(d, &pixel, 4);
            } else if (a != 0) {
                for (int64_t i = 0; i < n; ++i, d += 4) Blend(d, r, g, b, a);
            }
            continue;
        }
        Channel ch[4];
        for (int k = 0; k < 4; ++k) {
            const int64_t k0 = c[0].*member[k], k1 = c[1].*member[k], k2 = c[2].*member[k];
            ch[k].Start(w0 * k0 + w1 * k1 + w2 * k2, colourStep[k], area);
        }
        for (int64_t i = 0; i < n; ++i, d += 4) {
            Blend(d, uint32_t(ch[0].q), uint32_t(ch[1].q), uint32_t(ch[2].q), uint32_t(ch[3].q));
            for (Channel& k : ch) k.Next(area);
        }
    }
}

} // namespace engine
