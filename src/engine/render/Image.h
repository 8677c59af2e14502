#pragma once
// An RGBA8 picture in memory (row-major, top row first): screenshots, baked atlases, text.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Vertex.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes, R G B A

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    Rgba8 At(int x, int y) const;

    /// Writes a PNG; false (and a logged error naming the file) on failure.
    bool SavePng(const std::filesystem::path& file) const;
    /// Reads a PNG (or any format SDL_image knows) as RGBA8.
    static std::optional<Image> Load(const std::filesystem::path& file, std::string* error = nullptr);
};

/// How far apart two pictures are: the share of pixels whose channels differ by more than `tolerance`.
double ImageDifference(const Image& a, const Image& b, int tolerance);

} // namespace engine
