#pragma once
// A fading trail behind a moving object (bullet trails). Samples its world position each
// frame, keeps points younger than `time` game seconds, narrows and fades to the tail.
#include <vector>

#include "engine/render/Drawable.h"

namespace engine {

class TrailRenderer : public Drawable {
public:
    /// Seconds (game time) a point lives.
    float time = 0.2f;
    float startWidth = 0.08f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    /// A new point is added once the object moved this far (world units).
    float minVertexDistance = 0.05f;
    bool emitting = true;

    static void Reflect(TypeBuilder<TrailRenderer>& t) {
        t.Base<Drawable>()
            .Field("time", &TrailRenderer::time)
            .Field("startWidth", &TrailRenderer::startWidth)
            .Field("endWidth", &TrailRenderer::endWidth)
            .Field("startColor", &TrailRenderer::startColor)
            .Field("endColor", &TrailRenderer::endColor)
            .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
            .Field("emitting", &TrailRenderer::emitting);
    }
    /// Forgets every point (a pooled bullet that is reused must not draw a line from its old place).
    void Clear();
    size_t pointCount() const { return points_.size(); }

    void Awake() override;
    void LateUpdate() override;
    void Draw(DrawContext& ctx) override;

private:
    struct Point { glm::vec2 position; double born; };
    static constexpr size_t kMaxPoints = 128;
    std::vector<Point> points_;
    std::vector<glm::vec2> positions_;
    std::vector<float> widths_;
    std::vector<Color> colors_;
};

} // namespace engine
