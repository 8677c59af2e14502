/*
 * Rasterises skeleton primitives into a float RGB buffer on the CPU and encodes that buffer as a
 * PNG. Draw sorts the primitives, maps world points to pixels and sends each group through
 * DrawShape, outlines first. DrawShape expresses a primitive as a signed distance function, Shade
 * samples it at each pixel near the shape, and Blend mixes the resulting coverage into the buffer.
 * Later calls paint over earlier ones, so call order is layer order; SavePng only reads the
 * buffer.
 */
#include "PreviewRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace tools {

using engine::Color;

// The buffer stores no alpha, so the background's alpha is ignored.
PreviewImage::PreviewImage(int width, int height, Color background) : width_(width), height_(height) {
    rgb_.resize(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        rgb_[i * 3] = background.r;
        rgb_[i * 3 + 1] = background.g;
        rgb_[i * 3 + 2] = background.b;
    }
}

// Dropping pixels off the image here lets FillRect take rectangles that overhang it. With coverage
// 0.5 and alpha 0.5, a channel at 0.2 moves a quarter of the way to 1.0, giving 0.4.
void PreviewImage::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float a = std::clamp(coverage * c.a, 0.0f, 1.0f);
    float* p = &rgb_[(size_t(y) * size_t(width_) + size_t(x)) * 3];
    p[0] += (c.r - p[0]) * a;
    p[1] += (c.g - p[1]) * a;
    p[2] += (c.b - p[2]) * a;
}

void PreviewImage::FillRect(int x, int y, int w, int h, Color c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Blend(i, j, c, 1.0f);
}

template <class Sdf>
void PreviewImage::Shade(float minX, float minY, float maxX, float maxY, Sdf sdf, Color fill) {
    // The two-pixel margin keeps the soft edge from being cut off. A shape wholly off the image
    // yields an empty range, so nothing is drawn.
    int x0 = std::max(0, int(std::floor(minX)) - 2), x1 = std::min(width_ - 1, int(std::ceil(maxX)) + 2);
    int y0 = std::max(0, int(std::floor(minY)) - 2), y1 = std::min(height_ - 1, int(std::ceil(maxY)) + 2);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = sdf(glm::vec2(float(x) + 0.5f, float(y) + 0.5f)); // pixels, negative inside
            // Coverage falls across one pixel centred on the edge: d = -0.5 gives 1, 0 gives 0.5
            // and 0.5 gives 0.
            Blend(x, y, fill, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

namespace {
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Coinciding ends would divide by zero; t = 0 measures to the point instead, so such a capsule
    // draws as a disc.
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}
} // namespace

void PreviewImage::Draw(const engine::SkeletonDrawList& list, glm::vec2 origin, glm::vec2 at, float ppu) {
    std::vector<const engine::SkeletonPrimitive*> order;
    for (const auto& p : list.primitives) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        if (a->order != b->order) return a->order < b->order;
        return a->sequence < b->sequence;
    });
    // World y points up while image rows run down, hence the minus. With origin (0, 0), at (50,
    // 50) and ppu 10, world (1, 2) lands on pixel (60, 30).
    auto px = [&](glm::vec2 w) { return glm::vec2(at.x + (w.x - origin.x) * ppu, at.y - (w.y - origin.y) * ppu); };
    // Within one drawing order every outline goes down before any fill, so a layer
    // reads as one outlined silhouette and its joints show no seams.
    for (size_t g0 = 0; g0 < order.size();) {
        size_t g1 = g0;
        while (g1 < order.size() && order[g1]->order == order[g0]->order && order[g1]->sortingLayer == order[g0]->sortingLayer) ++g1;
        for (int pass = 0; pass < 2; ++pass)
            for (size_t k = g0; k < g1; ++k) DrawShape(list, *order[k], px, ppu, pass == 0);
        g0 = g1;
    }
}

template <class Px>
void PreviewImage::DrawShape(const engine::SkeletonDrawList& list, const engine::SkeletonPrimitive& prim, Px px, float ppu, bool outlinePass) {
    const engine::SkeletonPrimitive* p = &prim;
    float ow = p->outlineWidth * ppu;
    if (outlinePass && ow <= 0.0f) return;
    Color fill = outlinePass ? p->outline : p->fill;
    // The outline pass paints the full shape and the fill pass a shrunken one over it, so outlines
    // lie inside the radius: radius 10 with ow 2 leaves a fill of radius 8.
    float grow = outlinePass ? 0.0f : ow;
    {
        switch (p->kind) {
        case engine::PrimitiveKind::Disc: {
            glm::vec2 c = px(p->a);
            float r = p->radius * ppu;
            Shade(c.x - r, c.y - r, c.x + r, c.y + r, [&](glm::vec2 q) { return glm::length(q - c) - r + grow; }, fill);
            break;
        }
        case engine::PrimitiveKind::Capsule: {
            glm::vec2 a = px(p->a), b = px(p->b);
            float r = p->radius * ppu;
            Shade(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
                  [&](glm::vec2 q) { return SegmentDistance(q, a, b) - r + grow; }, fill);
            break;
        }
        case engine::PrimitiveKind::Polygon: {
            std::vector<glm::vec2> v;
            // With no points these bounds stay inverted, so Shade visits no pixel and never calls
            // the sdf.
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (uint32_t i = 0; i < p->pointCount; ++i) {
                v.push_back(px(list.points[p->firstPoint + i]));
                lo = glm::min(lo, v.back());
                hi = glm::max(hi, v.back());
            }
            // A 3-pixel outline would swallow a strip 5 pixels wide; capped, it leaves 2.6 pixels
            // of fill.
            float g = std::min(grow, 1.2f); // thin accessories keep their colour
            // Signed distance to a simple polygon (even-odd inside test).
            auto sdf = [&v, g](glm::vec2 q) {
                float d = 1e9f;
                bool inside = false;
                for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                    d = std::min(d, SegmentDistance(q, v[j], v[i]));
                    // Horizontal edges fail the first comparison, which also keeps the division
                    // below from being by zero.
                    if ((v[i].y > q.y) != (v[j].y > q.y) &&
                        q.x < (v[j].x - v[i].x) * (q.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                        inside = !inside;
                }
                return (inside ? -d : d) + g;
            };
            Shade(lo.x, lo.y, hi.x, hi.y, sdf, fill);
            break;
        }
        }
    }
}

namespace {
// Returns the running CRC without the final inversion, which Chunk applies.
uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
    static std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void Be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Be32(out, uint32_t(data.size()));
    // The CRC covers type and data but not the length, so it starts here. An index survives the
    // reallocations that the inserts may cause.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Be32(out, Crc(&out[start], out.size() - start) ^ 0xFFFFFFFFu);
}
} // namespace

bool PreviewImage::SavePng(const std::string& path) const {
    // Raw scanlines (filter 0) in stored (uncompressed) deflate blocks: simple and exact.
    std::vector<uint8_t> raw;
    raw.reserve(size_t(height_) * (size_t(width_) * 3 + 1));
    for (int y = 0; y < height_; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width_; ++x)
            for (int k = 0; k < 3; ++k) {
                float v = rgb_[(size_t(y) * size_t(width_) + size_t(x)) * 3 + size_t(k)];
                raw.push_back(uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)));
            }
    }
    std::vector<uint8_t> z{0x78, 0x01};
    uint32_t a = 1, b = 0;
    // Adler-32 of the uncompressed bytes; reducing at each step keeps both sums within 16 bits, as
    // the packing below needs.
    for (uint8_t c : raw) { a = (a + c) % 65521u; b = (b + a) % 65521u; }
    // A stored block's length has 16 bits, so 100000 bytes split into 65535 and a final 34465. The
    // pos == 0 case still emits one final block for empty input.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(n & 0xFF)); z.push_back(uint8_t(n >> 8));
        // Deflate requires the length's complement after it.
        z.push_back(uint8_t(~n & 0xFF)); z.push_back(uint8_t((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
        if (last) break;
    }
    Be32(z, (b << 16) | a);
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Be32(ihdr, uint32_t(width_));
    Be32(ihdr, uint32_t(height_));
    // Eight bits per channel, RGB without alpha, not interlaced.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Closing comes first so that the file is closed even after a short write, and a failed flush
    // also counts as failure.
    return std::fclose(f) == 0 && ok;
}

} // namespace tools
