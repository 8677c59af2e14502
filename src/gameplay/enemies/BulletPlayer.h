#pragma once
// The player's projectile: a Bullet that also bounces off mirrors. Each step first casts
// a ray over the distance it is about to fly against layerReflect; on a hit it stops
// 0.01 units in front of the mirror for this frame, shows the impact there and turns to
// the mirror image of its direction (a head-on hit sends it straight back).
#include "engine/physics/PhysicsWorld.h"
#include "gameplay/enemies/Bullet.h"

namespace slowshot {

class BulletPlayer : public Bullet {
public:
    /// How far in front of a mirror the projectile stops.
    static constexpr float kMirrorGap = 0.01f;

    /// Layers that mirror the projectile.
    engine::LayerMask layerReflect;
    /// Distance of this frame's step (speed x frame time).
    float deltaMove = 0.0f;
    /// Result of this frame's reflection ray (empty collider when it hit nothing).
    engine::RaycastHit2D hit;

    void Move() override;

    static void Reflect(engine::TypeBuilder<BulletPlayer>& t) {
        t.Base<Bullet>().Field("layerReflect", &BulletPlayer::layerReflect);
    }

protected:
    bool SetsLastPositionOnEnable() const override { return false; }
};

} // namespace slowshot
