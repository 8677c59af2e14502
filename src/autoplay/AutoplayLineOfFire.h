#pragma once
// Where the player's next bullet would go: the aim line from the muzzle along the right aim
// handle, cast through the physics world as the bullet will fly it (hit boxes do not stop a
// bullet, a wall ends it, a mirror turns it), and what it would meet on the way.
//
// The verdict is Target when a live target is on the line and no live hostage is anywhere
// on it: a bullet passes through the boxes it crosses, so a hostage behind an enemy would be
// hit as well.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "autoplay/AutoplayTargets.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class GameObject;
class Resources;
class Template;
} // namespace engine

namespace slowshot {

/// How the player's bullet flies, read from its template.
struct AutoplayBulletPath {
    /// Layer on which a bullet's flight ends (walls).
    static constexpr int kLayerEndsFlight = 8;
    /// Mirror bounces followed before the line is given up.
    static constexpr int kMaxBounces = 4;

    float range = 0.0f;    ///< speed x lifetime, in world units
    engine::LayerMask touches; ///< what the bullet's cast sees (its layerTrigger)
    engine::LayerMask mirrors; ///< what turns it (its layerReflect)

    /// Reads the "BulletPlayer" component of `bullet` (its speed, lifeTime, layerTrigger and
    /// layerReflect). Empty, with `error` naming the file, when the template has none.
    static std::optional<AutoplayBulletPath> FromTemplate(const engine::Template& bullet,
                                                          const engine::Resources& resources, std::string& error);
};

struct AutoplaySight {
    enum class Verdict { Clear, Target, Hostage };
    Verdict verdict = Verdict::Clear;
    /// The first live target on the line (Target), or the hostage in the way (Hostage).
    const AutoplayKind* kind = nullptr;
    engine::Ref<engine::GameObject> object;
    /// Distance along the line to that object's box.
    float distance = 0.0f;
};

class AutoplayLineOfFire {
public:
    AutoplayLineOfFire();

    /// Looks along `direction` from `muzzle`. `hostagesAreTargets`: a hostage counts as a target.
    AutoplaySight Look(engine::PhysicsWorld& physics, const AutoplayBulletPath& path, glm::vec2 muzzle,
                       glm::vec2 direction, bool hostagesAreTargets = false);

private:
    std::vector<engine::RaycastHit2D> hits_; // reused: a look allocates nothing in steady state
};

} // namespace slowshot
