#pragma once
// The balloon that carries an enemy soldier. It follows its anchor every frame. Shot (or
// caught in a blast) it bursts: the soldier dies and flies apart. When the soldier dies
// of anything, the balloon lets go: it drifts off under physics and is gone 5 s later.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "gameplay/enemies/DiePhysicData.h"
#include "gameplay/enemies/EnemyController.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
class Rigidbody2D;
class Transform;
} // namespace engine

namespace slowshot {

class EnemyController;

class BalloonEnemy : public engine::Component {
public:
    /// Seconds of game time a released balloon lasts.
    static constexpr float kReleasedLife = 5.0f;

    engine::Ref<engine::Transform> target;
    engine::Ref<EnemyController> enemy;
    engine::Ref<engine::Rigidbody2D> rigidbody2D;
    engine::TemplateRef effectExplosion;
    DiePhysicData diePhysicData;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<BalloonEnemy>& t) {
        t.Field("target", &BalloonEnemy::target)
            .Field("enemy", &BalloonEnemy::enemy)
            .Field("rigidbody2D", &BalloonEnemy::rigidbody2D)
            .Field("effectExplosion", &BalloonEnemy::effectExplosion)
            .Field("diePhysicData", &BalloonEnemy::diePhysicData);
    }

private:
    void Burst(engine::GameObject* other);
    void Release();
    std::shared_ptr<const engine::Template> effect_;
    bool burst_ = false;
};

} // namespace slowshot
