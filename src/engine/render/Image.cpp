/*
 * Reads, writes, samples and compares pictures held as tightly packed RGBA bytes. SDL surfaces
 * serve only as a bridge to the image codecs: saving wraps the existing pixels, while loading
 * copies them out of a surface first converted to the same byte order.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine {

Rgba8 Rgba8::From(const Color& c) {
    // Clamped before the cast, as a float beyond the range of uint8_t has no defined conversion.
    // Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    auto q = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Rgba8 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool Image::SavePng(const std::filesystem::path& file) const {
    if (empty()) {
        Log::Error("Screenshot: nothing to write to \"" + file.string() + "\" (empty picture)");
        return false;
    }
    // The surface borrows the pixels instead of copying them, so they must stay in place until it
    // is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("Screenshot: cannot wrap the picture for \"" + file.string() + "\": " + SDL_GetError());
        return false;
    }
    // With ec a failed create_directories does not throw; the PNG write below then reports the
    // problem.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    int rc = IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("Screenshot: cannot write \"" + file.string() + "\": " + IMG_GetError());
        return false;
    }
    return true;
}

std::optional<Image> Image::Load(const std::filesystem::path& file, std::string* error) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        if (error) *error = "cannot read \"" + file.string() + "\": " + IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = "cannot convert \"" + file.string() + "\": " + SDL_GetError();
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    // Copied row by row because a surface's pitch may include padding, while rows in pixels have
    // none.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.pixels[size_t(y) * size_t(rgba->w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return image;
}

double ImageDifference(const Image& a, const Image& b, int tolerance) {
    if (a.width != b.width || a.height != b.height) return 1.0;
    if (a.empty()) return 0.0;
    size_t differing = 0;
    // A pixel counts once, at its first channel past the tolerance: 3 such pixels in a 10 x 10
    // picture give 0.03.
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        for (size_t c = 0; c < 4; ++c)
            if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > tolerance) { ++differing; break; }
    }
    return double(differing) / double(size_t(a.width) * size_t(a.height));
}

} // namespace engine
