/*
 * Draws anti-aliased strokes, discs and rings into a float RGBA buffer and encodes it as a PNG.
 * Cover and Polyline turn the signed distance at a pixel's centre into a coverage, and Blend mixes
 * the colour in by that amount. Polyline first gathers coverage in a scratch buffer kept between
 * calls, which it must leave zeroed. SavePng reads the canvas back through Pixel, packs the rows
 * with ZlibStored and frames them with Chunk.
 */
#include "gameplay/actions/PreviewImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

namespace slowshot {

// Sizes below 1 become 1, so there is at least one pixel. The buffer takes its size from the
// members, which works because they are declared before rgba_.
PreviewImage::PreviewImage(int width, int height, engine::Color background)
    : width_(std::max(1, width)), height_(std::max(1, height)), rgba_(size_t(width_) * size_t(height_) * 4) {
    for (size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = background.r;
        rgba_[i + 1] = background.g;
        rgba_[i + 2] = background.b;
        rgba_[i + 3] = background.a;
    }
}

// Clamps and rounds each channel, red ending in the top byte: 0.5 gives 127.5, stored as 128.
// Coordinates are not checked, so the caller must stay inside the canvas.
uint32_t PreviewImage::Pixel(int x, int y) const {
    const float* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) out = (out << 8) | uint32_t(std::lround(std::clamp(p[c], 0.0f, 1.0f) * 255.0f));
    return out;
}

void PreviewImage::Blend(int x, int y, engine::Color color, float coverage) {
    float a = color.a * coverage;
    float* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] += (color.r - p[0]) * a;
    p[1] += (color.g - p[1]) * a;
    p[2] += (color.b - p[2]) * a;
    // Alpha moves towards 1 rather than towards the colour's alpha, so an opaque background stays
    // opaque.
    p[3] += (1.0f - p[3]) * a;
}

template <class Distance>
void PreviewImage::Cover(glm::vec2 lo, glm::vec2 hi, engine::Color color, Distance distance) {
    // The extra pixel leaves room for the soft edge, and the clamping turns a shape wholly off the
    // canvas into an empty loop.
    int x0 = std::max(0, int(std::floor(lo.x)) - 1);
    int y0 = std::max(0, int(std::floor(lo.y)) - 1);
    int x1 = std::min(width_ - 1, int(std::ceil(hi.x)) + 1);
    int y1 = std::min(height_ - 1, int(std::ceil(hi.y)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // The edge is one pixel wide: a centre 0.5 inside the shape gets 1, one on the outline
            // 0.5, one 0.5 outside 0.
            float coverage = std::clamp(0.5f - distance(glm::vec2(float(x) + 0.5f, float(y) + 0.5f)), 0.0f, 1.0f);
            if (coverage > 0.0f) Blend(x, y, color, coverage);
        }
}

// Projects p onto the segment and clamps to its ends, which makes the caps round: from (0,0) to
// (10,0), p = (13,4) clamps to s = 1 and is 5 away. When a equals b, s stays 0 and the stroke is a
// dot.
float PreviewImage::SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float s = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * s));
}

void PreviewImage::Line(glm::vec2 a, glm::vec2 b, float thickness, engine::Color color) {
    float r = thickness * 0.5f;
    Cover(glm::min(a, b) - r, glm::max(a, b) + r, color, [&](glm::vec2 p) { return SegmentDistance(p, a, b) - r; });
}

void PreviewImage::Polyline(const std::vector<glm::vec2>& points, float thickness, engine::Color color) {
    if (points.size() < 2) return;
    coverage_.resize(size_t(width_) * size_t(height_), 0.0f);
    float r = thickness * 0.5f;
    // Starts inverted so that the first segment's box replaces it; the union then limits the final
    // pass.
    glm::ivec2 lo(width_, height_), hi(-1, -1);
    // Each pixel takes the best coverage of any segment, then blends once.
    for (size_t i = 1; i < points.size(); ++i) {
        glm::vec2 a = points[i - 1], b = points[i];
        int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - r)) - 1);
        int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - r)) - 1);
        int x1 = std::min(width_ - 1, int(std::ceil(std::max(a.x, b.x) + r)) + 1);
        int y1 = std::min(height_ - 1, int(std::ceil(std::max(a.y, b.y) + r)) + 1);
        lo = glm::min(lo, glm::ivec2(x0, y0));
        hi = glm::max(hi, glm::ivec2(x1, y1));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float c = std::clamp(0.5f - (SegmentDistance({float(x) + 0.5f, float(y) + 0.5f}, a, b) - r), 0.0f, 1.0f);
                float& cell = coverage_[size_t(y) * size_t(width_) + size_t(x)];
                cell = std::max(cell, c);
            }
    }
    for (int y = lo.y; y <= hi.y; ++y)
        for (int x = lo.x; x <= hi.x; ++x) {
            float& cell = coverage_[size_t(y) * size_t(width_) + size_t(x)];
            if (cell > 0.0f) Blend(x, y, color, cell);
            // Restores the all-zero scratch; leftover coverage would show up in the next stroke.
            cell = 0.0f;
        }
}

void PreviewImage::Disc(glm::vec2 centre, float radius, engine::Color color) {
    Cover(centre - radius, centre + radius, color, [&](glm::vec2 p) { return glm::length(p - centre) - radius; });
}

// The distance is negative within the band: radius 10 and thickness 2 fill distances 9 to 11.
void PreviewImage::Ring(glm::vec2 centre, float radius, float thickness, engine::Color color) {
    float outer = radius + thickness * 0.5f;
    Cover(centre - outer, centre + outer, color,
          [&](glm::vec2 p) { return std::fabs(glm::length(p - centre) - radius) - thickness * 0.5f; });
}

namespace {

std::array<uint32_t, 256> CrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}

uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
    static const std::array<uint32_t, 256> table = CrcTable();
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    Put32(png, uint32_t(data.size()));
    // Taken after the length, since the checksum covers only the type and the data.
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Put32(png, Crc(&png[start], png.size() - start) ^ 0xFFFFFFFFu);
}

// A zlib stream of stored (uncompressed) deflate blocks: previews are written rarely and
// need no compression library.
std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z{0x78, 0x01};
    size_t pos = 0;
    // Runs at least once, so empty input still gets a final block. A block's length has 16 bits:
    // 70000 bytes become blocks of 65535 and 4465, and only the second is marked last.
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(n & 0xFF));
        z.push_back(uint8_t(n >> 8));
        // The format wants the length's complement after it, low byte first too.
        z.push_back(uint8_t(~n & 0xFF));
        z.push_back(uint8_t((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes; reducing at each step keeps both sums below 65521, so
    // each fits in 16 bits.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    Put32(z, (b << 16) | a);
    return z;
}

} // namespace

bool PreviewImage::SavePng(const std::string& file, std::string& error) const {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(height_) * (size_t(width_) * 4 + 1));
    for (int y = 0; y < height_; ++y) {
        raw.push_back(0); // filter: none
        for (int x = 0; x < width_; ++x) {
            uint32_t p = Pixel(x, y);
            for (int s = 24; s >= 0; s -= 8) raw.push_back(uint8_t(p >> s));
        }
    }
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, uint32_t(width_));
    Put32(header, uint32_t(height_));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", ZlibStored(raw));
    Chunk(png, "IEND", {});
    std::ofstream out(file, std::ios::binary);
    if (!out) {
        error = "cannot write \"" + file + "\"";
        return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!out) {
        error = "cannot write \"" + file + "\"";
        return false;
    }
    return true;
}

} // namespace slowshot
