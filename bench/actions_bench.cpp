// Per-frame cost of the action path: the calls the player controller makes on the current
// action each frame (aim window, stop-aiming test, time scale, blend test, position, tilt,
// camera offset, end animation), for each kind of action with 8 slow-motion entries and
// 3 aim windows. Time per iteration is one frame; allocs_per_frame counts heap allocations
// in steady state (goal: 0).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "gameplay/actions/ActionTypes.h"
#include "gameplay/actions/JumpAction.h"
#include "gameplay/actions/MoveTargetAction.h"
#include "gameplay/actions/RunAction.h"
#include "gameplay/actions/SwingAction.h"


namespace {
using namespace slowshot;

struct Soldier : EnemyBase {
    void Die() { isDie = true; }
};

// Fills an action with point and range windows over its timeline, half of each kind cleared.
void Author(ActionBase& a, engine::Scene& scene, std::vector<Soldier*>& enemies) {
    for (int i = 0; i < 8; ++i) {
        SlowMotionData d;
        if (i % 2 == 0) d.time = 0.1f + 0.1f * float(i);
        else d.curveByDeltaTimeLine = {0.1f * float(i), 0.1f * float(i) + 0.15f, engine::KeyframeCurve::Linear(0, 0.3f, 1, 1)};
        for (int k = 0; k < 3; ++k) {
            Soldier* s = scene.CreateObject("Soldier")->AddComponent<Soldier>();
            if (i % 4 >= 2) s->Die(); // cleared windows take the recovery path
            enemies.push_back(s);
            d.enemyTarget.push_back(s);
        }
        a.slowMotionPoints.push_back(std::move(d));
    }
    a.targetGun = {TargetGun{0.0f, 0.4f, {4, 4}, {5, 3}, engine::KeyframeCurve::Linear(0, 0, 1, 1)},
                   TargetGun{0.4f, 0.8f, {5, 3}, {6, 1}, engine::KeyframeCurve::Linear(0, 0, 1, 1)},
                   TargetGun{0.8f, 1.0f, {6, 1}, {7, 0}, engine::KeyframeCurve::Linear(0, 0, 1, 1)}};
}

template <class A>
void BM_ActionFrame(benchmark::State& state) {
    engine::Engine engine;
    RegisterActionTypes(engine.types());
    engine::Scene& scene = engine.scene();
    std::vector<Soldier*> enemies;
    engine::GameObject* g = scene.CreateObject("Action");
    g->SetActive(false);
    A* a = g->AddComponent<A>();
    if constexpr (requires { a->endPoint; }) a->endPoint = {12, 3};
    a->timeTotal = 2.0f;
    if constexpr (std::is_same_v<A, SwingAction> || std::is_same_v<A, MoveTargetAction>)
        a->targetObject = scene.CreateObject("Carried");
    Author(*a, scene, enemies);
    g->SetActive(true);
    SwingAction* next = scene.CreateObject("Next")->AddComponent<SwingAction>();
    engine.Tick(1.0f / 60.0f);

    uint64_t before = gAllocations.load();
    uint64_t frames = 0;
    float sink = 0.0f;
    for (auto _ : state) {
        if (a->timeLine >= 1.0f) {
            a->timeLine = 0.0f;
            engine.time().timeScale = 1.0f;
        }
        const TargetGun* aim = a->GetCurrentTargetGunData();
        if (aim) sink += a->GetTargetPos(*aim).x;
        sink += a->IsNotTargetEnemy() ? 1.0f : 0.0f;
        a->UpdateTime(engine.time().timeScale / 60.0f);
        sink += a->CanMixNextAction(next) ? 1.0f : 0.0f;
        sink += a->GetPosition().x + a->GetRotation() + a->GetLocalPointTargetCam().y;
        sink += a->CanRunAnimEnd() ? 1.0f : 0.0f;
        ++frames;
    }
    benchmark::DoNotOptimize(sink);
    state.counters["allocs_per_frame"] = double(gAllocations.load() - before) / double(frames ? frames : 1);
}

BENCHMARK(BM_ActionFrame<RunAction>)->Name("ActionFrame/Run");
BENCHMARK(BM_ActionFrame<JumpAction>)->Name("ActionFrame/Jump");
BENCHMARK(BM_ActionFrame<SwingAction>)->Name("ActionFrame/Swing");
BENCHMARK(BM_ActionFrame<MoveTargetAction>)->Name("ActionFrame/MoveTarget");

} // namespace

BENCHMARK_MAIN();
