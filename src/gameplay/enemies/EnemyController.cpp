#include "gameplay/enemies/EnemyController.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/SmartPool.h"
#include "gameplay/enemies/KillCounters.h"
#include "gameplay/enemies/TriggerBullet.h"
#include "gameplay/enemies/TriggerEvent.h"
#include "gameplay/player/RefCharacter.h"

namespace slowshot {

namespace {

/// What the soldier aims at, given the live player that entered a zone: the player's aim
/// centre, its child "Center" (the body pivot the player tilts), else the player itself.
/// This is the only place that knows the player's layout.
engine::Transform* AimCentreOf(engine::GameObject* player) {
    engine::Transform* t = player->transform();
    for (engine::Transform* c : t->children())
        if (c->gameObject()->name() == "Center") return c;
    return t;
}

bool IsLivePlayer(const engine::GameObject* other) {
    return other && other->layer() == EnemyController::kLayerPlayer;
}

} // namespace

void EnemyController::Reflect(engine::TypeBuilder<EnemyController>& t) {
    t.Field("skinId", &EnemyController::skinId)
        .Field("gunId", &EnemyController::gunId)
        .Field("currentStateCharacter", &EnemyController::currentStateCharacter)
        .Field("startTimeShot", &EnemyController::startTimeShot)
        .Field("deltaTimeShot", &EnemyController::deltaTimeShot)
        .Field("deltaShootPlayer", &EnemyController::deltaShootPlayer)
        .Field("bullet", &EnemyController::bullet)
        .Field("triggerPlayer", &EnemyController::triggerPlayer)
        .Field("triggerShootPlayer", &EnemyController::triggerShootPlayer)
        .Field("refCharacter", &EnemyController::refCharacter);
}

// --- lifecycle ---------------------------------------------------------------------------

void EnemyController::Awake() {
    if (!bullet.empty()) bulletTemplate_ = bullet.Get(engine().resources()); // a bad path is logged there
    RefCharacter* rig = refCharacter.Get();
    if (!rig) {
        engine::Log::Error("EnemyController on \"" + gameObject()->name() + "\" has no refCharacter; it cannot aim or die");
        return;
    }
    rig->LoadGun(gunId);
    rig->SetLayer(transform()->GetSiblingIndex() * 10 + 100);
    SetSkinInit();
}

void EnemyController::OnEnable() {
    target.Reset();
    aiming_ = false;
    engine::Ref<EnemyController> self(this);
    if (TriggerEvent* outer = triggerPlayer.Get()) {
        outer->triggerEnter = [self](engine::GameObject* other) {
            if (EnemyController* e = self.Get()) e->OnOuterEnter(other);
        };
        outer->triggerExit = [self](engine::GameObject* other) {
            if (EnemyController* e = self.Get()) e->OnOuterExit(other);
        };
    }
    if (TriggerEvent* inner = triggerShootPlayer.Get()) {
        inner->triggerEnter = [self](engine::GameObject* other) {
            if (EnemyController* e = self.Get()) e->OnInnerEnter(other);
        };
    }
    if (RefCharacter* rig = refCharacter.Get()) {
        for (const auto& ref : rig->listTriggerBullet) {
            TriggerBullet* box = ref.Get();
            if (!box) continue;
            engine::Ref<TriggerBullet> boxRef(box);
            box->triggerEnter = [self, boxRef](engine::GameObject* hitting, const TriggerBullet::Accept& accept) {
                EnemyController* e = self.Get();
                TriggerBullet* b = boxRef.Get();
                if (e && b) e->OnHit(*b, hitting, accept);
            };
        }
    }
}

void EnemyController::Start() { PlayPose(); }

void EnemyController::PlayPose() {
    RefCharacter* rig = refCharacter.Get();
    if (!rig) return;
    switch (currentStateCharacter) {
    case StateCharacter::Run: rig->Run(); break;
    case StateCharacter::Jump: rig->Jump(); break;
    case StateCharacter::Slide: rig->Slide(); break;
    case StateCharacter::Hangging1: rig->Hangging1(); break;
    case StateCharacter::Hangging2: rig->Hangging2(); break;
    default: rig->Idle(); break; // Idle, Reload, HanggingLeg
    }
}

void EnemyController::SetSkinInit() {
    RefCharacter* rig = refCharacter.Get();
    engine::SkeletonAnimation* sa = rig ? rig->skeletonAnimation.Get() : nullptr;
    if (!sa) return;
    sa->initialSkin = "e_" + std::to_string(skinId);
    if (sa->valid()) sa->SetSkin(sa->initialSkin); // the skeleton woke first: apply it now
}

// --- zones ---------------------------------------------------------------------------------

void EnemyController::OnOuterEnter(engine::GameObject* other) {
    if (!IsLivePlayer(other)) return;
    deltaShootCenter = deltaShootPlayer;
    Target(AimCentreOf(other));
}

void EnemyController::OnOuterExit(engine::GameObject* other) {
    if (!IsLivePlayer(other)) return;
    UnTarget();
}

// The offset changes before Target, which ignores a second call: stepping into the inner
// zone while aiming from the outer one moves the aim to the centre and keeps the rhythm.
void EnemyController::OnInnerEnter(engine::GameObject* other) {
    if (!IsLivePlayer(other)) return;
    deltaShootCenter = 0.0f;
    Target(AimCentreOf(other));
}

// --- aiming --------------------------------------------------------------------------------

void EnemyController::Target(engine::Transform* aim) {
    if (isDie || HasTarget()) return;
    TargetShootPlayer(aim);
}

void EnemyController::TargetShootPlayer(engine::Transform* aim) {
    if (isDie || !aim) return;
    target = aim;
    aiming_ = true;
    StartCountDown();
    if (RefCharacter* rig = refCharacter.Get())
        if (engine::SkeletonAnimation* sa = rig->skeletonAnimation.Get()) sa->SetAnimation(kTrackAimTarget, "aim_target", false);
    RestartAim(kAimSpeed);
}

void EnemyController::UnTarget() {
    target.Reset();
    aiming_ = false;
    RestartAim(-kAimSpeed);
}

void EnemyController::RestartAim(float speed) {
    if (!gameObject()->activeInHierarchy()) return;
    if (aimRoutine_) StopRoutine(aimRoutine_);
    aimRoutine_ = StartRoutine(AimTarget(speed, [] {}));
}

float EnemyController::AimWeight() const {
    RefCharacter* rig = refCharacter.Get();
    return rig ? rig->AimWeight() : 0.0f;
}

// Not clamped: the weight stops at the first value at or past its bound (UpdateHandle
// clamps where it is used).
engine::Routine EnemyController::AimTarget(float speed, std::function<void()> finish) {
    for (;;) {
        RefCharacter* rig = refCharacter.Get();
        if (!rig || !rig->StepAimWeight(speed, time().deltaTime)) break;
        UpdateHandle();
        co_await engine::EndOfFrame();
    }
    if (finish) finish();
}

void EnemyController::UpdateHandle() {
    if (RefCharacter* rig = refCharacter.Get()) rig->AimArms(angle);
}

void EnemyController::Update() {
    RefCharacter* rig = refCharacter.Get();
    if (!rig) return;
    if (aiming_ && !HasTarget()) UnTarget(); // the player object is gone: lower the arms
    if (engine::Transform* aim = target.Get()) {
        const glm::vec3 at = aim->position();
        targetX = at.x;
        if (auto a = rig->AimAt(at, deltaShootCenter)) {
            target3 = a->point;
            angle = a->angle;
        }
    }
    rig->UpdateGunPosition();
}

// --- shooting ------------------------------------------------------------------------------

void EnemyController::EnemyWillShot() { StartCountDown(); }

void EnemyController::StartCountDown() {
    if (!gameObject()->activeInHierarchy()) return;
    if (countDown_) StopRoutine(countDown_); // one count-down per soldier: never a second rhythm
    countDown_ = StartRoutine(ShotCountDown());
}

engine::Routine EnemyController::ShotCountDown() {
    co_await engine::WaitForSeconds(startTimeShot);
    while (HasTarget() && !isDie) {
        Shootting();
        co_await engine::WaitForSeconds(deltaTimeShot);
    }
}

void EnemyController::Shootting() {
    RefCharacter* rig = refCharacter.Get();
    if (!rig) return;
    engine::GameObject* muzzle = rig->laser.Get();
    engine::SkeletonBone* hand = rig->handleR.Get();
    SmartPool* pool = SmartPool::Instance();
    if (bulletTemplate_ && muzzle && hand && pool) {
        pool->Spawn(bulletTemplate_, muzzle->transform()->position(), hand->transform()->rotation());
        ++shotsFired_;
    }
    rig->ShotRandom();
}

// --- hits and death ----------------------------------------------------------------------

void EnemyController::OnHit(const TriggerBullet& box, engine::GameObject* hitting,
                            const std::function<void(engine::Transform*)>& accept) {
    if (!hitting || isDie) return;
    const bool projectile = hitting->CompareTag("BulletPlayer") || hitting->CompareTag("Bullet");
    if (!projectile && !hitting->CompareTag("NTN") && !hitting->CompareTag("Break")) return;
    Die(projectile && box.isHeadBox);
    if (accept) accept(transform());
}

void EnemyController::EnemyDie() { Die(false); }

void EnemyController::Die(bool headshot) {
    if (isDie) return;
    GameManager* manager = GameManager::Instance();
    if (manager) manager->AddMoneyKillEnemyInCheckpoint();
    KillCounters::CountEnemyKill(manager, headshot);
    isDie = true;
    UnTarget();
    if (RefCharacter* rig = refCharacter.Get()) rig->Die();
    if (callbackDie) {
        auto callback = callbackDie; // the callback may replace or clear the field
        callback();
    }
}

void EnemyController::DieByNTN(const std::function<void()>& callback) {
    EnemyDie();
    if (callback) callback();
}

void EnemyController::DieByExplosionBalloon() { EnemyDie(); }

} // namespace slowshot
