#pragma once
// Draws one vector shape (rect, rounded rect, circle, ring, polygon, capsule) at its object.
#include "engine/render/Drawable.h"
#include "engine/render/Shape.h"

namespace engine {

class ShapeRenderer : public Drawable {
public:
    Shape shape;

    static void Reflect(TypeBuilder<ShapeRenderer>& t) {
        t.Base<Drawable>().Field("shape", &ShapeRenderer::shape);
    }
    void Draw(DrawContext& ctx) override;
};

} // namespace engine
