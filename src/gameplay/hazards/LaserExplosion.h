#pragma once
// The flying laser mine. Its sensing beams (children of `listLaser`) look for the player;
// the first report swings every beam onto the target, and timeTarget seconds later the
// mine flies at it, closing a growing share of the gap each frame (all of it after
// timeMove seconds), and blasts once within 0.55 units. A projectile of either side
// blasts it where it is, at any time.
#include <memory>

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/physics/LayerMask.h"
#include "gameplay/enemies/EnemyBase.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/audio/AudioSource.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
class Transform;
} // namespace engine

namespace slowshot {

class LaserExplosion : public EnemyBase {
public:
    /// Squared distance to the target below which the mine blasts.
    static constexpr float kReachSquared = 0.3f;

    engine::LayerMask layerMask = engine::LayerMask::All();
    float radius = 5.0f;
    engine::Ref<engine::Transform> listLaser;
    engine::Ref<engine::Rigidbody2D> rigid;
    engine::TemplateRef efectTNTExplosion;
    bool isMove = false;
    float time = 0.0f;
    engine::Ref<engine::Transform> targetPlayer;
    float timeTarget = 0.6f;
    float timeMove = 1.5f;
    engine::Ref<engine::AudioSource> audioLaser;

    /// Starts the attack on `target` (once).
    void SetTarGet(engine::Transform* target);
    void Explosion();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<LaserExplosion>& t) {
        t.Field("layerMask", &LaserExplosion::layerMask)
            .Field("radius", &LaserExplosion::radius)
            .Field("listLaser", &LaserExplosion::listLaser)
            .Field("rigid", &LaserExplosion::rigid)
            .Field("efectTNTExplosion", &LaserExplosion::efectTNTExplosion)
            .Field("timeTarget", &LaserExplosion::timeTarget)
            .Field("timeMove", &LaserExplosion::timeMove)
            .Field("audioLaser", &LaserExplosion::audioLaser);
    }

private:
    engine::Routine Launch();
    std::shared_ptr<const engine::Template> blast_;
};

} // namespace slowshot
