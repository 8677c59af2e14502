#pragma once
// A polyline with a width (laser sights, beams), with an optional soft glow around it.
#include <vector>

#include "engine/render/Drawable.h"

namespace engine {

class LineRenderer : public Drawable {
public:
    std::vector<glm::vec2> points;
    /// Points are world coordinates when set, else local to the object.
    bool useWorldSpace = false;
    float width = 0.05f;
    Color color = Color::White();
    Color endColor = Color::White();
    /// A wider, fainter line drawn under the line; 0 = none.
    float glowWidth = 0.0f;
    Color glowColor = Color::Clear();

    static void Reflect(TypeBuilder<LineRenderer>& t) {
        t.Base<Drawable>()
            .Field("points", &LineRenderer::points)
            .Field("useWorldSpace", &LineRenderer::useWorldSpace)
            .Field("width", &LineRenderer::width)
            .Field("color", &LineRenderer::color)
            .Field("endColor", &LineRenderer::endColor)
            .Field("glowWidth", &LineRenderer::glowWidth)
            .Field("glowColor", &LineRenderer::glowColor);
    }
    void SetPoints(glm::vec2 a, glm::vec2 b);
    void Draw(DrawContext& ctx) override;

private:
    // The points' colours, made room for with the line (a sight, a laser's zigzag): its first
    // draw allocates nothing.
    std::vector<Color> colors_ = std::vector<Color>(16);
};

} // namespace engine
