#include "gameplay/enemies/BossController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/SmartPool.h"
#include "gameplay/enemies/Damage.h"
#include "gameplay/enemies/TriggerBullet.h"
#include "gameplay/enemies/TriggerEvent.h"
#include "gameplay/player/RefCharacter.h"
#include "ui/panels/BossHealthBar.h"
#include "ui/panels/GamePlayPanel.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

namespace {

/// The player's aim centre: its child "Center", else the player itself (as for soldiers).
engine::Transform* AimCentreOf(engine::GameObject* player) {
    engine::Transform* t = player->transform();
    for (engine::Transform* c : t->children())
        if (c->gameObject()->name() == "Center") return c;
    return t;
}

bool IsLivePlayer(const engine::GameObject* other) { return other && other->layer() == BossController::kLayerPlayer; }

BossHealthBar* HealthBar() {
    UIManager* ui = UIManager::Instance();
    engine::GameObject* panel = ui ? ui->gamePlayPanel.Get() : nullptr;
    GamePlayPanel* p = panel ? panel->GetComponent<GamePlayPanel>() : nullptr;
    return p ? p->bossHealthBar.Get() : nullptr;
}

} // namespace

void BossController::Reflect(engine::TypeBuilder<BossController>& t) {
    t.Field("maxHealth", &BossController::maxHealth)
        .Field("gunId", &BossController::gunId)
        .Field("currentStateCharacter", &BossController::currentStateCharacter)
        .Field("startTimeShot", &BossController::startTimeShot)
        .Field("deltaTimeShot", &BossController::deltaTimeShot)
        .Field("bullet", &BossController::bullet)
        .Field("triggerPlayer", &BossController::triggerPlayer)
        .Field("triggerShootPlayer", &BossController::triggerShootPlayer)
        .Field("refCharacter", &BossController::refCharacter);
}

void BossController::Awake() {
    health = maxHealth;
    if (!bullet.empty()) bulletTemplate_ = bullet.Get(engine().resources());
    RefCharacter* rig = refCharacter.Get();
    if (!rig) {
        engine::Log::Error("BossController on \"" + gameObject()->name() + "\" has no refCharacter; it cannot aim or die");
        return;
    }
    rig->LoadGun(gunId);
    rig->SetLayer(transform()->GetSiblingIndex() * 10 + 100);
}

void BossController::OnEnable() {
    target.Reset();
    aiming_ = false;
    engine::Ref<BossController> self(this);
    if (TriggerEvent* outer = triggerPlayer.Get()) {
        outer->triggerEnter = [self](engine::GameObject* other) {
            BossController* b = self.Get();
            if (!b || !IsLivePlayer(other)) return;
            b->deltaShootCenter = deltaShoot;
            b->Target(AimCentreOf(other));
        };
        outer->triggerExit = [self](engine::GameObject* other) {
            BossController* b = self.Get();
            if (b && IsLivePlayer(other)) b->UnTarget();
        };
    }
    if (TriggerEvent* inner = triggerShootPlayer.Get()) {
        inner->triggerEnter = [self](engine::GameObject* other) {
            BossController* b = self.Get();
            if (!b || !IsLivePlayer(other)) return;
            b->deltaShootCenter = 0.0f;
            b->Target(AimCentreOf(other));
        };
    }
    if (RefCharacter* rig = refCharacter.Get())
        for (const auto& ref : rig->listTriggerBullet)
            if (TriggerBullet* box = ref.Get())
                box->triggerEnter = [self](engine::GameObject* hitting, const TriggerBullet::Accept&) {
                    BossController* b = self.Get();
                    if (!b || !hitting || b->isDie) return;
                    if (hitting->CompareTag("BulletPlayer") || hitting->CompareTag("Bullet") || hitting->CompareTag("NTN"))
                        b->GetHurt(hitting); // no acceptance: no blood, no label on a boss
                };
}

void BossController::Start() { PlayPose(); }

void BossController::PlayPose() {
    RefCharacter* rig = refCharacter.Get();
    if (!rig) return;
    switch (currentStateCharacter) {
    case StateCharacter::Run: rig->Run(); break;
    case StateCharacter::Jump: rig->Jump(); break;
    case StateCharacter::Slide: rig->Slide(); break;
    case StateCharacter::Hangging1: rig->Hangging1(); break;
    case StateCharacter::Hangging2: rig->Hangging2(); break;
    default: rig->Idle(); break;
    }
}

void BossController::ShowHealth() {
    if (BossHealthBar* bar = HealthBar()) bar->SetProgress(static_cast<float>(health) / static_cast<float>(std::max(maxHealth, 1)));
}

// --- aiming --------------------------------------------------------------------------------

void BossController::Target(engine::Transform* aim) {
    ShowHealth(); // first, always: entering either zone shows the bar, even of a dead boss
    if (isDie || target) return;
    TargetShootPlayer(aim);
}

void BossController::TargetShootPlayer(engine::Transform* aim) {
    if (isDie || !aim) return;
    target = aim;
    aiming_ = true;
    EnemyWillShot();
    if (RefCharacter* rig = refCharacter.Get())
        if (engine::SkeletonAnimation* sa = rig->skeletonAnimation.Get()) sa->SetAnimation(kTrackAimTarget, "aim_target", false);
    RestartAim(kAimSpeed);
}

void BossController::UnTarget() {
    target.Reset();
    aiming_ = false;
    RestartAim(-kAimSpeed);
}

void BossController::RestartAim(float speed) {
    if (aimRoutine_) StopRoutine(aimRoutine_);
    if (!gameObject()->activeInHierarchy()) return;
    aimRoutine_ = StartRoutine(AimTarget(speed));
}

engine::Routine BossController::AimTarget(float speed) {
    for (;;) {
        RefCharacter* rig = refCharacter.Get();
        if (!rig || !rig->StepAimWeight(speed, time().deltaTime)) break;
        UpdateHandle();
        co_await engine::EndOfFrame();
    }
}

void BossController::UpdateHandle() {
    if (RefCharacter* rig = refCharacter.Get()) rig->AimArms(angle);
}

void BossController::Update() {
    RefCharacter* rig = refCharacter.Get();
    if (!rig) return;
    if (aiming_ && !target) UnTarget();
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

void BossController::EnemyWillShot() {
    if (!gameObject()->activeInHierarchy()) return;
    if (countDown_) StopRoutine(countDown_); // one rhythm per boss
    countDown_ = StartRoutine(ShotCountDown());
}

engine::Routine BossController::ShotCountDown() {
    co_await engine::WaitForSeconds(startTimeShot);
    while (target && !isDie) {
        Shootting();
        const float lo = std::min(deltaTimeShot.x, deltaTimeShot.y);
        const float hi = std::max(deltaTimeShot.x, deltaTimeShot.y);
        co_await engine::WaitForSeconds(engine().random().Range(lo, hi));
    }
}

void BossController::Shootting() {
    if (isHurt) return;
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

void BossController::GetHurt(engine::GameObject* objectDamage) {
    RefCharacter* rig = refCharacter.Get();
    if (rig)
        if (engine::SkeletonAnimation* sa = rig->skeletonAnimation.Get()) {
            sa->SetAnimation(RefCharacter::kTrackBody, rig->is2Hand ? "get_hurt2Hand" : "get_hurt", false);
            sa->AddAnimation(RefCharacter::kTrackBody, rig->is2Hand ? "idle2Hand" : "idle", true, 0.0f);
        }
    const Damage* damage = objectDamage->GetComponent<Damage>();
    if (!damage) return;
    if (hurtRoutine_) StopRoutine(hurtRoutine_);
    hurtRoutine_ = StartRoutine(Hurt());
    health -= damage->damage;
    if (health <= 0) EnemyDie();
    ShowHealth();
}

engine::Routine BossController::Hurt() {
    isHurt = true;
    co_await engine::WaitForSeconds(kStaggerSeconds);
    isHurt = false;
    deltaShootCenter = deltaShoot;
}

void BossController::EnemyDie() {
    if (isDie) return;
    GameManager* gm = GameManager::Instance();
    if (gm) gm->AddMoneyKillEnemyInCheckpoint();
    isDie = true;
    UnTarget();
    if (RefCharacter* rig = refCharacter.Get()) rig->Die();
    if (callbackDie) {
        auto callback = callbackDie;
        callback();
    }
    if (gm) {
        gm->AddMoneyCacheInMap();
        gm->AddMissionCounter(TypeOfMission::KillBoss);
        if (gm->GetTypeOfCurrentGun() == TypeOfGuns::Pistols) gm->AddMissionCounter(TypeOfMission::KillBossWithPistol);
    }
    StartRoutine(Victory());
}

engine::Routine BossController::Victory() {
    co_await engine::WaitForSeconds(kVictoryWait);
    if (winMap) winMap();
    else if (GameManager* game = scene().FindObjectOfType<GameManager>()) game->PlayerWinningMap();
    else engine::Log::Warning("the boss died but no level is listening");
}

} // namespace slowshot
