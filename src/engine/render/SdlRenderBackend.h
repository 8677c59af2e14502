#pragma once
// RenderBackend on SDL_Renderer: accelerated on a window, or SDL's software renderer on a
// memory surface. SDL types stay out of this header.
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlRenderBackend final : public RenderBackend {
public:
    /// The window's renderer (accelerated when available, vsync on). nullptr and a logged error on failure.
    static std::unique_ptr<SdlRenderBackend> CreateWindowed(SDL_Window* window);
    /// A software renderer drawing into a `size` RGBA surface. Needs no display.
    static std::unique_ptr<SdlRenderBackend> CreateSoftware(glm::ivec2 size);
    ~SdlRenderBackend() override;

    BackendKind kind() const override { return kind_; }
    glm::ivec2 OutputSize() const override;
    TextureId CreateTexture(const Image& image, bool smooth) override;
    void DestroyTexture(TextureId texture) override;
    void UpdateTexture(TextureId texture, glm::ivec2 at, const Image& image) override;
    void Clear(const Color& color) override;
    size_t DrawGeometry(TextureId texture, const Vertex* vertices, size_t vertexCount, const int* indices,
                        size_t indexCount, FlatFill fill) override;
    bool KeepsLayers() const override { return kind_ == BackendKind::Software; }
    bool KeepLayer() override;
    bool RestoreLayer() override;
    Image ReadPixels() override;
    void Present() override;

private:
    SdlRenderBackend() = default;
    void CreateSurface(glm::ivec2 size);
    BackendKind kind_ = BackendKind::Software;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // software backend only
    std::vector<SDL_Texture*> textures_; // TextureId - 1 -> texture; freed slots are null
    std::vector<TextureId> freeIds_;
    std::vector<uint8_t> layer_; // the kept picture (software backend), as the surface lays it out
};

} // namespace engine
