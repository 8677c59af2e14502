#pragma once
// The rig of every stick figure (player, enemy soldiers, boss, hostage): the skeleton's
// animations by name on their tracks, the one- or two-handed gun objects, the drawing
// order, the hit boxes and the ragdoll that takes over at death.
//
// Tracks: 0 the body, 2 the arms (shots, reload), 5 the aim raise. Names with a one- and
// a two-handed variant are chosen by is2Hand. Every operation replaces what its track
// was playing.
//
// Place it on the object of the SkeletonAnimation, after it, so the bone objects exist
// when the rig wakes. Bone fields left unset are found by the bone of the same name
// (handleL, handleR, ikLeft, ikRight, aimLeft, aimRight; the hand anchors gunL, gunR).
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/enemies/TriggerBullet.h"
#include "gameplay/player/GunController.h"

namespace slowshot {

struct DiePhysicData;

class RefCharacter : public engine::Component {
public:
    static constexpr int kTrackBody = 0;
    static constexpr int kTrackArms = 2;
    static constexpr int kTrackAim = 5;
    /// Physics layer of dead body parts.
    static constexpr int kLayerDeadBody = 7;
    /// The guns' places between the skeleton's layers (+ 1, + 5, + 9).
    static constexpr int kOrderGunLeft = 2;
    static constexpr int kOrderGunRight = 7;

    // --- authored ----------------------------------------------------------------------
    /// Name of this character's death animation.
    std::string animDieIk;
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    /// Arm handles rotated to aim.
    engine::Ref<engine::SkeletonBone> handleL, handleR;
    /// IK targets whose overrideAlpha blends the aim pose in.
    engine::Ref<engine::SkeletonBone> ikLeft, ikRight;
    /// Aim references whose pose the IK targets copy.
    engine::Ref<engine::SkeletonBone> aimLeft, aimRight;
    /// Hit boxes (head and body).
    std::vector<engine::Ref<TriggerBullet>> listTriggerBullet;
    /// Ragdoll parts, in the order a DiePhysicData lists their velocities.
    std::vector<engine::Ref<engine::Rigidbody2D>> lsitRigid;
    /// Bones handed over to the ragdoll at death.
    std::vector<engine::Ref<engine::SkeletonBone>> listBone;
    /// Hand anchors the guns follow.
    engine::Ref<engine::GameObject> parentGunL, parentGunR;
    /// Laser sight; also marks the muzzle where bullets appear.
    engine::Ref<engine::GameObject> laser;

    // --- state ---------------------------------------------------------------------------
    /// The current gun objects; a two-handed gun has only gunR.
    engine::Ref<GunController> gunL, gunR;
    /// The current gun is held with two hands.
    bool is2Hand = false;

    // --- guns and layers -----------------------------------------------------------------
    /// Replaces the guns with copies of "GunGamePlay/Gun {id}": two for a one-handed gun,
    /// one (the right) for a two-handed gun, in skin `skin` (GunController::SetSkin).
    /// A gun made beforehand by PrepareGun (or put down by an earlier swap) is taken up instead of
    /// built: the swap activates it, and the gun put down stays, inactive, for a later swap. The
    /// gun held already in that skin stays as it is.
    void LoadGun(int id, int skin = 1);
    /// Makes gun `id` in skin `skin` for a later LoadGun, inactive, while a level loads. Nothing
    /// when that gun is held or made already.
    void PrepareGun(int id, int skin = 1);
    /// The template of gun `id`: "GunGamePlay/Gun {id}".
    static std::string GunPath(int id) { return "GunGamePlay/Gun " + std::to_string(id); }
    /// Base drawing order: skeleton layers at + 1, + 5, + 9, left gun + 2, right gun + 7.
    void SetLayer(int layer);
    int sortingOrder() const { return sortingOrder_; }
    /// Puts each gun at its hand anchor's world pose; the owner calls it every frame.
    void UpdateGunPosition();

    // --- animations ------------------------------------------------------------------------
    /// After a gun swap: a body animation that has a one- and a two-handed variant goes on in
    /// the variant of the gun now held, from the same time; nothing restarts.
    void ContinueBodyInHands();
    void Idle();
    void Run();
    void Jump();
    void Slide();
    void Hangging1();
    void Hangging2();
    void HanggingLeg();
    void Target();
    /// How far the arms are raised towards the aim: the IK weight of the left arm (0 = the
    /// animated pose, 1 = full aim; not clamped, a step may pass its bound).
    float AimWeight() const;
    /// Moves both arms' IK weights by `speed * dt` (positive raises, negative lowers). False,
    /// and no step, once the weight is at or past the bound it moves towards.
    bool StepAimWeight(float speed, float dt);
    /// Turns the aim handles to `angle` degrees scaled by the arms' weights, and puts each IK
    /// target on its aim reference (position and rotation, so the gun points where bullets fly).
    void AimArms(float angle);
    /// Where a shooter's arms point after AimAt.
    struct AimSolution {
        float angle = 0.0f; ///< degrees of the aim handles
        glm::vec3 point{0.0f}; ///< the aimed point: `at` moved sideways by the offset
    };
    /// Faces `at`, then aims the arms at it moved `sideOffset` units across the line from the
    /// right hand (below the target when it is to the right). Empty when the rig lacks the
    /// hand or the skeleton.
    std::optional<AimSolution> AimAt(const glm::vec3& at, float sideOffset);
    /// Either arm, even odds: a draw of 0..99 above 49 shoots right.
    void ShotRandom();
    void ShotLeft();
    void ShotRight();
    void ShotOnlyRight();
    /// Drops the magazine (left gun, else right) and plays "reload" on the arms track; the
    /// caller may wait for the entry's completion. Null when the skeleton cannot play it.
    engine::TrackEntry* Reload();

    // --- death -----------------------------------------------------------------------------
    /// The rig goes limp: the death animation plays, bones go to the ragdoll bodies on the
    /// dead-body layer, hit boxes become solid bodies. One-way. A ragdoll that falls
    /// kFallOutOfSight units below where it died (off a roof, into a pit) stops being simulated:
    /// nobody sees it again, and it would otherwise fall for ever.
    void Die();
    static constexpr float kFallOutOfSight = 40.0f;
    /// Launches the ragdoll: body i gets velocity i of `d`, each axis spread by a third.
    /// Bodies beyond the data's count are left alone.
    void AddForceDie(const DiePhysicData& d);

    /// The right handle (what enemies aim with).
    engine::SkeletonBone* handle() const { return handleR.Get(); }

    void Awake() override;
    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<RefCharacter>& t);

private:
    /// Finds unset bone fields by their bone names.
    void BindBones();
    void Play(int track, const char* oneHand, const char* twoHand, bool loop);
    void Layer();
    /// Starts StopWhenOutOfSight unless it runs or has ended.
    void WatchRagdoll();
    engine::Routine StopWhenOutOfSight();
    bool died_ = false, outOfSight_ = false;
    float diedAtY_ = 0.0f;
    engine::RoutineHandle ragdollWatch_;
    /// Copies of gun `id` under the rig (the right one only for a two-handed gun), in `skin`.
    void BuildGun(int id, int skin, bool twoHand, engine::Ref<GunController>& left, engine::Ref<GunController>& right);
    /// Puts the sight at the held right gun's muzzle.
    void MoveSightToMuzzle();
    int sortingOrder_ = 0;
    /// The held gun's id and skin, as LoadGun was asked for them (0: none).
    int heldId_ = 0, heldSkin_ = 0;
    /// Guns made and not held, inactive: prepared for a pickup, or put down by a swap.
    struct SpareGun {
        int id = 0, skin = 0;
        bool is2Hand = false;
        engine::Ref<GunController> left, right;
    };
    std::vector<SpareGun> spareGuns_;
};

} // namespace slowshot
