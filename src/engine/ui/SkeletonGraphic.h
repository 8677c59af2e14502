#pragma once
// Draws a skeleton (the SkeletonAnimation on the same object, or `skeleton`) inside a UI
// rectangle: the character previews of the menus. The skeleton's own units are scaled so
// that `unitsTall` of them fill the rectangle's height, with its origin at `origin`.
#include "engine/ui/Graphic.h"

namespace engine {
class SkeletonAnimation;
}

namespace engine::ui {

class SkeletonGraphic : public Graphic {
public:
    Ref<SkeletonAnimation> skeleton;
    /// Skeleton units shown across the rectangle's height.
    float unitsTall = 2.4f;
    /// Where the skeleton's origin (its feet) sits, 0-1 of the rectangle from the lower left.
    glm::vec2 origin{0.5f, 0.05f};

    SkeletonGraphic() { raycastTarget = false; }
    static void Reflect(TypeBuilder<SkeletonGraphic>& t) {
        t.Base<Graphic>()
            .Field("skeleton", &SkeletonGraphic::skeleton)
            .Field("unitsTall", &SkeletonGraphic::unitsTall)
            .Field("origin", &SkeletonGraphic::origin);
    }
    void Populate(GraphicContext& g) override;
};

} // namespace engine::ui
