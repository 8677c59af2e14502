#pragma once
// The player character's controller: runs the character along the current checkpoint
// segment's actions, straight between them and on to the next checkpoint, applies each
// action's tilt, time scale and camera offset, switches the body animation with the
// action's state, and owns the character's death.
//
// A player that reaches the end of its list (the next checkpoint, or the level end's
// target) before the next segment's list has been installed waits there: idle, time scale
// 1, the finished action never replayed. It continues the moment SetParrentAction brings
// the new list.
//
// Animations, guns, hit boxes and the ragdoll belong to the character rig (RefCharacter).
// The player holds the equipped gun in the skin selected in the profile.
//
// Aiming is not steered by the player: each action's aim windows move an aim point along
// an authored path and the arms follow it. A window raises the arms (0.125 s of game time
// at SPEED_TARGET) and then shows the laser sight; only while the sight shows does a press
// (DownShoot) or a hold with an automatic gun (EnterShotting) fire. GameInput reads the
// pointer; presses the UI claims never reach it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/GameData.h"
#include "core/LevelPlayer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "gameplay/actions/ActionBase.h"
#include "gameplay/player/RefCharacter.h"
#include "gameplay/player/StateCharacter.h"

namespace slowshot {

class GameManager;

class PlayerController : public LevelPlayer {
public:
    /// The player of the level `gm` runs, or nullptr.
    static PlayerController* Of(const GameManager* gm);

    static constexpr float SPEED_TARGET = 8.0f;
    /// Units per second of game time of the straight runs between actions.
    static constexpr float speedDefault = 6.0f;
    /// Physics layer of the live player.
    static constexpr int kLayerAlive = 10;
    static constexpr int kLayerDeadBody = 7;

    // Authored.
    engine::Ref<engine::GameObject> center;    ///< body pivot; its roll is the action's tilt
    engine::Ref<engine::GameObject> camTarget; ///< followed by the camera; local position = camera offset
    /// Global time scale over seconds since death; must stay above 0.
    engine::KeyframeCurve curveTimeScaleDie = engine::KeyframeCurve::Constant(0.0f, 1.0f, 1.0f);
    engine::TemplateRef effectOnGround;
    engine::Ref<engine::GameObject> posGround;
    float smoothCamTarget = 0.2f;
    std::string stringEventGrounded = "grounded";
    engine::Ref<engine::AudioSource> audioGrounded;
    std::string audioDie;
    /// The character rig and its skeleton.
    engine::Ref<RefCharacter> refCharacter;
    engine::Ref<engine::SkeletonAnimation> skeleton;
    /// The player's projectile.
    engine::TemplateRef bullet;

    // Run-time state.
    engine::Ref<engine::GameObject> parentAction;
    std::vector<engine::Ref<ActionBase>> actions;
    bool hasActions = false; ///< false: "no list"
    int indexAction = 0;
    StateCharacter currentStateCharacter = StateCharacter::Idle;
    bool isMoveDefault = false;
    glm::vec3 targetMove{0.0f};
    bool isPlaying = false;
    glm::vec3 velocityCamTarget{0.0f};
    glm::vec3 startCamtarget{0.0f};
    glm::vec3 startPosActionDefault{0.0f};
    std::function<void()> onCompleteCurrentAnimation;
    int animEnd = -1;
    bool isDie = false;
    bool isFinishMap = false;
    bool isRunNextMap = false;
    engine::Ref<engine::GameObject> checkpointCache;
    /// Aim angle in degrees, relative to the right handle's parent (see UpdateTargetGun).
    float angle = 0.0f;
    /// Seconds of holding since the last shot (automatic guns).
    float timeAutoShoot = 0.0f;
    /// The equipped gun's row: its modeOfGuns decides the firing pattern.
    DataGuns dataGuns;

    void PlayerReset() override;
    void SetRunNextMap(glm::vec3 target) override;
    void SetParrentAction(engine::GameObject* t) override;
    void SetNextCheckpoint(engine::GameObject* t) override { checkpointCache = t; }
    void TapToPlay() override;
    engine::GameObject* CameraTarget() const override { return camTarget.Get(); }
    void PlayGame();
    void SetAction();
    void SetActionNull() override;
    void UpdateStateCharacter(StateCharacter s);
    bool CheckRunAnimEnd();
    void CheckTargetAction();
    void SetTargetMove(glm::vec3 target);
    /// A hit box was entered by `other`: enemy bullets and traps kill. `accept` is called
    /// with the player object when the hit is taken (the hit box then shows its blood).
    void OnHit(engine::GameObject* other, const std::function<void(engine::GameObject*)>& accept = {});
    void PlayerDie();

    // --- aiming and shooting -------------------------------------------------------------
    /// Follows aim window `g` of the current action (nullptr: none): raises the arms when a
    /// window opens, aims them at its point while it lasts, lowers them when it closes or
    /// when the covering slow motion's last enemies are dead.
    void UpdateTargetGun(const TargetGun* g);
    /// Raises the arms, then shows the sight. Nothing when dead.
    void Target();
    /// Hides the sight at once and lowers the arms.
    void UnTarget();
    /// Applies `angle` and the arms' weights to the aim bones.
    void UpdateHandle();
    /// A press: fires once when allowed.
    void DownShoot() override;
    /// A hold: automatic fire every 0.1 s of game time (automatic guns only).
    void EnterShotting() override;
    /// Drops the magazine and plays the reload; the magazine is full again when it ends.
    void ReloadBullet();
    /// Swaps to gun `gunId` when the skeleton next completes an animation: the equipped gun
    /// in its selected skin, any other gun in skin 1 (GameManager::GetSkinOfPlayersGun).
    void ChangeGun(int gunId);
    /// Makes gun `gunId` (in the skin ChangeGun would give it) for a later ChangeGun, while the
    /// level loads (a pickup of it is built), so that the swap in a level's frame builds nothing.
    void PrepareGun(int gunId);
    /// The armed state: the sight is shown.
    bool IsSightShown() const;
    /// The window followed on the previous frame (nullptr: none).
    const TargetGun* currentTargetGun() const { return currentTargetGun_; }
    /// The right and left arms' aim weights (0 = animation only, 1 = full aim).
    float AimWeightRight() const;
    float AimWeightLeft() const;

    ActionBase* TargetAction() const;
    ActionBase* NextAction() const;
    /// True at the end of a non-looping list, waiting at its run target for the next list.
    bool IsWaitingForList() const { return listDone_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    /// Lays the aim again on the arms as the frame's pose left them (see AimThroughPoint).
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<PlayerController>& t);

private:
    void SetStateCharacter(StateCharacter s);
    void Face(bool left);
    void OnSkeletonEvent(std::string_view name);
    engine::Routine DeathSlowMotion();
    engine::Routine FailAfterDelay();
    void StartAimRoutine(float speed, bool showSightAtEnd);
    engine::Routine AimRoutine(float speed, bool showSightAtEnd);
    /// The sight shows, bullets remain and the player lives: then fire.
    void CheckShoot();
    void Shootting();
    void SetSight(bool shown);
    bool LeftArmAims() const;
    /// Sets `angle` so that the muzzle's line, from the arms as they stand now, runs through
    /// window `g`'s point of action `a`. False when the rig has no aim handle.
    bool AimThroughPoint(const ActionBase& a, const TargetGun& g);
    /// Units by which the muzzle's line (the sight's and the next shot's) passes beside `p`,
    /// positive when `p` is on its left.
    float LineOffset(glm::vec2 p) const;

    void RigIdle() {
        if (RefCharacter* rig = refCharacter.Get()) rig->Idle();
    }

    const TargetGun* currentTargetGun_ = nullptr;
    engine::Ref<ActionBase> currentTargetGunOwner_;
    engine::RoutineHandle aimRoutine_;
    std::shared_ptr<const engine::Template> bullet_;
    /// The list SetAction collects a segment's actions into, with room for the longest segment.
    std::vector<ActionBase*> foundActions_;
    static constexpr size_t kActionsRoom = 64;
    /// Bullets made while the level loads: a minigun's stream or a shotgun's bursts in flight.
    static constexpr size_t kWarmBullets = 16;
    /// Reloads are numbered; the last one whose end refilled the magazine (each refills once).
    uint32_t reloads_ = 0, lastRefill_ = 0;
    bool listDone_ = false;
    uint32_t animEndToken_ = 0;
    /// An end animation replaced the state's animation on the body track since the action began.
    bool endAnimationOnBody_ = false;
    bool connected_ = false;
};

} // namespace slowshot
