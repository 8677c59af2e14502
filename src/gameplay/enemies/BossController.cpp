/*
 * Gives a shooter hit points, a stagger and a death that wins the level. OnHit filters strikes by
 * tag and passes them to GetHurt, which restarts the Hurt routine, lowers health and calls
 * EnemyDie at zero or below. EnemyDie runs once, pays the rewards and starts Victory, which waits
 * before reporting the win. isHurt blocks shots, while isDie shuts out further hits.
 */
#include "gameplay/enemies/BossController.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "gameplay/enemies/Damage.h"

namespace slowshot {

void BossController::Reflect(engine::TypeBuilder<BossController>& t) {
    t.Base<EnemyShooter>()
        .Field("maxHealth", &BossController::maxHealth)
        .Field("deltaTimeShot", &BossController::deltaTimeShot);
}

void BossController::Awake() {
    health = maxHealth;
    EnemyShooter::Awake();
}

void BossController::ShowHealth() {
    // The HUD's bar, through the panels the level flow registered.
    GameManager* gm = GameManager::Instance();
    // The divisor is at least 1, so a maxHealth of 0 cannot divide by zero.
    if (MapPanels* panels = gm ? gm->MapPanelsOrNull() : nullptr)
        panels->ShowBossHealth(static_cast<float>(health) / static_cast<float>(std::max(maxHealth, 1)));
}

void BossController::Target(engine::Transform* aim) {
    ShowHealth(); // first, always: entering either zone shows the bar, even of a dead boss
    EnemyShooter::Target(aim);
}

float BossController::NextShotInterval() {
    // Sorting the two ends lets deltaTimeShot be authored in either order.
    const float lo = std::min(deltaTimeShot.x, deltaTimeShot.y);
    const float hi = std::max(deltaTimeShot.x, deltaTimeShot.y);
    return engine().random().Range(lo, hi);
}

// --- hits and death ----------------------------------------------------------------------

void BossController::OnHit(const TriggerBullet&, engine::GameObject* hitting, const TriggerBullet::Accept&) {
    if (!hitting || isDie) return;
    if (hitting->CompareTag("BulletPlayer") || hitting->CompareTag("Bullet") || hitting->CompareTag("NTN"))
        GetHurt(hitting); // no acceptance: no blood, no label on a boss
}

void BossController::GetHurt(engine::GameObject* objectDamage) {
    RefCharacter* rig = refCharacter.Get();
    if (rig)
        if (engine::SkeletonAnimation* sa = rig->skeletonAnimation.Get()) {
            sa->SetAnimation(RefCharacter::kTrackBody, rig->is2Hand ? "get_hurt2Hand" : "get_hurt", false);
            sa->AddAnimation(RefCharacter::kTrackBody, rig->is2Hand ? "idle2Hand" : "idle", true, 0.0f);
        }
    const Damage* damage = objectDamage->GetComponent<Damage>();
    if (!damage) return;
    // Stopping the earlier stagger keeps it from clearing isHurt too soon: after hits at 0 s and
    // 1.5 s, the boss stays hurt until 3.5 s.
    if (hurtRoutine_) StopRoutine(hurtRoutine_);
    hurtRoutine_ = StartRoutine(Hurt());
    health -= damage->damage;
    // The conditional picks which counter to increment, so one strike counts once.
    ++(objectDamage->CompareTag("NTN") ? hitsByBlasts : hitsByShots);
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
    // Set before the callback and the rewards below, so a nested call to EnemyDie returns at once.
    isDie = true;
    UnTarget();
    if (RefCharacter* rig = refCharacter.Get()) rig->Die();
    if (callbackDie) {
        // Calling a copy keeps the function alive even if the callback replaces or clears
        // callbackDie.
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
    // Looked up after the wait, so a winMap set in the meantime still takes precedence over the
    // scene's GameManager.
    if (winMap) winMap();
    else if (GameManager* game = scene().FindObjectOfType<GameManager>()) game->PlayerWinningMap();
    else engine::Log::Warning("the boss died but no level is listening");
}

} // namespace slowshot
