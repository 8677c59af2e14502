#pragma once
// A picture of a checkpoint segment's action path for level authors: the path of every action
// (jump arcs sampled every 0.1 s of flight), where slow motion slows the game, the enemies each
// window waits for, the aim sweeps and where each action starts.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "gameplay/actions/PreviewImage.h"

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace slowshot {

/// A world-space polyline, `width` in pixels.
struct PathStroke {
    std::vector<glm::vec2> points;
    engine::Color color;
    float width = 2.0f;
};

/// A world-space marker, `radius` in pixels; a ring unless filled.
struct PathMark {
    glm::vec2 at{0.0f};
    float radius = 4.0f;
    engine::Color color;
    bool filled = true;
};

struct PathDrawing {
    std::vector<PathStroke> strokes; // drawn in order, under the marks
    std::vector<PathMark> marks;
    glm::vec2 min{0.0f}; // world bounds of everything drawn
    glm::vec2 max{0.0f};
};

class PathPreview {
public:
    /// Seconds of flight between the samples of a jump arc.
    static constexpr float kJumpSampleSeconds = 0.1f;

    /// The drawing of the enabled actions under `root`, in path order. Swings and moves put
    /// their carried targets back at the start of their paths afterwards.
    static PathDrawing Build(engine::GameObject& root);
    /// Fits the drawing into an image of the given size (world y up), over a 1-unit grid.
    static PreviewImage Render(const PathDrawing& drawing, int width, int height);
};

/// Loads the template at `templatePath`, draws its action path and writes `outFile` (PNG).
/// Returns 0 on success; otherwise logs an error naming the template or file and returns 1.
int RunPathPreview(engine::Engine& engine, std::string_view templatePath, const std::string& outFile,
                   int width = 1600, int height = 900);

} // namespace slowshot
