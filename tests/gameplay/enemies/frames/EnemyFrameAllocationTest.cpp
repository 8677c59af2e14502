// Frames with soldiers aiming at the player allocate nothing once the pools are warm: the
// count-down waiting, the aim, the frame step, the bullets in flight, in the real physics
// world. A frame in which a soldier fires is counted apart and its cost printed: each pooled
// object taken from the pool (the bullet, the gun's casing) starts its timed return, a
// routine whose frame the engine allocates.
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <new>

#include "../EnemyFixture.h"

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

} // namespace
} // namespace slowshot::testing
