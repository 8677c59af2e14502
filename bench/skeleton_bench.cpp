// Frame cost of 50 stick figures: advance the animation state (run on track 0,
// the aim raise on track 5), pose the bones with arm IK and build the draw list.
// per_bone is the figure to watch (goal: under 1 us); allocs_per_frame should be 0.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"


namespace {
using namespace engine;

constexpr int kCharacters = 50;
const char* const kPlayer = "CharacterAnimation/Anim 0/bike_00_SkeletonData";

void Report(benchmark::State& state, uint64_t frames, uint64_t allocs, size_t bonesPerFrame) {
    // Seconds per bone, printed with an SI prefix ("95n" = 95 ns).
    state.counters["per_bone"] = benchmark::Counter(double(frames) * double(bonesPerFrame),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(allocs) / double(frames);
    state.counters["bones"] = double(bonesPerFrame);
}

// The runtime alone: Skeleton + AnimationState, no scene objects.
void BM_PoseSkeletons(benchmark::State& state) {
    Engine engine;
    auto data = SkeletonData::Load(engine.resources(), kPlayer);
    struct Figure { std::unique_ptr<Skeleton> skeleton; std::unique_ptr<AnimationState> state; SkeletonDrawList draw; };
    std::vector<Figure> figures(kCharacters);
    for (int i = 0; i < kCharacters; ++i) {
        Figure& f = figures[size_t(i)];
        f.skeleton = std::make_unique<Skeleton>(data);
        f.state = std::make_unique<AnimationState>(data);
        f.skeleton->SetSkin("pk_" + std::to_string(i % 16));
        f.state->SetAnimation(0, "run", true)->trackTime = 0.013f * float(i);
        f.state->SetAnimation(5, "aim_target", false);
        f.skeleton->SetIkMix(0, 1.0f);
        f.skeleton->SetIkMix(1, 1.0f);
        f.draw.Reserve(64, 256);
    }
    const glm::mat4 world(1.0f);
    auto frame = [&] {
        for (Figure& f : figures) {
            f.state->Update(1.0f / 60.0f);
            f.skeleton->SetToSetupPose();
            f.state->Apply(*f.skeleton);
            f.skeleton->UpdateWorldTransform();
            f.draw.Clear();
            f.skeleton->BuildDrawList(world, 0, 9000, f.draw);
            benchmark::DoNotOptimize(f.draw.primitives.data());
        }
    };
    for (int i = 0; i < 60; ++i) frame();
    uint64_t before = gAllocations.load(), frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    Report(state, frames, gAllocations.load() - before, data->bones().size() * kCharacters);
}
BENCHMARK(BM_PoseSkeletons)->Unit(benchmark::kMicrosecond);

// The whole scene path: 50 SkeletonAnimation components with bone objects, one engine frame.
void BM_SkeletonComponents(benchmark::State& state) {
    Engine engine;
    size_t bones = 0;
    for (int i = 0; i < kCharacters; ++i) {
        GameObject* g = engine.scene().CreateObject("Figure");
        g->transform()->localPosition = {float(i) * 2.0f, 0.0f, 0.0f};
        auto* sa = g->AddComponent<SkeletonAnimation>();
        sa->Initialize(kPlayer);
        sa->SetSkin("pk_" + std::to_string(i % 16));
        sa->SetAnimation(0, "run", true);
        sa->SetAnimation(5, "aim_target", false);
        sa->FindBone("ikRight")->overrideAlpha = 1.0f;
        sa->FindBone("ikLeft")->overrideAlpha = 1.0f;
        bones += sa->skeleton()->bones().size();
    }
    for (int i = 0; i < 60; ++i) engine.Tick(1.0f / 60.0f);
    uint64_t before = gAllocations.load(), frames = 0;
    for (auto _ : state) {
        engine.Tick(1.0f / 60.0f);
        ++frames;
    }
    Report(state, frames, gAllocations.load() - before, bones);
}
BENCHMARK(BM_SkeletonComponents)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
