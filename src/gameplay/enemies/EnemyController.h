#pragma once
// The enemy soldier: a stick-figure gunman who holds one pose and never moves by
// himself. He aims and fires as every shooter does (EnemyShooter: two zones, arm raise,
// one shot count-down in game time): in the outer zone deltaShootPlayer units beside the
// player's aim centre (meant to miss), in the inner zone at the centre, first shot
// startTimeShot after acquiring the player, then one every deltaTimeShot. One accepted
// hit anywhere kills him; the kill pays MONEY_KILL_ONE_ENEMY into the checkpoint's coin
// cache, once.
#include <functional>

#include "engine/core/Reflection.h"
#include "gameplay/enemies/EnemyShooter.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace slowshot {

class EnemyController : public EnemyShooter {
public:
    // --- authored ----------------------------------------------------------------------
    /// Skin number: the skeleton starts with skin "e_{skinId}".
    int skinId = 0;
    /// Seconds (game time) between shots.
    float deltaTimeShot = 0.5f;
    /// Sideways aim offset while the player is in the outer zone.
    float deltaShootPlayer = 1.5f;

    // --- operations --------------------------------------------------------------------
    /// The skeleton's initial skin becomes "e_{skinId}".
    void SetSkinInit();
    /// Dies (paying the kill once), then calls `callback`, even when already dead.
    void DieByNTN(const std::function<void()>& callback);
    /// Dies when the balloon that carries him bursts.
    void DieByExplosionBalloon();
    /// Dies: pays the kill into the checkpoint cache, lowers the arms, goes limp. Once.
    void EnemyDie();

    void Awake() override;

    static void Reflect(engine::TypeBuilder<EnemyController>& t);

protected:
    float OuterZoneOffset() const override { return deltaShootPlayer; }
    float NextShotInterval() override { return deltaTimeShot; }
    void OnHit(const TriggerBullet& box, engine::GameObject* hitting, const TriggerBullet::Accept& accept) override;

private:
    /// The one place a death is carried out; `headshot` marks a kill through a head box.
    void Die(bool headshot);
};

} // namespace slowshot
