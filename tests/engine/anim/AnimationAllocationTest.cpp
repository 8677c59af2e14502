// A skeleton's animation state is made while its level loads; the first animations set on it
// in a level (a few tracks, a mix, a queued one) take track entries made then, so that the
// frame of a soldier's first shot or death allocates nothing.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"

#include "support/AllocationCounter.h"

using namespace engine;

TEST(AnimationAllocation, TheFirstAnimationsOfANewStateAllocateNothing) {
    auto data = animtest::ArmData();
    Skeleton skeleton{data};
    AnimationState state{data};
    auto pose = [&](float dt) {
        state.Update(dt);
        skeleton.SetToSetupPose();
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
    };
    ASSERT_TRUE(CounterSeesAnAllocation());
    const long before = allocations.load();
    state.SetAnimation(0, "spin", true);
    state.SetAnimation(1, "bend", false);
    state.SetAnimation(2, "beat", false);
    state.AddAnimation(1, "lift", true, 0.0f);
    pose(0.1f);
    state.SetAnimation(0, "lift", true); // mixes from spin
    pose(0.1f);
    state.SetAnimation(2, "hide", false); // replaces beat mid-way
    pose(1.5f);                           // the queued lift follows bend
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_TRUE(state.GetCurrent(1) && state.GetCurrent(1)->animation()->name == "lift");
}
