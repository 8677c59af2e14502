/*
 * Turns one soldier kill into mission counter increases: one for the kill, one for the gun
 * category, and one more each for the starting gun and a headshot.
 */
#include "gameplay/enemies/KillCounters.h"

#include "core/GameManager.h"

namespace slowshot {

TypeOfMission KillCounters::CategoryCounter(TypeOfGuns category) {
    switch (category) {
    case TypeOfGuns::Pistols: return TypeOfMission::KillEnemyWithPistol;
    case TypeOfGuns::SubmachineGuns: return TypeOfMission::KillEnemyWithSubmachineGun;
    case TypeOfGuns::AutomaticGuns: return TypeOfMission::KillEnemyWithAutomaticGun;
    case TypeOfGuns::PremiumGuns: return TypeOfMission::KillEnemyWithSuperGun;
    }
    // Reached only by a value outside the four cases, which counts as a pistol.
    return TypeOfMission::KillEnemyWithPistol;
}

void KillCounters::CountEnemyKill(GameManager* manager, bool headshot) {
    if (!manager) return;
    manager->AddMissionCounter(TypeOfMission::KillEnemy);
    manager->AddMissionCounter(CategoryCounter(manager->GetTypeOfCurrentGun()));
    // Adds to the category counter rather than replacing it.
    if (manager->GetIDCurrentGun() == kStartingGun) manager->AddMissionCounter(TypeOfMission::KillEnemyWithBaseGun);
    if (headshot) manager->AddMissionCounter(TypeOfMission::Headshot);
}

} // namespace slowshot
