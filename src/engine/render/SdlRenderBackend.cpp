#include "engine/render/SdlRenderBackend.h"

#include <cstddef>
#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/FlatTriangleFill.h"

namespace engine {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateWindowed(SDL_Window* window) {
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->kind_ = BackendKind::Windowed;
    b->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(window, -1, 0); // any renderer at all
    if (!b->renderer_) {
        Log::Error(std::string("Renderer: cannot create a window renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
    return b;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateSoftware(glm::ivec2 size) {
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->kind_ = BackendKind::Software;
    b->CreateSurface(size);
    if (!b->renderer_) return nullptr;
    return b;
}

void SdlRenderBackend::CreateSurface(glm::ivec2 size) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        Log::Error(std::string("Renderer: cannot create a software surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error(std::string("Renderer: cannot create the software renderer: ") + SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderBackend::~SdlRenderBackend() {
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

glm::ivec2 SdlRenderBackend::OutputSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

TextureId SdlRenderBackend::CreateTexture(const Image& image, bool smooth) {
    if (!renderer_ || image.empty()) return 0;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width,
                                       image.height);
    if (!t) {
        Log::Error(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
        return 0;
    }
    SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (!freeIds_.empty()) {
        TextureId id = freeIds_.back();
        freeIds_.pop_back();
        textures_[id - 1] = t;
        return id;
    }
    textures_.push_back(t);
    return TextureId(textures_.size());
}

void SdlRenderBackend::DestroyTexture(TextureId texture) {
    if (texture == 0 || texture > textures_.size() || !textures_[texture - 1]) return;
    SDL_DestroyTexture(textures_[texture - 1]);
    textures_[texture - 1] = nullptr;
    freeIds_.push_back(texture);
}

void SdlRenderBackend::UpdateTexture(TextureId texture, glm::ivec2 at, const Image& image) {
    if (texture == 0 || texture > textures_.size() || !textures_[texture - 1] || image.empty()) return;
    SDL_Rect rect{at.x, at.y, image.width, image.height};
    SDL_UpdateTexture(textures_[texture - 1], &rect, image.pixels.data(), image.width * 4);
}

void SdlRenderBackend::Clear(const Color& color) {
    if (!renderer_) return;
    Rgba8 c = Rgba8::From(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

namespace {

// SDL's software renderer looks at each triangle with the one before it: two that share an
// edge, make an axis-aligned rectangle and have one colour are filled as that rectangle
// (SDL_RenderFillRectF), anything else as triangles. The spans path keeps the same pairing,
// so the pixels are those of SDL_RenderGeometry; this is its test for a pair.
bool FillsAsRectangle(const Vertex* v, const int prev[3], const int k[3], int& topLeft, int& bottomRight) {
    int shared = 0;
    for (int j = 0; j < 3; ++j) shared += prev[j] == k[0] || prev[j] == k[1] || prev[j] == k[2];
    if (shared != 2) return false;
    const glm::vec2 p0 = v[k[0]].position, p1 = v[k[1]].position, p2 = v[k[2]].position;
    // The corners are picked by SDL's own comparisons, ties and all.
    int a, b;
    if (p0.x <= p1.x && p0.y <= p1.y) a = (p0.x <= p2.x && p0.y <= p2.y) ? k[0] : k[2];
    else a = (p1.x <= p2.x && p1.y <= p2.y) ? k[1] : k[2];
    if (p0.x >= p1.x && p0.y >= p1.y) b = (p0.x >= p2.x && p0.y >= p2.y) ? k[0] : k[2];
    else b = (p1.x >= p2.x && p1.y >= p2.y) ? k[1] : k[2];
    const int c = (k[0] != a && k[0] != b) ? k[0] : (k[1] != a && k[1] != b) ? k[1] : k[2];
    const int c2 = (prev[0] != a && prev[0] != b) ? prev[0] : (prev[1] != a && prev[1] != b) ? prev[1] : prev[2];
    const glm::vec2 pa = v[a].position, pb = v[b].position;
    auto corner = [&](glm::vec2 q) { return (pa.x == q.x && pb.y == q.y) || (pa.y == q.y && pb.x == q.x); };
    if (!corner(v[c].position) || !corner(v[c2].position)) return false;
    const Rgba8 col = v[a].color;
    if (!(v[b].color == col && v[c].color == col && v[c2].color == col)) return false;
    topLeft = a;
    bottomRight = b;
    return true;
}

} // namespace

size_t SdlRenderBackend::DrawGeometry(TextureId texture, const Vertex* vertices, size_t vertexCount,
                                      const int* indices, size_t indexCount, FlatFill fill) {
    if (!renderer_ || vertexCount == 0) return 0;
    SDL_Texture* t = (texture && texture <= textures_.size()) ? textures_[texture - 1] : nullptr;
    // SDL refuses a list with an index out of range; the spans path leaves such a list to it.
    auto inRange = [&] {
        return std::all_of(indices, indices + indexCount, [&](int i) { return i >= 0 && size_t(i) < vertexCount; });
    };
    if (t || fill == FlatFill::SdlTriangles || kind_ != BackendKind::Software || !surface_ ||
        SDL_MUSTLOCK(surface_) || !inRange()) {
        SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(vertices), int(vertexCount), indices,
                           int(indexCount));
        return 0;
    }
    // SDL fills a blended triangle over its whole bounding box through a scratch surface of
    // that size (allocated, cleared, filled, blended over the target): a fan across a large
    // shape costs many times its area. FlatTriangleFill gives the same pixels over the
    // covered ones only. The software renderer draws each command at once (it does not
    // batch), so the rectangles SDL fills and the spans written here keep their order.
    SDL_RenderFlush(renderer_);
    const PixelTarget target{static_cast<uint8_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch};
    size_t spans = 0;
    auto triangle = [&](const int k[3]) {
        FlatTriangleFill::Fill(target, vertices[k[0]], vertices[k[1]], vertices[k[2]]);
        ++spans;
    };
    int prev[3] = {-1, -1, -1};
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const int k[3] = {indices[i], indices[i + 1], indices[i + 2]};
        if (prev[0] == -1) {
            std::copy(k, k + 3, prev);
            continue;
        }
        int a = 0, b = 0;
        if (FillsAsRectangle(vertices, prev, k, a, b)) {
            const glm::vec2 pa = vertices[a].position, pb = vertices[b].position;
            const SDL_FRect rect{pa.x, pa.y, pb.x - pa.x, pb.y - pa.y};
            if (rect.w != 0.0f && rect.h != 0.0f) {
                const Rgba8 c = vertices[k[0]].color;
                SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(renderer_, &rect);
            }
            prev[0] = -1;
        } else {
            triangle(prev);
            std::copy(k, k + 3, prev);
        }
    }
    if (prev[0] != -1) triangle(prev);
    return spans;
}

bool SdlRenderBackend::KeepLayer() {
    if (kind_ != BackendKind::Software || !surface_ || !renderer_) return false;
    SDL_RenderFlush(renderer_); // every queued command has reached the surface
    const size_t bytes = size_t(surface_->pitch) * size_t(surface_->h);
    layer_.resize(bytes); // one surface's worth, kept: allocated once
    std::memcpy(layer_.data(), surface_->pixels, bytes);
    return true;
}

bool SdlRenderBackend::RestoreLayer() {
    if (kind_ != BackendKind::Software || !surface_ || !renderer_) return false;
    const size_t bytes = size_t(surface_->pitch) * size_t(surface_->h);
    if (layer_.size() != bytes) return false;
    SDL_RenderFlush(renderer_);
    std::memcpy(surface_->pixels, layer_.data(), bytes);
    return true;
}

Image SdlRenderBackend::ReadPixels() {
    glm::ivec2 size = OutputSize();
    Image image(size.x, size.y);
    if (!renderer_ || image.empty()) return {};
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), size.x * 4) != 0) {
        Log::Error(std::string("Renderer: cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return image;
}

void SdlRenderBackend::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

} // namespace engine
