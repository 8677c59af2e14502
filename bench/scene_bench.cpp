// Frame cost of the scene core: 10,000 components with an Update, and 10,000
// routines waiting on game time. Time per iteration is the cost of one frame;
// allocs_per_frame counts heap allocations in steady state (goal: 0).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"


namespace {
using namespace engine;

struct Spinner : Component {
    float angle = 0.0f;
    void Update() override { angle += 90.0f * time().deltaTime; }
};

struct Host : Component {};

// Times frames of an already populated engine once it reaches steady state.
void MeasureFrames(Engine& engine, benchmark::State& state) {
    for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60.0f);
    uint64_t before = gAllocations.load();
    uint64_t frames = 0;
    for (auto _ : state) {
        engine.Tick(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(gAllocations.load() - before) / double(frames);
}

Routine Waiter(const float& seconds) {
    for (;;) co_await WaitForSeconds(seconds);
}

void BM_UpdateComponents(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scene();
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) scene.CreateObject("Spinner")->AddComponent<Spinner>();
    MeasureFrames(engine, state);
}
BENCHMARK(BM_UpdateComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// range(1) = 1: every routine waits for 1000 s (none resumes); 0: every routine resumes every frame.
void BM_Routines(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scene();
    static const float kLongWait = 1000.0f, kNoWait = 0.0f;
    const float& wait = state.range(1) ? kLongWait : kNoWait;
    for (int i = 0; i < int(state.range(0)); ++i)
        scene.CreateObject("Host")->AddComponent<Host>()->StartRoutine(Waiter(wait));
    MeasureFrames(engine, state);
}
BENCHMARK(BM_Routines)->ArgNames({"routines", "waiting"})->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMicrosecond);

// 100 routines started and finished every frame (pooled effects' timed returns): frames are recycled.
struct Starter : Component {
    static Routine Blink() { co_await NextFrame(); }
    void Update() override {
        for (int i = 0; i < 100; ++i) StartRoutine(Blink());
    }
};

void BM_StartingRoutines(benchmark::State& state) {
    Engine engine;
    engine.scene().CreateObject("Starter")->AddComponent<Starter>();
    MeasureFrames(engine, state);
}
BENCHMARK(BM_StartingRoutines)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
