/*
 * Gives the shooter its skin and carries out its death. Hit boxes, the balloon and DieByNTN all
 * end in Die, which pays and counts the kill, drops the target, makes the rig die and then runs
 * callbackDie. The isDie flag guards that path, so later calls pay nothing.
 */
#include "gameplay/enemies/EnemyController.h"

#include <string>

#include "core/GameManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "gameplay/enemies/KillCounters.h"

namespace slowshot {

void EnemyController::Reflect(engine::TypeBuilder<EnemyController>& t) {
    t.Base<EnemyShooter>()
        .Field("skinId", &EnemyController::skinId)
        .Field("deltaTimeShot", &EnemyController::deltaTimeShot)
        .Field("deltaShootPlayer", &EnemyController::deltaShootPlayer);
}

void EnemyController::Awake() {
    EnemyShooter::Awake();
    SetSkinInit();
}

// Stored in initialSkin even when the skeleton is not valid yet; skinId 3 gives "e_3".
void EnemyController::SetSkinInit() {
    RefCharacter* rig = refCharacter.Get();
    engine::SkeletonAnimation* sa = rig ? rig->skeletonAnimation.Get() : nullptr;
    if (!sa) return;
    sa->initialSkin = "e_" + std::to_string(skinId);
    if (sa->valid()) sa->SetSkin(sa->initialSkin); // the skeleton woke first: apply it now
}

// --- hits and death ----------------------------------------------------------------------

void EnemyController::OnHit(const TriggerBullet& box, engine::GameObject* hitting, const TriggerBullet::Accept& accept) {
    if (!hitting || isDie) return;
    const bool projectile = hitting->CompareTag("BulletPlayer") || hitting->CompareTag("Bullet");
    if (!projectile && !hitting->CompareTag("NTN") && !hitting->CompareTag("Break")) return;
    // The head box matters only for projectiles: a "Break" object touching it kills without a
    // headshot.
    Die(projectile && box.isHeadBox);
    // Reached only for a hit that killed; an ignored tag or a dead soldier returns earlier.
    if (accept) accept(transform());
}

void EnemyController::EnemyDie() { Die(false); }

void EnemyController::Die(bool headshot) {
    if (isDie) return;
    GameManager* manager = GameManager::Instance();
    if (manager) manager->AddMoneyKillEnemyInCheckpoint();
    KillCounters::CountEnemyKill(manager, headshot);
    // Set before the callback, so a callback that calls EnemyDie returns at the guard.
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
