#pragma once
// Draws the SkeletonAnimation on the same object through the renderer. The skeleton's
// three layers go out as separate draw commands at the orders its draw list gives them
// (SkeletonAnimation::sortingOrder + 1, + 5, + 9), so other drawables (guns at + 2 and
// + 7) sort in between. The sorting layer is this component's sortingLayerName; its own
// sortingOrder mirrors the skeleton's base order.
//
// Within one order every outline is laid before any fill, so a layer reads as one
// outlined silhouette without seams at the joints.
#include "engine/core/Reflection.h"
#include "engine/render/Drawable.h"

namespace engine {

class SkeletonAnimation;
struct SkeletonDrawList;
struct SkeletonPrimitive;

class SkeletonRenderer final : public Drawable {
public:
    static void Reflect(TypeBuilder<SkeletonRenderer>& t) { t.Base<Drawable>(); }
    void Draw(DrawContext& ctx) override;

private:
    void DrawShape(DrawContext& ctx, const SkeletonDrawList& list, const SkeletonPrimitive& p, bool outline);
    Ref<SkeletonAnimation> skeleton_;
};

} // namespace engine
