// CPU cost of one frame's draw list: walking 2,000 shapes and 50 text labels, turning
// them into triangles and sorting the commands. Run from build/release/bench/.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextRenderer.h"

using namespace engine;

namespace {

void Populate(Engine& engine, int shapes, int labels) {
    Scene& scene = engine.scene();
    GameObject* cam = scene.CreateObject("Camera");
    cam->AddComponent<Camera>()->orthographicSize = 9;
    Random& rng = engine.random();
    const char* layers[] = {"Background", "Default", "Characters", "Effects"};
    for (int i = 0; i < shapes; ++i) {
        GameObject* g = scene.CreateObject("Shape");
        g->transform()->localPosition = {rng.Range(-5.0f, 5.0f), rng.Range(-9.0f, 9.0f), 0};
        auto* s = g->AddComponent<ShapeRenderer>();
        s->sortingLayerName = layers[rng.Range(0, 4)];
        s->sortingOrder = rng.Range(-50, 50);
        s->shape.color = Color::Hex(0x5A2A22);
        // A stick-figure mix: mostly capsules and discs, some panels and props.
        switch (i % 5) {
        case 0:
        case 1: s->shape.kind = ShapeKind::Capsule; s->shape.size = {0.45f, 0}; s->shape.radius = 0.08f; s->shape.rotation = float(i); break;
        case 2: s->shape.kind = ShapeKind::Circle; s->shape.radius = 0.275f; break;
        case 3: s->shape.kind = ShapeKind::RoundedRect; s->shape.size = {1.2f, 0.5f}; s->shape.radius = 0.15f;
                s->shape.outlineWidth = 0.04f; break;
        default: s->shape.kind = ShapeKind::Rect; s->shape.size = {2.0f, 1.0f}; s->shape.gradient = true; break;
        }
    }
    for (int i = 0; i < labels; ++i) {
        GameObject* g = scene.CreateObject("Label");
        g->transform()->localPosition = {rng.Range(-4.0f, 4.0f), rng.Range(-8.0f, 8.0f), 0};
        auto* t = g->AddComponent<TextRenderer>();
        t->text = "+" + std::to_string(10 * (i % 10));
        t->fontSize = 0.5f;
        t->bold = i % 2 == 0;
        t->outlineWidth = i % 3 == 0 ? 0.04f : 0.0f;
        t->sortingLayerName = "Effects";
    }
}

void BM_BuildAndSortDrawList(benchmark::State& state) {
    EngineConfig config;
    config.platform.size = {1080, 1920};
    Engine engine(config); // null backend: measures the CPU side only
    Populate(engine, int(state.range(0)), int(state.range(1)));
    Renderer& renderer = engine.platform().renderer();
    renderer.BuildDrawList(); // first frame rasterises the labels once
    for (auto _ : state) {
        renderer.BuildDrawList();
        benchmark::DoNotOptimize(renderer.drawList().commands().data());
    }
    state.counters["commands"] = double(renderer.drawList().commands().size());
    state.counters["triangles"] = double(renderer.drawList().TriangleCount());
}
BENCHMARK(BM_BuildAndSortDrawList)->Args({2000, 50})->Unit(benchmark::kMillisecond);

// For comparison: the same frame drawn by SDL's software renderer (screenshots), 540 x 960.
void BM_SoftwareFrame(benchmark::State& state) {
    EngineConfig config;
    config.platform.video = VideoMode::Software;
    config.platform.size = {540, 960};
    Engine engine(config);
    Populate(engine, int(state.range(0)), int(state.range(1)));
    Renderer& renderer = engine.platform().renderer();
    renderer.BuildDrawList();
    for (auto _ : state) {
        renderer.BuildDrawList();
        renderer.Submit();
    }
}
BENCHMARK(BM_SoftwareFrame)->Args({2000, 50})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
