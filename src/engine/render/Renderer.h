#pragma once
// The render system: keeps the enabled cameras and draw components, builds the frame's
// draw list (cameras by depth, then sorting layer, order, enable order), and hands it to
// the backend. Runs in the scene's Render phase.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawBatches.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Tessellator.h"
#include "engine/render/TextCache.h"

namespace engine {

class Camera;
class Drawable;
class Resources;

class Renderer {
public:
    Renderer(RenderBackend& backend, Resources* resources);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    RenderBackend& backend() { return backend_; }
    glm::ivec2 screenSize() const { return backend_.OutputSize(); }
    TextCache& text() { return *text_; }
    SpriteAtlases& atlases() { return atlases_; }

    /// Sorting layers in drawing order (from "Render/SortingLayers"; "Default" always exists).
    const std::vector<std::string>& sortingLayers() const { return sortingLayers_; }
    /// Index of a sorting layer, or -1.
    int FindSortingLayer(const std::string& name) const;

    /// The frame: build and sort the draw list, draw it, present. The null backend skips the
    /// building unless `alwaysBuild` is set (headless speed runs draw nothing).
    void RenderFrame(uint64_t frame);
    /// Whether this frame's RenderFrame builds the draw list: a backend that draws, `alwaysBuild`
    /// or a screenshot asked for. Draw components may leave their own lists until read otherwise.
    bool BuildsDrawList() const;
    /// Builds and sorts the draw list for the current cameras and draw components.
    void BuildDrawList();
    /// Draws the current draw list onto the backend (without presenting).
    void Submit();

    /// How the frame is drawn. Batched: consecutive commands of one texture as one call
    /// (DrawBatches), and the background layer restored from a kept copy while it is unchanged
    /// (on a backend that keeps one: the software backend), and there flat triangles filled by
    /// spans (FlatFill::Spans). PerCommand: the earlier path (every command drawn by SDL, one
    /// call each), kept to compare the two.
    enum class SubmitPath { Batched, PerCommand };
    SubmitPath submitPath = SubmitPath::Batched;
    /// The backend's cost of the last submitted frame.
    const DrawStats& drawStats() const { return stats_; }
    /// The picture of the last submitted frame (empty with the null backend).
    Image Capture() { return backend_.ReadPixels(); }
    /// Writes the next rendered frame to `file` as a PNG (used by F12 and --screenshot).
    void RequestScreenshot(std::filesystem::path file) { screenshotFile_ = std::move(file); }
    /// Called after a requested screenshot was written (or failed).
    bool lastScreenshotOk() const { return lastScreenshotOk_; }

    const DrawList& drawList() const { return list_; }
    /// The enabled cameras in drawing order (lowest depth first), as of the last build.
    const std::vector<Camera*>& cameras() const { return sortedCameras_; }
    /// The lowest-depth enabled camera that sees `layer`, or nullptr.
    Camera* CameraForLayer(int layer) const;
    size_t drawableCount() const { return drawables_.size(); }
    bool alwaysBuild = false;
    /// Draw only frames that a screenshot was requested for (`--screenshot` runs many frames first).
    bool drawOnlyScreenshots = false;

    // Called by Camera and Drawable when they are enabled and disabled.
    void Register(Camera* camera);
    void Unregister(Camera* camera);
    void Register(Drawable* drawable);
    void Unregister(Drawable* drawable);

private:
    void SortCameras();

    RenderBackend& backend_;
    std::unique_ptr<TextCache> text_;
    SpriteAtlases atlases_;
    std::vector<std::string> sortingLayers_;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> sortedCameras_;
    std::vector<Drawable*> drawables_; // enable order
    DrawList list_;
    DrawBatches batches_;
    DrawStats stats_;
    Tessellator tess_;
    // What the kept background layer was drawn from (see Submit).
    std::vector<Vertex> keptVertices_;
    std::vector<int> keptIndices_;
    Color keptClear_;
    bool layerKept_ = false;
    Color clearColor_ = Color::Hex(0x1B2033);
    std::filesystem::path screenshotFile_;
    bool lastScreenshotOk_ = false;
};

} // namespace engine
