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
// Animations, guns, hit boxes and the ragdoll belong to the character rig (RefCharacter);
// the aiming and shooting side joins where the frame update marks it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "gameplay/actions/ActionBase.h"
#include "gameplay/player/RefCharacter.h"
#include "gameplay/player/StateCharacter.h"

namespace slowshot {

class PlayerController : public engine::Component {
public:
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

    void PlayerReset();
    void SetRunNextMap(glm::vec3 target);
    void SetParrentAction(engine::GameObject* t);
    void SetNextCheckpoint(engine::GameObject* t) { checkpointCache = t; }
    void TapToPlay();
    void PlayGame();
    void SetAction();
    void SetActionNull();
    void UpdateStateCharacter(StateCharacter s);
    bool CheckRunAnimEnd();
    void CheckTargetAction();
    void SetTargetMove(glm::vec3 target);
    /// A hit box was entered by `other`: enemy bullets and traps kill. `accept` is called
    /// with the player object when the hit is taken (the hit box then shows its blood).
    void OnHit(engine::GameObject* other, const std::function<void(engine::GameObject*)>& accept = {});
    void PlayerDie();

    ActionBase* TargetAction() const;
    ActionBase* NextAction() const;
    /// True at the end of a non-looping list, waiting at its run target for the next list.
    bool IsWaitingForList() const { return listDone_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<PlayerController>& t);

private:
    void SetStateCharacter(StateCharacter s);
    void Face(bool left);
    void OnSkeletonEvent(std::string_view name);
    engine::Routine DeathSlowMotion();
    engine::Routine FailAfterDelay();

    void RigIdle() {
        if (RefCharacter* rig = refCharacter.Get()) rig->Idle();
    }

    bool listDone_ = false;
    uint32_t animEndToken_ = 0;
    bool connected_ = false;
};

} // namespace slowshot
