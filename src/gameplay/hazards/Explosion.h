#pragma once
// The blast of every explosive: on the effect template whose object carries the tag "NTN".
// Detonating it hands the blast's own object to the hit relay (TriggerEvent) of every
// collider inside its radius, so whatever reacts to "NTN" (soldiers, boss, player, hostage,
// balloon, arrow trap, mines) reacts to it, and throws every dynamic, simulated body it
// finds away from its centre at `force` units per second. It also shakes the camera. Blasts come from the pool and
// return to it by their DeSpawnByTime.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Collider2D;
}

namespace slowshot {

class Explosion : public engine::Component {
public:
    /// Speed given to bodies thrown by the blast.
    static constexpr float force = 25.0f;
    float radius = 5.0f;
    engine::LayerMask layerMask = engine::LayerMask::All();
    /// Shakes the scene's camera (its ShakeAnimator) when the blast goes off.
    bool shakeCamera = true;

    void DoExplosion(engine::LayerMask mask, float blastRadius);
    void DoExplosion(engine::LayerMask mask);
    /// Blasts with the current settings.
    void DoExplosion();

    /// Spawns `blast` from the pool at `position` (no rotation) and detonates it with the
    /// caller's settings. Returns the blast, or null when the template has no Explosion.
    static Explosion* Spawn(const std::shared_ptr<const engine::Template>& blast, glm::vec3 position,
                            engine::LayerMask mask, float blastRadius);

    /// Made ready when the blast is made (its pool is warmed while the level loads): room for
    /// what a blast finds, and the record of whom it reached.
    void Awake() override;

    static void Reflect(engine::TypeBuilder<Explosion>& t) {
        t.Field("radius", &Explosion::radius)
            .Field("layerMask", &Explosion::layerMask)
            .Field("shakeCamera", &Explosion::shakeCamera);
    }

private:
    /// Reused between blasts: a detonation in steady play allocates nothing.
    static constexpr size_t kExpectedFound = 32;
    std::vector<engine::Ref<engine::Collider2D>> found_;
};

} // namespace slowshot
