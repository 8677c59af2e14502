#include "gameplay/player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameManager.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Vibration.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"
#include "foundation/RxManager.h"
#include "foundation/SmartPool.h"
#include "gameplay/actions/SmoothDamp.h"

namespace slowshot {

namespace {
constexpr float kSamePlace = 1e-5f;

glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    glm::vec3 d = to - from;
    float len = glm::length(d);
    if (len <= maxStep || len == 0.0f) return to;
    return from + d / len * maxStep;
}

glm::vec3 SmoothDamp3(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float dt) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}
} // namespace

void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& t) {
    t.Field("center", &PlayerController::center)
        .Field("camTarget", &PlayerController::camTarget)
        .Field("curveTimeScaleDie", &PlayerController::curveTimeScaleDie)
        .Field("effectOnGround", &PlayerController::effectOnGround)
        .Field("posGround", &PlayerController::posGround)
        .Field("smoothCamTarget", &PlayerController::smoothCamTarget)
        .Field("stringEventGrounded", &PlayerController::stringEventGrounded)
        .Field("audioGrounded", &PlayerController::audioGrounded)
        .Field("audioDie", &PlayerController::audioDie)
        .Field("refCharacter", &PlayerController::refCharacter)
        .Field("skeleton", &PlayerController::skeleton)
        .Field("bullet", &PlayerController::bullet);
}

// --- lifecycle --------------------------------------------------------------------------

void PlayerController::Awake() {
    // Starting a segment's actions happens in a level's frame: the lists have room made now.
    foundActions_.reserve(kActionsRoom);
    actions.reserve(kActionsRoom);
    // Looked up once: a shot must not search the resources.
    if (!bullet.empty()) {
        bullet_ = bullet.Get(engine().resources());
        if (!bullet_) engine::Log::Error("PlayerController: cannot load the bullet \"" + bullet.path + "\"");
        // The player is made while the level loads: the first shots take made bullets.
        else if (SmartPool* pool = SmartPool::Instance()) pool->Prewarm(bullet_, kWarmBullets);
    }
    GameManager* gm = GameManager::Instance();
    if (gm) dataGuns = gm->GetDataCurrentGun();
    RefCharacter* rig = refCharacter.Get();
    if (!rig) return;
    rig->SetLayer(9000);
    if (gm) rig->LoadGun(gm->GetIDCurrentGun(), gm->GetSkinOfPlayersGun(gm->GetIDCurrentGun()));
}

void PlayerController::OnEnable() {
    isFinishMap = false;
    SetSight(false);
    RefCharacter* rig = refCharacter.Get();
    if (!rig) return;
    engine::Ref<PlayerController> self(this);
    for (const engine::Ref<TriggerBullet>& box : rig->listTriggerBullet)
        if (TriggerBullet* b = box.Get())
            b->triggerEnter = [self](engine::GameObject* hitting, const TriggerBullet::Accept& accept) {
                if (PlayerController* p = self.Get())
                    p->OnHit(hitting, [&accept](engine::GameObject* g) {
                        if (accept) accept(g->transform());
                    });
            };
}

void PlayerController::Start() {
    isPlaying = false;
    engine::SkeletonAnimation* s = skeleton.Get();
    if (!s || connected_) return;
    connected_ = true;
    if (GameManager* gm = GameManager::Instance()) s->SetSkin("pk_" + std::to_string(gm->GetIDOutfitPlaying()));
    if (engine::AnimationState* state = s->state()) {
        state->events
            .Subscribe([this](const engine::SkeletonEvent& e) {
                if (e.event) OnSkeletonEvent(e.event->name);
            })
            .AddTo(this);
        state->completions
            .Subscribe([this](engine::TrackEntry*) {
                if (!onCompleteCurrentAnimation) return;
                auto callback = std::move(onCompleteCurrentAnimation);
                onCompleteCurrentAnimation = nullptr;
                callback();
            })
            .AddTo(this);
    }
}

void PlayerController::OnSkeletonEvent(std::string_view name) {
    if (name != stringEventGrounded) return;
    if (engine::AudioSource* a = audioGrounded.Get()) a->Play();
    if (effectOnGround.empty() || !posGround) return;
    if (auto tpl = effectOnGround.Get(engine().resources()))
        if (SmartPool* pool = SmartPool::Instance())
            pool->Spawn(tpl, posGround->transform()->position(), glm::quat(1, 0, 0, 0));
}

PlayerController* PlayerController::Of(const GameManager* gm) {
    return gm ? dynamic_cast<PlayerController*>(gm->player.Get()) : nullptr;
}

void PlayerController::PlayerReset() {
    isPlaying = false;
    endAnimationOnBody_ = false;
    if (engine::GameObject* c = center.Get()) c->transform()->SetLocalEulerAngles(glm::vec3(0.0f));
    SetSight(false);
    if (aimRoutine_) StopRoutine(aimRoutine_);
    aimRoutine_ = {};
    if (RefCharacter* rig = refCharacter.Get())
        for (auto* ik : {rig->ikLeft.Get(), rig->ikRight.Get()})
            if (ik) ik->overrideAlpha = 0.0f;
    currentTargetGun_ = nullptr;
    currentTargetGunOwner_ = nullptr;
    timeAutoShoot = 0.0f;
    UpdateHandle();
    if (engine::SkeletonAnimation* s = skeleton.Get()) {
        s->ClearTracks();
        s->Face(false);
    }
    gameObject()->SetLayer(kLayerAlive);
    time().timeScale = 1.0f;
    actions.clear();
    hasActions = false;
    listDone_ = false;
    isDie = false;
    currentStateCharacter = StateCharacter::Idle;
    RigIdle();
}

// --- taking lists and starting ------------------------------------------------------------

void PlayerController::SetRunNextMap(glm::vec3 target) {
    if (currentStateCharacter != StateCharacter::Run) SetStateCharacter(StateCharacter::Run);
    isRunNextMap = true;
    targetMove = target;
    time().timeScale = 1.0f;
    Face(target.x < transform()->position().x);
}

void PlayerController::SetParrentAction(engine::GameObject* t) {
    parentAction = t;
    if (isPlaying) SetAction();
}

void PlayerController::TapToPlay() {
    if (isDie || isFinishMap || isRunNextMap || isPlaying) return;
    PlayGame();
}

void PlayerController::PlayGame() {
    isPlaying = true;
    SetAction();
    if (GameManager* gm = GameManager::Instance()) gm->SetCameraTarget();
}

void PlayerController::SetAction() {
    engine::GameObject* root = parentAction.Get();
    if (!root || isDie || isFinishMap) return;
    foundActions_.clear();
    root->GetComponentsInChildren<ActionBase>(foundActions_, false);
    actions.assign(foundActions_.begin(), foundActions_.end());
    for (ActionBase* a : foundActions_) a->timeLine = 0.0f;
    foundActions_.clear();
    hasActions = true;
    listDone_ = false;
    indexAction = 0;
    if (actions.empty()) {
        // A segment without actions: straight on to the next checkpoint.
        listDone_ = true;
        if (engine::GameObject* next = checkpointCache.Get()) SetTargetMove(next->transform()->position());
        return;
    }
    CheckTargetAction();
}

void PlayerController::SetActionNull() {
    RigIdle();
    currentStateCharacter = StateCharacter::Idle;
    actions.clear();
    hasActions = false;
    isMoveDefault = false;
    isFinishMap = true;
}

ActionBase* PlayerController::TargetAction() const {
    if (!hasActions || indexAction < 0 || indexAction >= int(actions.size())) return nullptr;
    return actions[size_t(indexAction)].Get();
}

ActionBase* PlayerController::NextAction() const {
    if (!hasActions || indexAction + 1 >= int(actions.size())) return nullptr;
    return actions[size_t(indexAction + 1)].Get();
}

void PlayerController::CheckTargetAction() {
    ActionBase* a = TargetAction();
    if (!a) return;
    glm::vec3 p = transform()->position();
    glm::vec3 q = a->transform()->position();
    glm::vec2 d{q.x - p.x, q.y - p.y};
    if (glm::dot(d, d) > 0.1f) SetTargetMove(q);
    else animEnd = -1;
}

void PlayerController::SetTargetMove(glm::vec3 target) {
    if (currentStateCharacter != StateCharacter::Run) SetStateCharacter(StateCharacter::Run);
    isMoveDefault = true;
    targetMove = target;
    startCamtarget = camTarget ? camTarget->transform()->localPosition : glm::vec3(0.0f);
    startPosActionDefault = transform()->position();
    time().timeScale = 1.0f;
    Face(target.x < startPosActionDefault.x);
}

// --- the frame ----------------------------------------------------------------------------

void PlayerController::Update() {
    if (time().timeScale == 0.0f) return;
    float dt = time().deltaTime;
    engine::Transform* self = transform();
    engine::Transform* cam = camTarget ? camTarget->transform() : nullptr;

    if (isRunNextMap) {
        if (glm::length(self->position() - targetMove) <= kSamePlace) {
            isRunNextMap = false;
            GameManager* gm = GameManager::Instance();
            if (gm && gm->Map() == 1) {
                engine::Log::Info("ShowTapToPlay");
                if (MapPanels* panels = gm->MapPanelsOrNull()) panels->ShowTapToPlay();
                UpdateStateCharacter(StateCharacter::Idle);
            } else {
                PlayGame();
            }
        } else {
            self->SetPosition(MoveTowards(self->position(), targetMove, speedDefault * dt));
            if (cam) cam->localPosition = glm::vec3(0.0f);
        }
    } else if (!hasActions) {
        if (!isDie && currentStateCharacter != StateCharacter::Idle) UpdateStateCharacter(StateCharacter::Idle);
    } else if (isDie) {
        // nothing moves a dead player
    } else if (isMoveDefault) {
        if (glm::length(self->position() - targetMove) <= kSamePlace) {
            isMoveDefault = false;
        } else {
            self->SetPosition(MoveTowards(self->position(), targetMove, speedDefault * dt));
            if (cam) {
                ActionBase* a = TargetAction();
                glm::vec3 goal = a ? glm::vec3(a->startCam, 0.0f) : glm::vec3(0.0f);
                float whole = glm::length(targetMove - startPosActionDefault);
                float f = whole > 0.0f ? glm::clamp(glm::length(self->position() - startPosActionDefault) / whole, 0.0f, 1.0f)
                                       : 1.0f;
                cam->localPosition = glm::mix(startCamtarget, goal, f);
            }
        }
    } else if (listDone_) {
        // At the run target before the next list: wait there, never replay the last action.
        if (currentStateCharacter != StateCharacter::Idle) UpdateStateCharacter(StateCharacter::Idle);
        time().timeScale = 1.0f;
    } else if (ActionBase* a = TargetAction()) {
        if (a->timeLine == 0.0f) {
            StateCharacter s = a->GetStateStart();
            // The previous action's end animation (a jump's landing) took the body track over the
            // state that was mixed in before it: the new action puts its own state back.
            if (s == StateCharacter::Jump || s != currentStateCharacter || endAnimationOnBody_) SetStateCharacter(s);
            endAnimationOnBody_ = false;
            Face(a->isFlip);
        }
        UpdateTargetGun(a->GetCurrentTargetGunData());
        a->UpdateTime(dt);
        if (ActionBase* n = NextAction(); n && a->CanMixNextAction(n)) {
            StateCharacter s = n->GetStateStart();
            if (s == StateCharacter::Jump || s != currentStateCharacter) SetStateCharacter(s);
        }
        glm::vec2 p = a->GetPosition();
        self->SetPosition({p.x, p.y, 0.0f});
        if (engine::GameObject* c = center.Get()) {
            glm::vec3 e = c->transform()->localEulerAngles();
            c->transform()->SetLocalEulerAngles({e.x, e.y, a->GetRotation()});
        }
        if (cam)
            cam->localPosition = SmoothDamp3(cam->localPosition, glm::vec3(a->GetLocalPointTargetCam(), 0.0f),
                                             velocityCamTarget, smoothCamTarget, dt);
        CheckRunAnimEnd();
        if (a->timeLine >= 1.0f) {
            if (a->isReloadBullet) ReloadBullet();
            ActionBase* first = actions.front().Get();
            if (indexAction < int(actions.size()) - 1) {
                ++indexAction;
            } else if (first && first->isLoop) {
                indexAction = 0;
            } else {
                listDone_ = true;
                if (engine::GameObject* next = checkpointCache.Get()) SetTargetMove(next->transform()->position());
                animEnd = -1;
                if (RefCharacter* rig = refCharacter.Get()) rig->UpdateGunPosition();
                return;
            }
            if (ActionBase* next = TargetAction()) {
                next->timeLine = 0.0f;
                CheckTargetAction();
                animEnd = -1;
            }
        }
    } else {
        // An action of the list was destroyed: nothing left to follow.
        hasActions = false;
    }
    if (RefCharacter* rig = refCharacter.Get()) rig->UpdateGunPosition();
}

namespace {
/// Lay-and-pose rounds after the frame's pose, at most; they stop once the line passes within
/// kLateAimSettled units of the point. A secant round turns the arms by kLateAimStepMax degrees
/// at most.
constexpr int kLateAimRounds = 6;
constexpr float kLateAimSettled = 0.001f;
constexpr float kLateAimStepMax = 10.0f;
} // namespace

// Update laid the aim on the arms of the last frame's pose; the Animation phase then posed this
// frame's stride, which moves the shoulder and the arms and the muzzle's line with them (up to
// 0.12-0.27 units beside a point 7 units ahead and below: over a mine 0.25 high). Laid again on
// the posed arms and posed once more, the line the sight draws, the bot reads and the next shot
// takes runs through the aim point whatever the stride's phase.
void PlayerController::LateUpdate() {
    if (time().timeScale == 0.0f || isDie || !currentTargetGun_) return;
    ActionBase* a = TargetAction();
    engine::SkeletonAnimation* sk = skeleton.Get();
    RefCharacter* rig = refCharacter.Get();
    if (!a || !sk || !rig || currentTargetGunOwner_.Get() != a || a->IsNotTargetEnemy()) return;
    const TargetGun* g = a->GetCurrentTargetGunData();
    if (g != currentTargetGun_) return; // the window closed this frame: the next Update follows
    const glm::vec2 p = a->GetTargetPos(*g);
    auto layAt = [&](float turned) {
        angle = turned;
        UpdateHandle();
        sk->Pose();
        return LineOffset(p);
    };
    // Twice laid from the muzzle as it stands, then by the secant through the last two rounds:
    // the muzzle swings with the turn, which makes plain re-laying slow, even unstable, once the
    // point is near the muzzle. The best round is kept.
    float lastAngle = angle, lastMiss = 0.0f, best = angle, bestMiss = std::numeric_limits<float>::max();
    for (int round = 0; round < kLateAimRounds; ++round) {
        const float nowAngle = angle, nowMiss = LineOffset(p);
        float next = nowAngle;
        if (round < 2) {
            if (!AimThroughPoint(*a, *g)) return;
            next = angle;
        } else {
            if (nowMiss == lastMiss) break;
            const float step = -nowMiss * (nowAngle - lastAngle) / (nowMiss - lastMiss);
            next = nowAngle + std::clamp(step, -kLateAimStepMax, kLateAimStepMax);
        }
        lastAngle = nowAngle;
        lastMiss = nowMiss;
        const float miss = layAt(next);
        if (std::abs(miss) < std::abs(bestMiss)) {
            best = next;
            bestMiss = miss;
        }
        if (std::abs(miss) < kLateAimSettled) break;
    }
    if (angle != best) layAt(best);
    rig->UpdateGunPosition();
}

// --- states and animations -----------------------------------------------------------------

void PlayerController::UpdateStateCharacter(StateCharacter s) {
    if (s == StateCharacter::Jump || s != currentStateCharacter) SetStateCharacter(s);
}

void PlayerController::SetStateCharacter(StateCharacter s) {
    engine::SkeletonAnimation* sk = skeleton.Get();
    if (sk) sk->SetTimeScale(1.0f);
    currentStateCharacter = s;
    RefCharacter* rig = refCharacter.Get();
    if (!rig) return;
    switch (s) {
    case StateCharacter::Run: rig->Run(); break;
    case StateCharacter::Jump: {
        // A 2 s jump animation then spans the jump exactly.
        ActionBase* a = TargetAction();
        float total = a ? a->timeTotal : 2.0f;
        if (sk && total > 0.0f) sk->SetTimeScale(2.0f / total);
        rig->Jump();
        break;
    }
    case StateCharacter::Slide: rig->Slide(); break;
    case StateCharacter::Hangging1: rig->Hangging1(); break;
    case StateCharacter::Hangging2: rig->Hangging2(); break;
    case StateCharacter::HanggingLeg: rig->HanggingLeg(); break;
    default: rig->Idle(); break;
    }
}

bool PlayerController::CheckRunAnimEnd() {
    ActionBase* a = TargetAction();
    if (!a || !a->CanRunAnimEnd()) return false;
    if (animEnd != -1) return animEnd != 1;
    std::string_view name = a->GetRunAnimEnd();
    if (name.empty()) {
        animEnd = 1;
        return false;
    }
    animEnd = 0;
    uint32_t token = ++animEndToken_;
    engine::TrackEntry* entry = skeleton ? skeleton->SetAnimation(0, name, false) : nullptr;
    if (!entry) {
        animEnd = 1;
        return false;
    }
    endAnimationOnBody_ = true;
    engine::Ref<PlayerController> self(this);
    entry->onComplete = [self, token](engine::TrackEntry&) {
        if (PlayerController* p = self.Get(); p && p->animEndToken_ == token && p->animEnd == 0) p->animEnd = 1;
    };
    return true;
}

void PlayerController::Face(bool left) {
    if (engine::SkeletonAnimation* s = skeleton.Get()) s->Face(left);
}

// --- aiming ---------------------------------------------------------------------------------

namespace {
/// Signed angle in degrees (counter-clockwise positive, -180..180) from `from` to `to`.
float SignedAngle(glm::vec2 from, glm::vec2 to) {
    return glm::degrees(std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)));
}
} // namespace

bool PlayerController::IsSightShown() const {
    RefCharacter* rig = refCharacter.Get();
    engine::GameObject* laser = rig ? rig->laser.Get() : nullptr;
    return laser && laser->activeInHierarchy();
}

void PlayerController::SetSight(bool shown) {
    if (RefCharacter* rig = refCharacter.Get())
        if (engine::GameObject* laser = rig->laser.Get()) laser->SetActive(shown);
}

bool PlayerController::LeftArmAims() const {
    ActionBase* a = TargetAction();
    return a && a->CanControlHandLeft();
}

float PlayerController::AimWeightRight() const {
    RefCharacter* rig = refCharacter.Get();
    engine::SkeletonBone* ik = rig ? rig->ikRight.Get() : nullptr;
    return ik ? ik->overrideAlpha : 0.0f;
}

float PlayerController::AimWeightLeft() const {
    RefCharacter* rig = refCharacter.Get();
    engine::SkeletonBone* ik = rig ? rig->ikLeft.Get() : nullptr;
    return ik ? ik->overrideAlpha : 0.0f;
}

void PlayerController::UpdateTargetGun(const TargetGun* g) {
    ActionBase* a = TargetAction();
    if (g && a) {
        if (!a->IsNotTargetEnemy()) {
            AimThroughPoint(*a, *g);
            UpdateHandle();
        } else if (IsSightShown()) {
            UnTarget();
        }
    }
    engine::Ref<ActionBase> owner(a);
    if (g == currentTargetGun_ && owner == currentTargetGunOwner_) return;
    currentTargetGun_ = g;
    currentTargetGunOwner_ = g ? owner : engine::Ref<ActionBase>();
    if (g) Target();
    else UnTarget();
}

float PlayerController::LineOffset(glm::vec2 p) const {
    RefCharacter* rig = refCharacter.Get();
    engine::SkeletonBone* hand = rig ? rig->handleR.Get() : nullptr;
    engine::GameObject* muzzle = rig ? rig->laser.Get() : nullptr;
    if (!hand || !muzzle) return 0.0f;
    const glm::vec2 u = glm::normalize(glm::vec2(hand->transform()->right()));
    const glm::vec2 m = p - glm::vec2(muzzle->transform()->position());
    return u.x * m.y - u.y * m.x;
}

bool PlayerController::AimThroughPoint(const ActionBase& a, const TargetGun& g) {
    RefCharacter* rig = refCharacter.Get();
    engine::SkeletonBone* hand = rig ? rig->handleR.Get() : nullptr;
    if (!hand) return false;
    const glm::vec2 p = a.GetTargetPos(g);
    const glm::vec3 from = hand->transform()->position();
    engine::Transform* parent = hand->transform()->parent();
    const glm::vec3 axis = parent ? parent->right() : glm::vec3(1.0f, 0.0f, 0.0f);
    // The sight and the bullets leave the muzzle along the hand's axis, and the muzzle sits off
    // that axis (a gun's height above its grip, the arm's bend): the axis is laid along the way
    // from the muzzle, not from the grip, to the aim point. The muzzle moves a little with the
    // turn, which the rounds after the pose (LateUpdate) take up.
    engine::GameObject* muzzle = rig->laser.Get();
    const glm::vec3 o = muzzle ? muzzle->transform()->position() : from;
    glm::vec2 d{p.x - o.x, p.y - o.y};
    if (glm::dot(d, glm::vec2(p.x - from.x, p.y - from.y)) <= 0.0f) d = {p.x - from.x, p.y - from.y};
    angle = SignedAngle({axis.x, axis.y}, d);
    if (a.isFlip) angle = -angle;
    return true;
}

void PlayerController::Target() {
    if (isDie) return;
    if (RefCharacter* rig = refCharacter.Get()) rig->Target();
    StartAimRoutine(SPEED_TARGET, true);
}

void PlayerController::UnTarget() {
    SetSight(false);
    StartAimRoutine(-SPEED_TARGET, false);
}

void PlayerController::StartAimRoutine(float speed, bool showSightAtEnd) {
    if (!gameObject()->activeInHierarchy() || isDie) return; // a body neither aims nor lowers its arms
    if (aimRoutine_) StopRoutine(aimRoutine_);
    aimRoutine_ = StartRoutine(AimRoutine(speed, showSightAtEnd));
}

// The weight is not clamped: it stops at the first value at or past its bound, and
// UpdateHandle uses it clamped.
engine::Routine PlayerController::AimRoutine(float speed, bool showSightAtEnd) {
    for (;;) {
        RefCharacter* rig = refCharacter.Get();
        engine::SkeletonBone* ikR = rig ? rig->ikRight.Get() : nullptr;
        if (!ikR) break;
        const float w = ikR->overrideAlpha;
        if (!((speed > 0.0f && w < 1.0f) || (speed < 0.0f && w > 0.0f))) break;
        ikR->overrideAlpha = w + time().deltaTime * speed;
        if (LeftArmAims())
            if (engine::SkeletonBone* ikL = rig->ikLeft.Get()) ikL->overrideAlpha = ikR->overrideAlpha;
        UpdateHandle();
        co_await engine::EndOfFrame();
    }
    if (showSightAtEnd) SetSight(true);
}

void PlayerController::UpdateHandle() {
    RefCharacter* rig = refCharacter.Get();
    if (!rig) return;
    auto clamp01 = [](float w) { return std::clamp(w, 0.0f, 1.0f); };
    auto pose = [&](engine::SkeletonBone* handle, engine::SkeletonBone* ik, engine::SkeletonBone* aim) {
        if (!handle) return;
        const float w = ik ? clamp01(ik->overrideAlpha) : 0.0f;
        glm::vec3 e = handle->transform()->localEulerAngles();
        handle->transform()->SetLocalEulerAngles({e.x, e.y, angle * w});
        if (ik && aim) {
            ik->transform()->SetPosition(aim->transform()->position());
            ik->transform()->SetRotation(aim->transform()->rotation());
        }
    };
    pose(rig->handleR.Get(), rig->ikRight.Get(), rig->aimRight.Get());
    if (LeftArmAims()) {
        pose(rig->handleL.Get(), rig->ikLeft.Get(), rig->aimLeft.Get());
    } else {
        // The left arm follows the animation alone.
        if (engine::SkeletonBone* h = rig->handleL.Get()) h->transform()->localRotation = glm::quat(1, 0, 0, 0);
        if (engine::SkeletonBone* ik = rig->ikLeft.Get()) ik->overrideAlpha = 0.0f;
    }
}

// --- shooting ---------------------------------------------------------------------------------

void PlayerController::DownShoot() {
    if (isDie || isFinishMap || isRunNextMap || !isPlaying) return;
    CheckShoot();
}

void PlayerController::EnterShotting() {
    if (dataGuns.modeOfGuns != ModeOfGuns::Auto) return;
    // The counter keeps growing while the check fails, so the first shot comes on the first
    // held frame after the sight shows.
    timeAutoShoot += time().deltaTime;
    if (timeAutoShoot > 0.1f) CheckShoot();
}

void PlayerController::CheckShoot() {
    GameManager* gm = GameManager::Instance();
    if (!IsSightShown() || !gm || gm->GetNumberBulletRemain() <= 0 || isDie) return;
    Shootting();
}

void PlayerController::Shootting() {
    timeAutoShoot = 0.0f;
    engine::Engine& e = engine();
    if (!e.settings().HasKey(ProfileKeys::VIBRATION)) e.platform().vibration().Vibrate();
    RefCharacter* rig = refCharacter.Get();
    engine::GameObject* laser = rig ? rig->laser.Get() : nullptr;
    engine::SkeletonBone* hand = rig ? rig->handleR.Get() : nullptr;
    SmartPool* pool = SmartPool::Instance();
    if (laser && hand && pool && bullet_) {
        const glm::vec3 at = laser->transform()->position();
        const glm::quat r = hand->transform()->rotation();
        if (dataGuns.modeOfGuns == ModeOfGuns::Burst) {
            const glm::vec3 z{0.0f, 0.0f, 1.0f};
            pool->Spawn(bullet_, at, r * glm::angleAxis(glm::radians(2.0f), z));
            pool->Spawn(bullet_, at, r * glm::angleAxis(glm::radians(-2.0f), z));
        } else {
            pool->Spawn(bullet_, at, r);
        }
    }
    if (rig) {
        if (LeftArmAims()) rig->ShotRandom();
        else rig->ShotOnlyRight();
    }
    RxManager::ShotInGame.Publish(true);
}

void PlayerController::ReloadBullet() {
    if (isDie) return;
    RefCharacter* rig = refCharacter.Get();
    engine::TrackEntry* entry = rig ? rig->Reload() : nullptr;
    if (!entry) {
        // A skeleton without the reload animation still gets its magazine back.
        if (GameManager* gm = GameManager::Instance()) gm->ResetNumberBulletRemain();
        return;
    }
    // The magazine is full when the reload ends, whether it plays to its end or a shot (or
    // anything else on the shooting track) cuts it short: once per reload, and not on a body.
    // The callbacks hold the player and the reload's number only, small enough for
    // std::function to keep without allocating.
    const uint32_t reload = ++reloads_;
    auto refill = [self = engine::Ref<PlayerController>(this), reload](engine::TrackEntry&) {
        PlayerController* p = self.Get();
        if (!p || reload <= p->lastRefill_) return;
        p->lastRefill_ = reload;
        if (p->isDie) return;
        if (GameManager* gm = GameManager::Instance()) gm->ResetNumberBulletRemain();
    };
    entry->onComplete = refill;
    entry->onEnd = refill;
}

void PlayerController::ChangeGun(int gunId) {
    engine::Ref<PlayerController> self(this);
    onCompleteCurrentAnimation = [self, gunId] {
        PlayerController* p = self.Get();
        if (!p) return;
        if (RefCharacter* rig = p->refCharacter.Get()) {
            // The equipped gun picked up again comes in its skin; any other gun in skin 1.
            const GameManager* gm = GameManager::Instance();
            rig->LoadGun(gunId, gm ? gm->GetSkinOfPlayersGun(gunId) : 1);
            // The body keeps its motion: the same animation in the new gun's grip, not a restart.
            rig->ContinueBodyInHands();
        }
    };
}

void PlayerController::PrepareGun(int gunId) {
    RefCharacter* rig = refCharacter.Get();
    if (!rig) return;
    const GameManager* gm = GameManager::Instance();
    rig->PrepareGun(gunId, gm ? gm->GetSkinOfPlayersGun(gunId) : 1);
}

// --- death ----------------------------------------------------------------------------------

void PlayerController::OnHit(engine::GameObject* other, const std::function<void(engine::GameObject*)>& accept) {
    if (!other || isDie) return;
    if (!other->CompareTag("BulletEnemy") && !other->CompareTag("Bullet") && !other->CompareTag("NTN")) return;
    isDie = true;
    PlayerDie();
    if (RefCharacter* rig = refCharacter.Get()) rig->Die();
    // The hit box then shows its blood.
    if (accept) accept(gameObject());
}

void PlayerController::PlayerDie() {
    engine::Engine& e = engine();
    if (!e.settings().HasKey(ProfileKeys::VIBRATION)) e.platform().vibration().Vibrate();
    if (!audioDie.empty()) RxManager::playAudioE.Publish(audioDie);
    // The mission counter of deaths (gameplay/enemies/KillCounters.h keeps the kill rule).
    if (GameManager* gm = GameManager::Instance()) gm->AddMissionCounter(TypeOfMission::Die);
    // An arm raise still running would bring the sight and the raised arms back on the body.
    if (aimRoutine_) StopRoutine(aimRoutine_);
    aimRoutine_ = {};
    SetSight(false);
    actions.clear();
    hasActions = false;
    if (engine::SkeletonAnimation* s = skeleton.Get()) s->ClearTracks();
    gameObject()->SetLayer(kLayerDeadBody);
    if (RefCharacter* rig = refCharacter.Get())
        for (const engine::Ref<engine::Rigidbody2D>& body : rig->lsitRigid)
            if (engine::Rigidbody2D* b = body.Get()) b->gameObject()->SetLayer(kLayerDeadBody);
    StartRoutine(DeathSlowMotion());
    StartRoutine(FailAfterDelay());
}

engine::Routine PlayerController::DeathSlowMotion() {
    float t = 0.0f;
    float end = curveTimeScaleDie.endTime();
    while (t < end) {
        co_await engine::EndOfFrame();
        t += time().deltaTime;
        time().timeScale = curveTimeScaleDie.Evaluate(t);
    }
}

engine::Routine PlayerController::FailAfterDelay() {
    co_await engine::WaitForSeconds(1.0);
    if (GameManager* gm = GameManager::Instance()) gm->FailMap();
}

} // namespace slowshot
