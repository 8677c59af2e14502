#pragma once
// The one interface the renderer draws through. Three implementations:
//   SdlRenderBackend::CreateWindowed  - SDL's accelerated renderer on the game window
//   SdlRenderBackend::CreateSoftware  - SDL's software renderer on a memory surface (no display needed;
//                                       deterministic, used for screenshots and golden images)
//   NullRenderBackend                 - accepts everything and draws nothing (headless speed runs)
#include <cstddef>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"
#include "engine/render/Vertex.h"

namespace engine {

enum class BackendKind { Windowed, Software, Null };

/// How the software backend fills untextured triangles (other backends draw both alike).
/// SdlTriangles: SDL's software renderer, each triangle over its bounding box through a
/// scratch surface of that size (the earlier path, kept to compare). Spans: the backend's own
/// fill of the pixels each triangle covers, row by row, giving SDL's pixels (FlatTriangleFill).
enum class FlatFill { SdlTriangles, Spans };

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual BackendKind kind() const = 0;

    /// Size of the drawing surface in physical pixels (high-DPI windows report more than their window size).
    virtual glm::ivec2 OutputSize() const = 0;

    /// Uploads an RGBA8 image; returns 0 on failure. `smooth` selects linear filtering.
    virtual TextureId CreateTexture(const Image& image, bool smooth = true) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    /// Overwrites the rectangle of `texture` that `image` covers with its top-left pixel at `at`.
    virtual void UpdateTexture(TextureId texture, glm::ivec2 at, const Image& image) = 0;

    virtual void Clear(const Color& color) = 0;
    /// Draws an indexed triangle list with alpha blending; indices refer to `vertices`.
    /// Returns how many of its triangles were filled by spans (FlatFill::Spans on the
    /// software backend; 0 elsewhere).
    virtual size_t DrawGeometry(TextureId texture, const Vertex* vertices, size_t vertexCount,
                                const int* indices, size_t indexCount, FlatFill fill) = 0;
    /// Whether KeepLayer works here: only the software backend keeps a copy of its picture
    /// (there, filling pixels is what a frame costs; a GPU fills them faster than a copy).
    virtual bool KeepsLayers() const { return false; }
    /// Keeps a copy of the picture drawn so far, for RestoreLayer.
    virtual bool KeepLayer() { return false; }
    /// Puts the kept copy back in place of clearing and drawing it again; false when none is kept.
    virtual bool RestoreLayer() { return false; }
    /// The picture drawn since the last Clear (before Present). Empty for the null backend.
    virtual Image ReadPixels() = 0;
    virtual void Present() = 0;
};

class NullRenderBackend final : public RenderBackend {
public:
    explicit NullRenderBackend(glm::ivec2 size) : size_(size) {}
    BackendKind kind() const override { return BackendKind::Null; }
    glm::ivec2 OutputSize() const override { return size_; }
    void Resize(glm::ivec2 size) { size_ = size; }
    TextureId CreateTexture(const Image&, bool) override { return ++lastTexture_; }
    void DestroyTexture(TextureId) override {}
    void UpdateTexture(TextureId, glm::ivec2, const Image&) override {}
    void Clear(const Color&) override {}
    size_t DrawGeometry(TextureId, const Vertex*, size_t, const int*, size_t indexCount, FlatFill) override {
        trianglesDrawn_ += indexCount / 3;
        return 0;
    }
    Image ReadPixels() override { return {}; }
    void Present() override {}
    size_t trianglesDrawn() const { return trianglesDrawn_; }

private:
    glm::ivec2 size_;
    TextureId lastTexture_ = 0;
    size_t trianglesDrawn_ = 0;
};

} // namespace engine
