#pragma once
// The one rule for what a kill adds to the daily-mission counters of the profile.
//
// Every enemy soldier death counts, whatever killed him (the player's bullet, a blast the
// player set off, a prop the player dropped, the balloon the player burst): the player
// caused all of them.
//   - KillEnemy: +1.
//   - By the category of the gun equipped at the moment of the kill: Pistols ->
//     KillEnemyWithPistol, SubmachineGuns -> KillEnemyWithSubmachineGun, AutomaticGuns ->
//     KillEnemyWithAutomaticGun, PremiumGuns -> KillEnemyWithSuperGun: +1.
//   - KillEnemyWithBaseGun: +1 as well when the equipped gun is the starting gun (gun 1,
//     which every fresh profile owns and holds).
//   - Headshot: +1 when the killing hit came through a head box by a projectile (the hit
//     that shows the headshot label); blasts and crushing objects never count as headshots.
// The boss counts KillBoss with its own rule; the player's death counts Die.
#include "core/GameData.h"

namespace slowshot {

class GameManager;

struct KillCounters {
    /// The gun every fresh profile starts with.
    static constexpr int kStartingGun = 1;

    /// The per-category counter of a gun category.
    static TypeOfMission CategoryCounter(TypeOfGuns category);
    /// Raises the counters of one enemy soldier kill (nothing without a game manager).
    static void CountEnemyKill(GameManager* manager, bool headshot);
};

} // namespace slowshot
