#pragma once
// The reflecting laser: every frame a beam leaves the laser along its right axis and
// bounces off laser mirrors (layer 15), one segment per straight piece. The segments are
// the beam shapes under the laser object (its own included, in scene-tree order), reused
// every frame: at most N - 1 of them are lit, and those past the last bounce are hidden.
// Whether touching the beam hurts is up to the colliders and tags the scene gives it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {
class ShapeRenderer;
}

namespace slowshot {

class LaserController : public engine::Component {
public:
    /// The layer of laser mirrors.
    static constexpr int kLayerMirror = 15;

    /// Length of each segment's ray.
    float maxDistance = 30.0f;
    /// What the beam hits.
    engine::LayerMask layer = engine::LayerMask::All();
    /// The segments, collected when the laser wakes.
    std::vector<engine::Ref<engine::ShapeRenderer>> spriteRenderersChild;

    /// Lays segment `indexLaser` from `position` along `direction` and the ones after it.
    void CreateLaser(int indexLaser, glm::vec2 position, glm::vec2 direction);
    /// Hides the segments after `indexLaser`.
    void HideLaserAfterIndex(int indexLaser);
    /// Segments lit this frame.
    int LitSegments() const;

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<LaserController>& t) {
        t.Field("maxDistance", &LaserController::maxDistance).Field("layer", &LaserController::layer);
    }
};

} // namespace slowshot
