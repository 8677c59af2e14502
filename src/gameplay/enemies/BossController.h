#pragma once
// The boss: aims and shoots as every shooter does (EnemyShooter: two zones, aim beside
// the player in the outer one, at the centre in the inner one) with four differences. It
// has hit points, shown on the gameplay screen's boss bar; each damaging hit staggers it
// for 2 s of game time (restarted by every hit), during which its shots are skipped and
// after which it aims beside the player again; each interval between shots is random
// within deltaTimeShot; and its death wins the level 2 s later, whatever happens meanwhile.
//
// A hit by a projectile or a blast without a Damage component only plays the hurt
// animation. "Break" does not hurt a boss; a boss shows no blood and no headshot label.
// The win goes to the scene's GameManager (PlayerWinningMap); `winMap`, when set, replaces
// that call (tests and tools that play a boss without a level).
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "gameplay/enemies/EnemyShooter.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace slowshot {

class BossController : public EnemyShooter {
public:
    /// Seconds of game time a damaging hit keeps the boss from shooting.
    static constexpr float kStaggerSeconds = 2.0f;
    /// Seconds of game time from the death to the win flow.
    static constexpr float kVictoryWait = 2.0f;
    /// Sideways aim offset in the outer zone and after a stagger.
    static constexpr float deltaShoot = 2.0f;

    // --- authored ----------------------------------------------------------------------
    int maxHealth = 10;
    int health = 10;
    /// Each interval between shots is uniformly random in [x, y] seconds.
    glm::vec2 deltaTimeShot{0.5f, 0.5f};
    /// The level won (GameManager's PlayerWinningMap once the level lifecycle is in place).
    std::function<void()> winMap;

    // --- state -------------------------------------------------------------------------
    bool isHurt = false;
    /// Damaging hits taken so far from projectiles and from blasts (one per strike).
    int hitsByShots = 0;
    int hitsByBlasts = 0;

    // --- operations --------------------------------------------------------------------
    /// Shows the health bar first, always (even for a dead boss), then aims as a shooter.
    void Target(engine::Transform* aim) override;

    void Awake() override;

    static void Reflect(engine::TypeBuilder<BossController>& t);

protected:
    float OuterZoneOffset() const override { return deltaShoot; }
    float NextShotInterval() override;
    bool ShotBlocked() const override { return isHurt; }
    void OnHit(const TriggerBullet& box, engine::GameObject* hitting, const TriggerBullet::Accept& accept) override;

private:
    void GetHurt(engine::GameObject* objectDamage);
    void EnemyDie();
    void ShowHealth();
    engine::Routine Hurt();
    engine::Routine Victory();

    engine::RoutineHandle hurtRoutine_;
};

} // namespace slowshot
