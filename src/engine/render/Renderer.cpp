#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"

namespace engine {

Renderer::Renderer(RenderBackend& backend, Resources* resources)
    : backend_(backend), text_(std::make_unique<TextCache>(backend, resources)), atlases_(backend, resources),
      tess_(list_) {
    if (auto file = resources ? resources->Locate("Render/SortingLayers", ResourceKind::Json) : std::nullopt) {
        auto doc = resources->LoadJson("Render/SortingLayers"); // logs a file it cannot parse
        if (doc && doc->is_object() && doc->contains("layers") && (*doc)["layers"].is_array()) {
            const auto& layers = (*doc)["layers"];
            for (size_t i = 0; i < layers.size(); ++i) {
                if (layers[i].is_string()) sortingLayers_.push_back(layers[i].get<std::string>());
                else Log::Error(file->string() + ": /layers/" + std::to_string(i) + ": expected a layer name; left out");
            }
        } else if (doc) {
            Log::Error(file->string() + ": /layers: expected {\"format\": 1, \"layers\": [names in drawing order]}; "
                       "only the Default layer is known");
        }
    }
    if (FindSortingLayer("Default") < 0) sortingLayers_.insert(sortingLayers_.begin(), "Default");
    list_.Reserve(1 << 15, 1 << 17, 1024); // room for the busiest shipped frame (27,000 vertices); grows past it, then stays
    drawables_.reserve(1024);
}

Renderer::~Renderer() = default;

int Renderer::FindSortingLayer(const std::string& name) const {
    for (size_t i = 0; i < sortingLayers_.size(); ++i)
        if (sortingLayers_[i] == name) return int(i);
    return -1;
}

void Renderer::Register(Camera* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
    SortCameras();
}

void Renderer::Unregister(Camera* camera) {
    std::erase(cameras_, camera);
    SortCameras();
}

void Renderer::Register(Drawable* drawable) { drawables_.push_back(drawable); }

void Renderer::Unregister(Drawable* drawable) {
    // Order-keeping erase: equal keys keep drawing in enable order.
    auto it = std::find(drawables_.begin(), drawables_.end(), drawable);
    if (it != drawables_.end()) drawables_.erase(it);
}

void Renderer::SortCameras() {
    sortedCameras_ = cameras_;
    // Runs every frame: an insertion sort keeps equal depths in enable order, as stable_sort
    // would, without the temporary buffer stable_sort allocates on each call.
    for (size_t i = 1; i < sortedCameras_.size(); ++i) {
        Camera* c = sortedCameras_[i];
        size_t j = i;
        for (; j > 0 && c->depth < sortedCameras_[j - 1]->depth; --j) sortedCameras_[j] = sortedCameras_[j - 1];
        sortedCameras_[j] = c;
    }
}

Camera* Renderer::CameraForLayer(int layer) const {
    for (Camera* c : sortedCameras_)
        if (c->Sees(layer)) return c;
    return nullptr;
}

void Renderer::BuildDrawList() {
    list_.Clear();
    SortCameras(); // depth may have changed since the cameras were enabled
    glm::ivec2 screen = backend_.OutputSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    uint32_t sequence = 0;
    for (size_t rank = 0; rank < sortedCameras_.size(); ++rank) {
        Camera* cam = sortedCameras_[rank];
        DrawContext ctx{*this, list_, tess_, cam->WorldToScreen(screen), cam->PixelsPerUnit(screen), int(rank),
                        &sequence};
        for (Drawable* d : drawables_)
            if (cam->Sees(d->gameObject()->layer())) d->Draw(ctx);
    }
    list_.Sort();
    if (!sortedCameras_.empty()) clearColor_ = sortedCameras_.front()->backgroundColor;
}

void Renderer::Submit() {
    if (submitPath == SubmitPath::PerCommand) {
        backend_.Clear(clearColor_);
        const auto& v = list_.vertices();
        const auto& idx = list_.indices();
        for (const DrawCommand& c : list_.commands())
            backend_.DrawGeometry(c.texture, &v[c.firstVertex], c.vertexCount, &idx[c.firstIndex], c.indexCount,
                                  FlatFill::SdlTriangles);
        stats_ = PerCommandStats(list_);
        return;
    }
    batches_.Build(list_);
    const auto v = batches_.vertices();
    const auto idx = batches_.indices();
    const auto batches = batches_.batches();
    stats_ = DrawStats{};
    stats_.commands = uint32_t(list_.commands().size());
    TextureId bound = 0;
    auto draw = [&](TextureId texture, const Vertex* vertices, size_t vertexCount, const int* indices, size_t indexCount) {
        if (indexCount == 0) return;
        stats_.spanTriangles +=
            uint32_t(backend_.DrawGeometry(texture, vertices, vertexCount, indices, indexCount, FlatFill::Spans));
        ++stats_.geometryCalls;
        stats_.vertices += uint32_t(vertexCount);
        stats_.triangles += uint32_t(indexCount / 3);
        stats_.textureSwitches += texture != bound;
        bound = texture;
    };
    // The background layer: the flat shapes the first camera draws before any texture. They
    // lead the first batch (texture 0). When they and the clear colour are byte for byte what
    // the kept copy was drawn from, the copy stands in for clearing and drawing them: the same
    // pixels, for one copy of the surface. Only a backend that keeps copies (the software one)
    // has the layer drawn as a call of its own.
    const auto& commands = list_.commands();
    uint32_t layerCommands = 0;
    size_t layerVertices = 0, layerIndices = 0;
    if (!commands.empty() && backend_.KeepsLayers()) {
        const uint64_t firstCamera = commands.front().key >> 56;
        while (layerCommands < commands.size() && commands[layerCommands].key >> 56 == firstCamera &&
               commands[layerCommands].texture == 0) {
            layerVertices += commands[layerCommands].vertexCount;
            layerIndices += commands[layerCommands].indexCount;
            ++layerCommands;
        }
    }
    size_t batch = 0, drawnIndices = 0; // how far into the first batch drawing has gone
    const bool same = layerKept_ && layerCommands > 0 && keptClear_ == clearColor_ &&
                      keptVertices_.size() == layerVertices && keptIndices_.size() == layerIndices &&
                      std::memcmp(keptVertices_.data(), v.data(), layerVertices * sizeof(Vertex)) == 0 &&
                      std::memcmp(keptIndices_.data(), idx.data(), layerIndices * sizeof(int)) == 0;
    if (same && backend_.RestoreLayer()) {
        stats_.keptCommands = layerCommands;
        drawnIndices = layerIndices;
    } else {
        backend_.Clear(clearColor_);
        layerKept_ = false;
        if (layerCommands > 0) {
            draw(0, v.data(), layerVertices, idx.data(), layerIndices);
            drawnIndices = layerIndices;
            if (backend_.KeepLayer()) {
                // The buffers grow by doubling and are kept, so a layer that changes every frame
                // stops allocating once they reach its largest size.
                if (keptVertices_.capacity() < layerVertices) keptVertices_.reserve(std::max(layerVertices, 2 * keptVertices_.capacity()));
                if (keptIndices_.capacity() < layerIndices) keptIndices_.reserve(std::max(layerIndices, 2 * keptIndices_.capacity()));
                keptVertices_.assign(v.begin(), v.begin() + long(layerVertices));
                keptIndices_.assign(idx.begin(), idx.begin() + long(layerIndices));
                keptClear_ = clearColor_;
                layerKept_ = true;
            }
        }
    }
    if (drawnIndices > 0) { // the rest of the first batch; its indices count from the batch's first vertex
        const DrawBatch& b = batches[0];
        draw(b.texture, &v[b.firstVertex], b.vertexCount, &idx[b.firstIndex + drawnIndices], b.indexCount - drawnIndices);
        batch = 1;
    }
    for (; batch < batches.size(); ++batch) {
        const DrawBatch& b = batches[batch];
        draw(b.texture, &v[b.firstVertex], b.vertexCount, &idx[b.firstIndex], b.indexCount);
    }
}

bool Renderer::BuildsDrawList() const {
    bool draws = backend_.kind() != BackendKind::Null && (!drawOnlyScreenshots || !screenshotFile_.empty());
    return draws || alwaysBuild || !screenshotFile_.empty();
}

void Renderer::RenderFrame(uint64_t frame) {
    bool draws = backend_.kind() != BackendKind::Null && (!drawOnlyScreenshots || !screenshotFile_.empty());
    if (BuildsDrawList()) BuildDrawList();
    if (draws) Submit();
    if (!screenshotFile_.empty()) {
        Image shot = Capture();
        lastScreenshotOk_ = shot.SavePng(screenshotFile_);
        if (lastScreenshotOk_) Log::Info("Screenshot written to " + screenshotFile_.string());
        screenshotFile_.clear();
    }
    if (draws) backend_.Present();
    text_->EndFrame(frame);
}

} // namespace engine
