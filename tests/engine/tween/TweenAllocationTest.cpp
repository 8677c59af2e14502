// A frame of running tweens allocates nothing once the pool has grown.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

#include "support/AllocationCounter.h"

using namespace engine;

TEST(TweenAllocation, SteadyFramesAllocateNothing) {
    Scene scene;
    Time& time = scene.time();
    time.deltaTime = time.unscaledDeltaTime = 1.0f / 60.0f;
    TweenSystem tweens(time);
    GameObject* g = scene.CreateObject("Target");
    float sink = 0.0f;
    auto makeWave = [&] {
        for (int i = 0; i < 20; ++i) {
            tweens.Float(0, 1, 0.25f, [&sink](float v) { sink += v; }).SetLoops(2, LoopType::Yoyo);
            tweens.Move(g->transform(), {float(i), 0, 0}, 0.3f);
        }
        Sequence s = tweens.CreateSequence();
        s.Append(tweens.Scale(g->transform(), glm::vec3(2.0f), 0.1f)).AppendInterval(0.1f).AppendCallback([&sink] {
            sink += 1.0f;
        });
    };
    // Warm up: the pool and the lists reach their working size.
    for (int wave = 0; wave < 3; ++wave) {
        makeWave();
        for (int f = 0; f < 40; ++f) tweens.Update();
    }
    makeWave(); // reuses the slots, lists and callback storage of the waves before
    ASSERT_TRUE(CounterSeesAnAllocation());
    const long before = allocations.load();
    for (int f = 0; f < 40; ++f) tweens.Update(); // every tween of the wave runs and ends
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_GT(sink, 0.0f);
}
