// Projectile cost at a level's busiest moment: 300 live projectiles against 40 enemy rigs
// (the shipped Enemy template: head and body hit boxes as kinematic triggers), floors and
// walls, on the real Box2D world.
//  - BM_ProjectilesOneFrame: one frame of every projectile's update (life check, step,
//    line cast over the segment, hit handling: hit boxes crossed call their relays).
//    Time per iteration = one frame's projectiles. Goal: under 1 ms.
//  - BM_WholeFrame: the same scene through Engine::Tick (physics step, 40 skeletons posed
//    and drawn into their lists, the projectiles), for scale.
// allocs_per_iteration counts heap allocations (goal: 0 once warm).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "autoplay/GameTypes.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "foundation/SmartPool.h"
#include "gameplay/enemies/Bullet.h"
#include "gameplay/enemies/TriggerBullet.h"
#include "gameplay/player/RefCharacter.h"

using namespace slowshot;


namespace {
using namespace engine;

constexpr int kRigs = 40;
constexpr int kProjectiles = 300;
constexpr float kSpacing = 1.25f;
constexpr float kFieldEnd = kRigs * kSpacing + 2.0f;
constexpr float kFrame = 1.0f / 60.0f;

struct Field {
    std::unique_ptr<Engine> engine;
    std::vector<slowshot::Bullet*> bullets;
    int hits = 0;

    Field() {
        EngineConfig c;
        c.deterministic = true;
        c.dataDirectory = std::filesystem::temp_directory_path() / "slowshot-projectiles-bench";
        engine = std::make_unique<Engine>(c);
        RegisterGameTypes(engine->types());
        Scene& scene = engine->scene();
        GameObject* floor = scene.CreateObject("Floor");
        floor->SetLayer(8);
        floor->transform()->SetPosition({kFieldEnd / 2, -0.25f, 0});
        floor->AddComponent<BoxCollider2D>()->SetSize({kFieldEnd + 10, 0.5f});
        for (int i = 0; i < kRigs; ++i) {
            GameObject* g = engine->Instantiate("Prefabs/Characters/Enemy", nullptr, glm::vec3(i * kSpacing, 0, 0));
            auto* rig = g->GetComponentInChildren<slowshot::RefCharacter>();
            rig->LoadGun(12);
            rig->Run();
            // An owner that counts and never accepts (as a dead soldier answers).
            for (auto& box : rig->listTriggerBullet)
                box->triggerEnter = [this](GameObject*, const slowshot::TriggerBullet::Accept&) { ++hits; };
        }
        // Every fifth rig stands behind a low wall that ends the shots at head height.
        for (int i = 2; i < kRigs; i += 5) {
            GameObject* w = scene.CreateObject("Wall");
            w->SetLayer(8);
            w->transform()->SetPosition({i * kSpacing - 0.45f, 0.3f, 0});
            w->AddComponent<BoxCollider2D>()->SetSize({0.15f, 0.6f});
        }
        player = engine->resources().LoadTemplate("Prefabs/Bullets/BulletPlayer");
        enemy = engine->resources().LoadTemplate("Prefabs/Bullets/BulletEnemy");
        impact = engine->resources().LoadTemplate("Prefabs/Effects/Impact");
        for (int i = 0; i < kProjectiles; ++i) {
            glm::vec2 at(-2.0f + kFieldEnd * float(i) / kProjectiles, 0.45f + 1.3f * float((i * 7) % 13) / 13.0f);
            GameObject* g = SmartPool::Instance()->Spawn(i % 3 ? player : enemy, glm::vec3(at, 0), glm::quat(1, 0, 0, 0));
            auto* b = g->GetComponent<slowshot::Bullet>();
            b->lifeTime = 1e9f; // they stay live; the field wraps them round
            bullets.push_back(b);
        }
        for (int i = 0; i < 10; ++i) engine->Tick(kFrame); // physics steps put the hit boxes on the posed bones
    }

    /// Shots past the field's end, or ended on a wall and returned to the pool, fly again
    /// from its start, so 300 stay live.
    void Wrap() {
        // Impacts return by their timed return in a real frame; this loop runs no frames.
        SmartPool::Instance()->ReturnPool(impact);
        for (slowshot::Bullet*& b : bullets) {
            glm::vec3 p = b->transform()->position();
            if (b->gameObject()->activeSelf() && p.x <= kFieldEnd) continue;
            if (b->gameObject()->activeSelf()) SmartPool::Instance()->Despawn(b->gameObject());
            GameObject* g = SmartPool::Instance()->Spawn(b->gameObject()->CompareTag("BulletEnemy") ? enemy : player,
                                                         glm::vec3(-2.0f, p.y, 0), glm::quat(1, 0, 0, 0));
            b = g->GetComponent<slowshot::Bullet>();
            b->lifeTime = 1e9f;
        }
    }
    std::shared_ptr<const Template> player, enemy, impact;
};

void BM_ProjectilesOneFrame(benchmark::State& state) {
    Field field;
    field.engine->time().deltaTime = kFrame;
    for (int warm = 0; warm < 120; ++warm) {
        for (slowshot::Bullet* b : field.bullets) b->Update();
        field.Wrap();
    }
    uint64_t allocs = 0;
    int hitsBefore = field.hits;
    for (auto _ : state) {
        // Only the projectiles' frame is timed; putting ended shots back is the bench's own work.
        uint64_t before = gAllocations.load();
        auto start = std::chrono::steady_clock::now();
        for (slowshot::Bullet* b : field.bullets) b->Update();
        auto end = std::chrono::steady_clock::now();
        allocs += gAllocations.load() - before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        field.Wrap();
    }
    state.counters["allocs_per_iteration"] = double(allocs) / double(state.iterations());
    int live = 0;
    for (slowshot::Bullet* b : field.bullets) live += b->gameObject()->activeSelf();
    state.counters["live"] = live;
    state.counters["hits_per_frame"] = double(field.hits - hitsBefore) / double(state.iterations());
}
BENCHMARK(BM_ProjectilesOneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_WholeFrame(benchmark::State& state) {
    Field field;
    for (int warm = 0; warm < 120; ++warm) {
        field.engine->Tick(kFrame);
        field.Wrap();
    }
    uint64_t allocs = 0;
    for (auto _ : state) {
        uint64_t before = gAllocations.load();
        auto start = std::chrono::steady_clock::now();
        field.engine->Tick(kFrame);
        auto end = std::chrono::steady_clock::now();
        allocs += gAllocations.load() - before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        field.Wrap();
    }
    state.counters["allocs_per_iteration"] = double(allocs) / double(state.iterations());
}
BENCHMARK(BM_WholeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
