#pragma once
// One sensing beam of a laser mine. Every frame it casts one ray along its right axis and
// draws itself to the hit; the first time the ray meets the live player (layer 10) it
// reports it to the mine two levels up (the beam's parent's parent), and never again.
// Told of a target, it swings onto it (OutBounce) and then keeps pointing at it.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Transform.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {
class ShapeRenderer;
class Transform;
} // namespace engine

namespace slowshot {

class LaserExplosionChild : public engine::Component {
public:
    static constexpr int kLayerPlayer = 10;
    /// Ray length.
    static constexpr float kReach = 100.0f;
    /// Beam length drawn when the ray hits nothing.
    static constexpr float kOpenLength = 500.0f;

    engine::Ref<engine::ShapeRenderer> sprite;
    engine::Ref<engine::Transform> spriteEnd;
    std::optional<engine::RaycastHit2D> raycat;
    engine::LayerMask layerMask = engine::LayerMask::All();
    engine::Ref<engine::Transform> target;
    bool isFollow = false;
    bool isFind = true;

    void Raycat();
    void CallTarget(engine::Transform* playerTrans);
    void TargetPlayer(engine::Transform* playerTrans, float timeTarget);
    void ActionTarget(float timeTarget);

    void Update() override { Raycat(); }

    static void Reflect(engine::TypeBuilder<LaserExplosionChild>& t) {
        t.Field("sprite", &LaserExplosionChild::sprite)
            .Field("spriteEnd", &LaserExplosionChild::spriteEnd)
            .Field("layerMask", &LaserExplosionChild::layerMask);
    }

private:
    /// Turns the beam so its right axis is `dir`.
    void PointAlong(glm::vec2 dir);
};

} // namespace slowshot
