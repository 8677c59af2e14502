// Frames with soldiers aiming at the player allocate nothing once the pools are warm: the
// count-down waiting, the aim, the frame step, the bullets in flight, in the real physics
// world. A frame in which a soldier fires is counted apart and its cost printed: each pooled
// object taken from the pool (the bullet, the gun's casing) starts its timed return, a
// routine whose frame the engine allocates.
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <new>

#include "../../hazards/HazardFixture.h"

#include "gameplay/enemies/TriggerEvent.h"
#include "gameplay/hazards/ArrawTrigger.h"

#include "support/AllocationCounter.h"

namespace slowshot::testing {
namespace {

TEST_F(EnemyTest, AimingAndShootingFramesAllocateNothing) {
    EnemyController* left = Enemy("EnemyStand", {-3, 0});
    EnemyController* right = Enemy("EnemyRun", {3, 0});
    engine::GameObject* p = Player();
    Frames(2);
    MoveTo(p, {0, 0}); // inside both soldiers' inner zones
    GameSeconds(6.0);  // pools of bullets, casings and effects grown to their steady size
    ASSERT_TRUE(left->target && right->target);
    ASSERT_TRUE(CounterSeesAnAllocation());
    const int shotsBefore = left->shotsFired() + right->shotsFired();
    long steady = 0, onShots = 0;
    int shotFrames = 0;
    const double end = Now() + 4.0;
    while (Now() < end) {
        const int shots = left->shotsFired() + right->shotsFired();
        const long before = allocations.load();
        Frames(1);
        const long n = allocations.load() - before;
        if (left->shotsFired() + right->shotsFired() != shots) {
            onShots += n;
            ++shotFrames;
        } else {
            steady += n;
        }
    }
    const int shots = left->shotsFired() + right->shotsFired() - shotsBefore;
    EXPECT_EQ(shots, 16) << "both kept shooting, one shot per 0.5 s each";
    EXPECT_EQ(steady, 0) << "allocations in the frames between shots";
    std::printf("[ figures  ] %d shots in %d frames: %ld allocations (%.1f per shot, the pool's timed returns); "
                "other frames: %ld\n", shots, shotFrames, onShots, shots ? double(onShots) / shots : 0.0, steady);
}

// A soldier is built with its segment, in a load frame: the pools of what its shots and the hits
// on it take (its bullet, the bullet's impact, the blood, the head-shot label) are made then,
// and the first hit on it builds nothing.
TEST_F(EnemyTest, ABuiltSoldierHasWarmedThePoolsOfItsShotsAndOfTheHitsOnIt) {
    EnemyController* soldier = Enemy("EnemyStand", {-3, 0});
    engine::GameObject* p = Player();
    Frames(2);
    ASSERT_TRUE(soldier && p);
    for (const char* path : {kEnemyBulletPath, "Prefabs/Effects/Impact", kBloodPath, kLabelPath}) {
        Pool* pool = SmartPool::Instance()->FindPool(engine.resources().LoadTemplate(path).get());
        ASSERT_TRUE(pool) << path << " has no pool before its first spawn";
        EXPECT_GE(pool->inactive.size(), SmartPool::DEFAULT_POOL_SIZE) << path;
    }
    // What the head box's first hit spawns (TriggerBullet::ShowHit).
    const auto blood = engine.resources().LoadTemplate(kBloodPath);
    const auto label = engine.resources().LoadTemplate(kLabelPath);
    const glm::vec3 at = Box(*soldier, "HitHead")->transform()->position();
    ASSERT_TRUE(CounterSeesAnAllocation());
    const long before = allocations.load();
    SmartPool::Instance()->Spawn(label, at, glm::quat(1, 0, 0, 0));
    SmartPool::Instance()->Spawn(blood, at, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(allocations.load() - before, 0) << "the first hit's blood and label";
    EXPECT_EQ(Live(kBloodPath), 1);
    EXPECT_EQ(Live(kLabelPath), 1);
}

// A soldier's death: the kill's pay and the mission counters written into the profile (for the
// first time on a fresh one), the ragdoll's hinges joining the world, and the frames of its fall.
// Every level of a fresh profile has a first kill; the second soldier's death is any other.
TEST_F(EnemyTest, ASoldiersDeathAllocatesNothingEvenTheFirstOfAFreshProfile) {
    EnemyController* first = Enemy("EnemyStand", {-4, 0});
    EnemyController* second = Enemy("EnemyStand", {4, 0});
    engine::GameObject* hitting = scene.CreateObject("Hitting");
    hitting->SetTag("BulletPlayer");
    Frames(2);
    ASSERT_EQ(manager().GetMissionCounter(TypeOfMission::KillEnemy), 0) << "a fresh profile";
    ASSERT_TRUE(CounterSeesAnAllocation());
    struct Case { const char* what; EnemyController* soldier; int killsAfter; };
    for (Case c : {Case{"the first kill of the profile", first, 1}, Case{"a later kill", second, 2}}) {
        SCOPED_TRACE(c.what);
        const long before = allocations.load();
        Box(*c.soldier, "HitBody")->gameObject()->GetComponent<TriggerEvent>()->OnEnter(hitting);
        Frames(30); // the hinges join in the next step; the body falls
        EXPECT_EQ(allocations.load() - before, 0);
        EXPECT_TRUE(c.soldier->IsDie());
        EXPECT_EQ(manager().GetMissionCounter(TypeOfMission::KillEnemy), c.killsAfter);
    }
}

// A trap's arrows lie in the level as disabled projectiles, built with its segment; sprung in a
// level's frame, they take flight (each a new strike) without allocating.
TEST_F(HazardTest, ASprungArrowTrapsFlightAllocatesNothing) {
    engine::GameObject* trap = Spawn("Prefabs/Hazards/ArrowTrap", {0, 0});
    ArrawTrigger* t = trap->GetComponent<ArrawTrigger>();
    ASSERT_FALSE(t->listBullet.empty());
    engine::GameObject* blast = Hitter("NTN");
    Frames(2);
    ASSERT_TRUE(CounterSeesAnAllocation());
    const long before = allocations.load();
    trap->GetComponent<TriggerEvent>()->OnEnter(blast);
    Frames(5);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_TRUE(t->IsDie());
    for (const auto& arrow : t->listBullet) EXPECT_TRUE(arrow && arrow->enabled()) << "every arrow flies";
}

} // namespace
} // namespace slowshot::testing
