#pragma once
// The enemy soldier: a stick-figure gunman who holds one pose and never moves by
// himself. Two zones laid out around him decide when he aims at the player: in the
// outer zone he aims deltaShootPlayer units beside the player's aim centre (meant to
// miss), in the inner zone at the centre. Once he has a target he raises his arms over
// 0.2 s and fires after startTimeShot, then every deltaTimeShot (game time), until the
// player leaves the outer zone or he dies. One accepted hit anywhere kills him; the
// kill pays MONEY_KILL_ONE_ENEMY into the checkpoint's coin cache, once.
//
// One shot count-down per soldier: acquiring a target (again) replaces any count-down
// still waiting, so losing and regaining the player inside one shot interval can never
// double the fire rate; the first shot always comes startTimeShot after acquisition.
//
// The zones sense only the live player (physics layer 10); the aim centre is the
// player's "Center" child (see AimCentreOf in the .cpp, the one place that knows how
// to find it).
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "gameplay/enemies/EnemyBase.h"
#include "gameplay/player/StateCharacter.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace slowshot {

class RefCharacter;
class TriggerBullet;
class TriggerEvent;

class EnemyController : public EnemyBase {
public:
    /// The physics layer of the live player: the only thing the zones react to.
    static constexpr int kLayerPlayer = 10;
    /// Arm raise speed (IK weight per second of game time): a full raise takes 0.2 s.
    static constexpr float kAimSpeed = 5.0f;
    /// Skeleton track of the "aim_target" animation.
    static constexpr int kTrackAimTarget = 1;

    // --- authored ----------------------------------------------------------------------
    /// Skin number: the skeleton starts with skin "e_{skinId}".
    int skinId = 0;
    /// Gun loaded into the rig ("GunGamePlay/Gun {gunId}").
    int gunId = 1;
    /// Pose held from level start (Reload and HanggingLeg stand idle).
    StateCharacter currentStateCharacter = StateCharacter::Idle;
    /// Seconds (game time) from acquiring a target to the first shot.
    float startTimeShot = 0.5f;
    /// Seconds (game time) between shots.
    float deltaTimeShot = 0.5f;
    /// Sideways aim offset while the player is in the outer zone.
    float deltaShootPlayer = 1.5f;
    /// The projectile fired (a Bullet template).
    engine::TemplateRef bullet;
    /// Outer zone.
    engine::Ref<TriggerEvent> triggerPlayer;
    /// Inner zone.
    engine::Ref<TriggerEvent> triggerShootPlayer;
    /// The rig: skeleton, IK bones, guns, hit boxes, muzzle point (laser).
    engine::Ref<RefCharacter> refCharacter;
    /// Called once when the soldier dies (set by a balloon that carries him).
    std::function<void()> callbackDie;

    // --- state, read by tests and the level tools ---------------------------------------
    /// What the soldier aims at (the player's aim centre); empty when idle.
    engine::Ref<engine::Transform> target;
    /// The target's x this frame.
    float targetX = 0.0f;
    /// The aim point this frame.
    glm::vec3 target3{0.0f};
    /// The current sideways offset (deltaShootPlayer or 0).
    float deltaShootCenter = 0.0f;
    /// Aim angle of the hands this frame, degrees.
    float angle = 0.0f;

    // --- operations --------------------------------------------------------------------
    /// The skeleton's initial skin becomes "e_{skinId}".
    void SetSkinInit();
    /// Begins aiming at `aim` and shooting. Ignored while dead or already aiming.
    void Target(engine::Transform* aim);
    /// Target without the already-aiming test: switches the aim and restarts the count-down.
    void TargetShootPlayer(engine::Transform* aim);
    /// Drops the target and lowers the arms; a waiting count-down ends at its next check.
    void UnTarget();
    /// Restarts the shot count-down (first shot after startTimeShot).
    void EnemyWillShot();
    /// Fires one projectile from the muzzle along the right hand's aim.
    void Shootting();
    /// Dies (paying the kill once), then calls `callback`, even when already dead.
    void DieByNTN(const std::function<void()>& callback);
    /// Dies when the balloon that carries him bursts.
    void DieByExplosionBalloon();
    /// Dies: pays the kill into the checkpoint cache, lowers the arms, goes limp. Once.
    void EnemyDie();

    /// Left IK weight of the rig (0 = animated arms, 1 = full aim), for tests and tools.
    float AimWeight() const;
    /// Shots fired since the level content was loaded.
    int shotsFired() const { return shotsFired_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<EnemyController>& t);

private:
    /// The one place a death is carried out; `headshot` marks a kill through a head box.
    void Die(bool headshot);
    /// The hit reaction of one hit box.
    void OnHit(const TriggerBullet& box, engine::GameObject* hitting, const std::function<void(engine::Transform*)>& accept);
    void OnOuterEnter(engine::GameObject* other);
    void OnOuterExit(engine::GameObject* other);
    void OnInnerEnter(engine::GameObject* other);
    void PlayPose();
    /// Stops the running aim routine and starts one at `speed` (nothing while inactive).
    void RestartAim(float speed);
    engine::Routine AimTarget(float speed, std::function<void()> finish);
    void StartCountDown();
    engine::Routine ShotCountDown();
    void UpdateHandle();
    /// Whether a target is set and still exists.
    bool HasTarget() const { return bool(target); }

    engine::RoutineHandle aimRoutine_;
    engine::RoutineHandle countDown_;
    std::shared_ptr<const engine::Template> bulletTemplate_;
    /// The arms are up (or rising) for a target: lowered when the target vanishes.
    bool aiming_ = false;
    int shotsFired_ = 0;
};

} // namespace slowshot
