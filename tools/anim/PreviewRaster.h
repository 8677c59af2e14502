#pragma once
// A small CPU rasteriser for skeleton draw lists, and a PNG writer: enough to
// render contact sheets of animations without a window.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/SkeletonDrawList.h"

namespace tools {

class PreviewImage {
public:
    PreviewImage(int width, int height, engine::Color background);
    int width() const { return width_; }
    int height() const { return height_; }

    /// Draws `list` with world point `origin` at pixel `at`, `pixelsPerUnit` scale.
    void Draw(const engine::SkeletonDrawList& list, glm::vec2 origin, glm::vec2 at, float pixelsPerUnit);
    void FillRect(int x, int y, int w, int h, engine::Color c);
    bool SavePng(const std::string& path) const;

private:
    template <class Sdf> void Shade(float minX, float minY, float maxX, float maxY, Sdf sdf, engine::Color fill);
    template <class Px> void DrawShape(const engine::SkeletonDrawList& list, const engine::SkeletonPrimitive& p, Px px, float ppu,
                                       bool outlinePass);
    void Blend(int x, int y, engine::Color c, float coverage);
    int width_, height_;
    std::vector<float> rgb_; // linear 0-1, 3 per pixel
};

} // namespace tools
