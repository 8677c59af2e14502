#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"

#include "support/AllocationCounter.h"

using namespace engine;

namespace {

struct Host : Component {};

class RoutineTest : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.scene();
    Host* host = scene.CreateObject("Host")->AddComponent<Host>();
    static constexpr float kDt = 1.0f / 60.0f;

    // Runs frames until `done` or the limit; returns the frames run.
    int RunUntil(const bool& done, int limit = 10000) {
        int n = 0;
        while (!done && n < limit) { engine.Tick(kDt); ++n; }
        return n;
    }
};

Routine WaitGame(double seconds, bool& done, double& resumedAtReal, Scene& s) {
    co_await WaitForSeconds(seconds);
    resumedAtReal = s.time().realtimeSinceStartup;
    done = true;
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScale) {
    struct Case { float scale; double wait; double expectedReal; };
    for (const Case& c : {Case{1.0f, 1.0, 1.0}, Case{0.2f, 1.0, 5.0}, Case{1.0f, 0.5, 0.5}}) {
        SCOPED_TRACE(c.scale);
        scene.time().timeScale = c.scale;
        bool done = false;
        double resumed = 0;
        double startReal = scene.time().realtimeSinceStartup;
        host->StartRoutine(WaitGame(c.wait, done, resumed, scene));
        RunUntil(done);
        ASSERT_TRUE(done);
        // Resumes on the first frame at or past the deadline: within one frame of it.
        EXPECT_NEAR(resumed - startReal, c.expectedReal, kDt * 1.01);
        EXPECT_GE(resumed - startReal + 1e-9, c.expectedReal);
    }
}

// Pooled effects end their timed returns in a level's frames, many at once after a blast: routines
// ending, more of them than ever before, allocate nothing (their entries are made as they start).
TEST_F(RoutineTest, RoutinesEndingAllocateNothing) {
    int ended = 0;
    auto wait = [](int& count) -> Routine {
        co_await WaitForSeconds(0.05);
        ++count;
    };
    constexpr int kRoutines = 300; // past the scheduler's first room
    for (int i = 0; i < kRoutines; ++i) host->StartRoutine(wait(ended));
    ASSERT_TRUE(CounterSeesAnAllocation());
    const long before = allocations.load();
    for (int frame = 0; frame < 10; ++frame) engine.Tick(kDt);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(ended, kRoutines);
}

// A volley of pooled effects (a blast's sparks, a burst's head-shot labels) starts their timed
// returns in one frame, more of them at once than ever before: once one such routine has run,
// starting them allocates nothing (its first frame made room for a slab of them).
TEST_F(RoutineTest, AVolleyOfRoutinesStartsWithoutAllocatingOnceOneHasRun) {
    int ended = 0;
    auto countdown = [](int& count, float seconds) -> Routine {
        co_await WaitForSeconds(seconds);
        ++count;
    };
    host->StartRoutine(countdown(ended, 0.0f));
    engine.Tick(kDt);
    ASSERT_EQ(ended, 1);
    constexpr int kVolley = 40;
    ASSERT_TRUE(CounterSeesAnAllocation());
    const long before = threadAllocations; // this thread's own
    for (int i = 0; i < kVolley; ++i) host->StartRoutine(countdown(ended, 0.1f));
    EXPECT_EQ(threadAllocations - before, 0);
    for (int frame = 0; frame < 10; ++frame) engine.Tick(kDt);
    EXPECT_EQ(ended, 1 + kVolley);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsButNotRealtimeWaits) {
    scene.time().timeScale = 0.0f;
    bool gameDone = false, realDone = false;
    double r1 = 0;
    host->StartRoutine(WaitGame(0.1, gameDone, r1, scene));
    auto real = [](bool& d) -> Routine { co_await WaitForSecondsRealtime(0.5); d = true; };
    host->StartRoutine(real(realDone));
    for (int i = 0; i < 120; ++i) engine.Tick(kDt);
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(realDone);
    scene.time().timeScale = 1.0f;
    for (int i = 0; i < 10; ++i) engine.Tick(kDt);
    EXPECT_TRUE(gameDone);
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitAndNextFrameWaitsOneFrame) {
    std::vector<int> steps;
    auto r = [](std::vector<int>& s) -> Routine {
        s.push_back(0);
        co_await NextFrame();
        s.push_back(1);
        co_await NextFrame();
        s.push_back(2);
    };
    host->StartRoutine(r(steps));
    EXPECT_EQ(steps, (std::vector<int>{0}));
    engine.Tick(kDt);
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    engine.Tick(kDt);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(scene.routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilAndEndOfFrame) {
    bool flag = false, untilDone = false;
    int endOfFrameCount = 0;
    auto until = [](bool& f, bool& d) -> Routine { co_await WaitUntil([&f] { return f; }); d = true; };
    auto eof = [](int& n) -> Routine {
        for (;;) { co_await EndOfFrame(); ++n; }
    };
    host->StartRoutine(until(flag, untilDone));
    host->StartRoutine(eof(endOfFrameCount));
    engine.Tick(kDt);
    engine.Tick(kDt);
    EXPECT_FALSE(untilDone);
    EXPECT_EQ(endOfFrameCount, 2);
    flag = true;
    engine.Tick(kDt);
    EXPECT_TRUE(untilDone);
    EXPECT_EQ(endOfFrameCount, 3);
}

TEST_F(RoutineTest, StopsWithoutResumingWhenItsObjectIsDeactivatedOrDestroyed) {
    enum class Ending { Deactivate, Destroy, StopHandle, StopAll };
    for (Ending how : {Ending::Deactivate, Ending::Destroy, Ending::StopHandle, Ending::StopAll}) {
        SCOPED_TRACE(int(how));
        GameObject* g = scene.CreateObject("Owner");
        Host* owner = g->AddComponent<Host>();
        bool resumed = false;
        auto r = [](bool& res) -> Routine { co_await WaitForSeconds(0.05); res = true; };
        RoutineHandle h = owner->StartRoutine(r(resumed));
        EXPECT_TRUE(scene.routines().IsRunning(h));
        switch (how) {
            case Ending::Deactivate: g->SetActive(false); break;
            case Ending::Destroy: scene.Destroy(g); break;
            case Ending::StopHandle: owner->StopRoutine(h); break;
            case Ending::StopAll: owner->StopAllRoutines(); break;
        }
        for (int i = 0; i < 30; ++i) engine.Tick(kDt);
        EXPECT_FALSE(resumed);
        EXPECT_FALSE(scene.routines().IsRunning(h));
        if (how == Ending::Deactivate) {
            g->SetActive(true); // reactivation does not revive it
            for (int i = 0; i < 30; ++i) engine.Tick(kDt);
            EXPECT_FALSE(resumed);
        }
    }
}

TEST_F(RoutineTest, RoutineMayStopItselfOrDeactivateItsOwner) {
    bool after = false;
    auto r = [](GameObject* g, bool& a) -> Routine {
        co_await NextFrame();
        g->SetActive(false); // stops this very routine
        co_await NextFrame();
        a = true;
    };
    host->StartRoutine(r(host->gameObject(), after));
    for (int i = 0; i < 5; ++i) engine.Tick(kDt);
    EXPECT_FALSE(after);
    EXPECT_EQ(scene.routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
    host->gameObject()->SetActive(false);
    auto r = []() -> Routine { co_return; };
    RoutineHandle h = host->StartRoutine(r());
    EXPECT_FALSE(h);
}

} // namespace
