// Frame cost of the scene core: 10,000 components with an Update, and 10,000
// routines waiting on game time. Time per iteration is the cost of one frame;
// allocs_per_frame counts heap allocations in steady state (goal: 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"

namespace {
std::atomic<uint64_t> gAllocations{0};
} // namespace

// Counting replacement of the global allocator (GCC cannot see that new and free pair up here).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
using namespace engine;

struct Spinner : Component {
    float angle = 0.0f;
    void Update() override { angle += 90.0f * time().deltaTime; }
};

struct Host : Component {};

Routine Waiter(const float& seconds) {
    for (;;) co_await WaitForSeconds(seconds);
}

void BM_UpdateComponents(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scene();
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) scene.CreateObject("Spinner")->AddComponent<Spinner>();
    for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60.0f); // reach steady state
    uint64_t before = gAllocations.load();
    uint64_t frames = 0;
    for (auto _ : state) {
        engine.Tick(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(gAllocations.load() - before) / double(frames);
}
BENCHMARK(BM_UpdateComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WaitingRoutines(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scene();
    const int n = int(state.range(0));
    static const float kWait = 1000.0f; // they all wait; none resumes during the run
    for (int i = 0; i < n; ++i) scene.CreateObject("Host")->AddComponent<Host>()->StartRoutine(Waiter(kWait));
    for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60.0f);
    uint64_t before = gAllocations.load();
    uint64_t frames = 0;
    for (auto _ : state) {
        engine.Tick(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(gAllocations.load() - before) / double(frames);
}
BENCHMARK(BM_WaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ResumingRoutines(benchmark::State& state) {
    // Every routine resumes every frame: the worst case for the scheduler.
    Engine engine;
    Scene& scene = engine.scene();
    const int n = int(state.range(0));
    static const float kWait = 0.0f;
    for (int i = 0; i < n; ++i) scene.CreateObject("Host")->AddComponent<Host>()->StartRoutine(Waiter(kWait));
    for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60.0f);
    uint64_t before = gAllocations.load();
    uint64_t frames = 0;
    for (auto _ : state) {
        engine.Tick(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(gAllocations.load() - before) / double(frames);
}
BENCHMARK(BM_ResumingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
