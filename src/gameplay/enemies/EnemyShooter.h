#pragma once
// A stick-figure gunman of a level who aims at the player and fires back: the part the
// enemy soldier and the boss share. Two zones laid out around him decide when he aims:
// entering the outer zone aims OuterZoneOffset() units beside the player's aim centre,
// entering the inner zone aims at the centre; leaving the outer zone drops the target.
// With a target he plays "aim_target", raises his arms over 0.2 s of game time and fires
// startTimeShot after acquiring it, then after every NextShotInterval(), until the target
// is dropped or he dies. Each shot is a pooled `bullet` at the rig's muzzle, along the
// right hand's aim.
//
// One shot count-down per shooter: acquiring a target (again) replaces any count-down
// still waiting, so losing and regaining the player inside one interval can never double
// the fire rate.
//
// The zones sense only the live player (physics layer 10). What the shooter aims at is
// the player's aim centre, found by AimCentreOf in the .cpp: the one place that knows
// the player's layout.
//
// What differs between soldier and boss is left to them: the outer-zone offset, the shot
// interval, whether a due shot may leave (a staggered boss skips it), the hit reaction
// of the rig's hit boxes, and death.
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "gameplay/enemies/EnemyBase.h"
#include "gameplay/enemies/TriggerBullet.h"
#include "gameplay/enemies/TriggerEvent.h"
#include "gameplay/player/RefCharacter.h"
#include "gameplay/player/StateCharacter.h"

namespace engine {
class GameObject;
} // namespace engine

namespace slowshot {

class EnemyShooter : public EnemyBase {
public:
    /// The physics layer of the live player: the only thing the zones react to.
    static constexpr int kLayerPlayer = 10;
    /// Arm raise speed (IK weight per second of game time): a full raise takes 0.2 s.
    static constexpr float kAimSpeed = 5.0f;
    /// Skeleton track of the "aim_target" animation.
    static constexpr int kTrackAimTarget = 1;

    // --- authored ----------------------------------------------------------------------
    /// Gun loaded into the rig ("GunGamePlay/Gun {gunId}").
    static constexpr int kDefaultGun = 1;
    int gunId = kDefaultGun;
    /// Pose held from level start (Reload and HanggingLeg stand idle).
    StateCharacter currentStateCharacter = StateCharacter::Idle;
    /// Seconds (game time) from acquiring a target to the first shot.
    float startTimeShot = 0.5f;
    /// The projectile fired (a Bullet template).
    engine::TemplateRef bullet;
    /// Outer zone.
    engine::Ref<TriggerEvent> triggerPlayer;
    /// Inner zone.
    engine::Ref<TriggerEvent> triggerShootPlayer;
    /// The rig: skeleton, IK bones, guns, hit boxes, muzzle point (laser).
    engine::Ref<RefCharacter> refCharacter;
    /// Called once when the shooter dies (set by a balloon that carries a soldier).
    std::function<void()> callbackDie;

    // --- state, read by tests and the level tools ---------------------------------------
    /// What the shooter aims at (the player's aim centre); empty when idle.
    engine::Ref<engine::Transform> target;
    /// The target's x this frame.
    float targetX = 0.0f;
    /// The aim point this frame.
    glm::vec3 target3{0.0f};
    /// The current sideways offset (the outer-zone offset or 0).
    float deltaShootCenter = 0.0f;
    /// Aim angle of the hands this frame, degrees.
    float angle = 0.0f;

    // --- operations --------------------------------------------------------------------
    /// Begins aiming at `aim` and shooting. Ignored while dead or already aiming.
    virtual void Target(engine::Transform* aim);
    /// Target without the already-aiming test: switches the aim and restarts the count-down.
    void TargetShootPlayer(engine::Transform* aim);
    /// Drops the target and lowers the arms; a waiting count-down ends at its next check.
    void UnTarget();
    /// Restarts the shot count-down (first shot after startTimeShot).
    void EnemyWillShot();
    /// Fires one projectile from the muzzle along the right hand's aim, unless ShotBlocked().
    void Shootting();

    /// Left IK weight of the rig (0 = animated arms, 1 = full aim), for tests and tools.
    float AimWeight() const;
    /// Shots fired since the level content was loaded.
    int shotsFired() const { return shotsFired_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    /// The fields every shooter reads from its template.
    static void Reflect(engine::TypeBuilder<EnemyShooter>& t);

protected:
    EnemyShooter() = default;

    /// Sideways aim offset while the player is in the outer zone.
    virtual float OuterZoneOffset() const = 0;
    /// Seconds (game time) until the next shot, drawn once per interval.
    virtual float NextShotInterval() = 0;
    /// A due shot that may not leave now is skipped; the count-down goes on.
    virtual bool ShotBlocked() const { return false; }
    /// The reaction of one of the rig's hit boxes to what touched it.
    virtual void OnHit(const TriggerBullet& box, engine::GameObject* hitting, const TriggerBullet::Accept& accept) = 0;

private:
    void OnOuterEnter(engine::GameObject* other);
    void OnOuterExit(engine::GameObject* other);
    void OnInnerEnter(engine::GameObject* other);
    void PlayPose();
    /// Stops the running aim routine and, while active, starts one at `speed`.
    void RestartAim(float speed);
    engine::Routine AimTarget(float speed, std::function<void()> finish);
    engine::Routine ShotCountDown();
    void UpdateHandle();

    engine::RoutineHandle aimRoutine_;
    engine::RoutineHandle countDown_;
    std::shared_ptr<const engine::Template> bulletTemplate_;
    /// The arms are up (or rising) for a target: lowered when the target vanishes.
    bool aiming_ = false;
    int shotsFired_ = 0;
};

} // namespace slowshot
