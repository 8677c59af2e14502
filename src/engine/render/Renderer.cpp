#include "engine/render/Renderer.h"

#include <algorithm>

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
    list_.Reserve(1 << 13, 1 << 14, 512); // grows to the busiest frame, then stays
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
    backend_.Clear(clearColor_);
    if (submitPath == SubmitPath::PerCommand) {
        const auto& v = list_.vertices();
        const auto& idx = list_.indices();
        for (const DrawCommand& c : list_.commands())
            backend_.DrawGeometry(c.texture, &v[c.firstVertex], c.vertexCount, &idx[c.firstIndex], c.indexCount);
        stats_ = PerCommandStats(list_);
        return;
    }
    batches_.Build(list_);
    const auto v = batches_.vertices();
    const auto idx = batches_.indices();
    for (const DrawBatch& b : batches_.batches())
        backend_.DrawGeometry(b.texture, &v[b.firstVertex], b.vertexCount, &idx[b.firstIndex], b.indexCount);
    stats_ = batches_.Stats();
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
