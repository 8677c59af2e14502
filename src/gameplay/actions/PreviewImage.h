#pragma once
// A small RGBA canvas for authoring previews: anti-aliased thick lines, discs and rings,
// written out as a PNG. It stands in for the engine's software renderer in the path preview
// tool, which only needs flat strokes; the drawing calls map one to one onto a renderer.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace slowshot {

class PreviewImage {
public:
    PreviewImage(int width, int height, engine::Color background);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Pixel colour as 0xRRGGBBAA (x right, y down).
    uint32_t Pixel(int x, int y) const;

    /// Stroke of `thickness` pixels between two pixel-space points, round caps.
    void Line(glm::vec2 a, glm::vec2 b, float thickness, engine::Color color);
    /// Connected strokes through `points`, blended once: translucent joints do not darken.
    void Polyline(const std::vector<glm::vec2>& points, float thickness, engine::Color color);
    void Disc(glm::vec2 centre, float radius, engine::Color color);
    void Ring(glm::vec2 centre, float radius, float thickness, engine::Color color);

    /// Writes an 8-bit RGBA PNG; false (with `error` set) when the file cannot be written.
    bool SavePng(const std::string& file, std::string& error) const;

private:
    // Blends `color` into every pixel by coverage = clamp01(0.5 - signedDistance(pixel centre)).
    template <class Distance>
    void Cover(glm::vec2 lo, glm::vec2 hi, engine::Color color, Distance distance);
    void Blend(int x, int y, engine::Color color, float coverage);

    static float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b);

    int width_;
    int height_;
    std::vector<float> rgba_; // linear 0..1 per channel, row-major
    std::vector<float> coverage_; // scratch for Polyline, all zero between calls
};

} // namespace slowshot
