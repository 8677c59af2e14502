#pragma once
// The boss: aims and shoots like an enemy soldier (two zones, aim beside the player in the
// outer one, at the centre in the inner one) with four differences. It has hit points,
// shown on the gameplay screen's boss bar; each damaging hit staggers it for 2 s of game
// time (restarted by every hit), during which its shots are skipped and after which it
// aims beside the player again; each interval between shots is random within
// deltaTimeShot; and its death wins the level 2 s later, whatever happens meanwhile.
//
// A hit by a projectile or a blast without a Damage component only plays the hurt
// animation. "Break" does not hurt a boss; a boss shows no blood and no headshot label.
// The win goes to the scene's GameManager (PlayerWinningMap); `winMap`, when set, replaces
// that call (tests and tools that play a boss without a level).
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "gameplay/enemies/EnemyBase.h"
#include "gameplay/player/StateCharacter.h"
#include "engine/core/Transform.h"
#include "gameplay/player/RefCharacter.h"
#include "gameplay/enemies/TriggerEvent.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace slowshot {

class RefCharacter;
class TriggerEvent;

class BossController : public EnemyBase {
public:
    static constexpr int kLayerPlayer = 10;
    static constexpr float kAimSpeed = 5.0f;
    static constexpr int kTrackAimTarget = 1;
    /// Seconds of game time a damaging hit keeps the boss from shooting.
    static constexpr float kStaggerSeconds = 2.0f;
    /// Seconds of game time from the death to the win flow.
    static constexpr float kVictoryWait = 2.0f;
    /// Sideways aim offset in the outer zone and after a stagger.
    static constexpr float deltaShoot = 2.0f;

    // --- authored ----------------------------------------------------------------------
    int maxHealth = 10;
    int health = 10;
    int gunId = 1;
    StateCharacter currentStateCharacter = StateCharacter::Idle;
    float startTimeShot = 0.5f;
    /// Each interval between shots is uniformly random in [x, y] seconds.
    glm::vec2 deltaTimeShot{0.5f, 0.5f};
    engine::TemplateRef bullet;
    engine::Ref<TriggerEvent> triggerPlayer;
    engine::Ref<TriggerEvent> triggerShootPlayer;
    engine::Ref<RefCharacter> refCharacter;
    std::function<void()> callbackDie;
    /// The level won (GameManager's PlayerWinningMap once the level lifecycle is in place).
    std::function<void()> winMap;

    // --- state -------------------------------------------------------------------------
    engine::Ref<engine::Transform> target;
    float targetX = 0.0f;
    glm::vec3 target3{0.0f};
    float deltaShootCenter = 0.0f;
    float angle = 0.0f;
    bool isHurt = false;

    // --- operations --------------------------------------------------------------------
    void Target(engine::Transform* aim);
    void TargetShootPlayer(engine::Transform* aim);
    void UnTarget();
    void EnemyWillShot();
    void Shootting();
    int shotsFired() const { return shotsFired_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<BossController>& t);

private:
    void GetHurt(engine::GameObject* objectDamage);
    void EnemyDie();
    void ShowHealth();
    void PlayPose();
    void RestartAim(float speed);
    engine::Routine AimTarget(float speed);
    engine::Routine ShotCountDown();
    engine::Routine Hurt();
    engine::Routine Victory();
    void UpdateHandle();

    engine::RoutineHandle aimRoutine_;
    engine::RoutineHandle countDown_;
    engine::RoutineHandle hurtRoutine_;
    std::shared_ptr<const engine::Template> bulletTemplate_;
    bool aiming_ = false;
    int shotsFired_ = 0;
};

} // namespace slowshot
