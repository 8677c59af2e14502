/*
 * Tessellates the shape through the object's transform, between the context's Begin and End.
 */
#include "engine/render/ShapeRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

void ShapeRenderer::Draw(DrawContext& ctx) {
    ctx.Begin(*this);
    shape.Tessellate(ctx.tess, ctx.ObjectToScreen(*transform()));
    ctx.End();
}

} // namespace engine
