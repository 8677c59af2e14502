#include "engine/render/SdlRenderBackend.h"

#include <cstddef>
#include <cstring>

#include <SDL.h>

#include "engine/core/Log.h"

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

void SdlRenderBackend::DrawGeometry(TextureId texture, const Vertex* vertices, size_t vertexCount,
                                    const int* indices, size_t indexCount) {
    if (!renderer_ || vertexCount == 0) return;
    SDL_Texture* t = (texture && texture <= textures_.size()) ? textures_[texture - 1] : nullptr;
    SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(vertices), int(vertexCount), indices,
                       int(indexCount));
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
