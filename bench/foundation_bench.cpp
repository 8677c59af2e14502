// Costs of the foundation and game core: a pooled spawn + despawn against a fresh clone
// + destroy (allocs_per_op counts heap allocations per spawn in steady state; goal 0 for
// the pool), and creating the GameManager (six tables parsed, ownership passes run) on a
// fresh profile.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "foundation/SmartPool.h"

using namespace slowshot;


namespace {
using namespace engine;

std::shared_ptr<const Template> BulletTemplate(Engine& e) {
    nlohmann::json doc = {{"format", 1},
                          {"root", {{"name", "Bullet"}, {"children", {{{"name", "Trail"}}, {{"name", "Spark"}}}}}}};
    std::string error;
    return Template::Parse(doc, "Bullet", "Bullet.json", e.types(), &e.resources(), &e.resources().layers(), error);
}

void BM_PoolSpawnDespawn(benchmark::State& state) {
    Engine e;
    auto tpl = BulletTemplate(e);
    SmartPool* pool = SmartPool::Instance();
    pool->Despawn(pool->Spawn(tpl, {0, 0, 0}, glm::quat(1, 0, 0, 0))); // the first clone
    uint64_t before = gAllocations.load(), ops = 0;
    for (auto _ : state) {
        GameObject* b = pool->Spawn(tpl, {1, 2, 0}, glm::quat(1, 0, 0, 0));
        pool->Despawn(b);
        ++ops;
    }
    state.counters["allocs_per_op"] = double(gAllocations.load() - before) / double(ops);
}
BENCHMARK(BM_PoolSpawnDespawn);

void BM_CloneAndDestroy(benchmark::State& state) {
    Engine e;
    auto tpl = BulletTemplate(e);
    uint64_t before = gAllocations.load(), ops = 0;
    for (auto _ : state) {
        GameObject* b = e.Instantiate(*tpl, nullptr, glm::vec3(1, 2, 0), glm::quat(1, 0, 0, 0));
        e.scene().DestroyImmediate(b);
        ++ops;
    }
    state.counters["allocs_per_op"] = double(gAllocations.load() - before) / double(ops);
}
BENCHMARK(BM_CloneAndDestroy);

void BM_GameManagerCreation(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "slowshot-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(std::filesystem::path(pattern) / "profile.db");
        EngineConfig config;
        config.dataDirectory = pattern;
        {
            Engine e(config);
            e.settings(); // opening the database is not the manager's cost
            state.ResumeTiming();
            benchmark::DoNotOptimize(GameManager::Instance());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_GameManagerCreation)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
