// Cost of drawing a frame. Run from build/release/bench/.
//
// Every benchmark takes the drawing path as its last argument: 0 the game's (consecutive
// commands of one texture in one backend call, the background layer restored from the
// software backend's kept copy while it is unchanged, flat triangles filled by spans), 1 the
// earlier path (every command drawn by SDL, one call each), so both are measured side by side
// in one run.
// Counters per frame: commands (draw list), geometry_calls, vertices, triangles and
// texture_switches handed to the backend, kept_commands (commands the kept copy stood in
// for) and span_triangles (flat triangles the software backend filled by spans). Each benchmark draws the same frame again and again, so a kept background layer is
// reused on every iteration after the first.
//
// BM_BuildAndSortDrawList: building and sorting the draw list of 2,000 synthetic shapes and
// 50 labels (null backend; the CPU side only). BM_SubmitNull: the same frame built, batched
// and handed to the null backend (what batching costs on the CPU). BM_SoftwareFrame: that
// frame drawn by SDL's software renderer at 540 x 960.
// BM_LevelFrame/0: the heaviest frame of the shipped levels (the most draw commands over a
// whole autoplay of every level, found once at start-up and played to again), drawn by the
// software renderer at 540 x 960; BM_LevelFrame/1: a level frame under the rewarded video's
// overlay. Labels name the level and second; pixels_differing counts the pixels of the frame
// that the other submission path draws differently (0: the same picture).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/GameTypes.h"
#include "autoplay/MapRun.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextRenderer.h"
#include "services/ServiceStartup.h"
#include "ui/panels/VideoAdDebugKeys.h"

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

Renderer::SubmitPath PathOf(int64_t arg) {
    return arg == 0 ? Renderer::SubmitPath::Batched : Renderer::SubmitPath::PerCommand;
}

void Report(benchmark::State& state, const Renderer& renderer) {
    const DrawStats& s = renderer.drawStats();
    state.counters["commands"] = double(renderer.drawList().commands().size());
    state.counters["geometry_calls"] = double(s.geometryCalls);
    state.counters["vertices"] = double(s.vertices);
    state.counters["triangles"] = double(s.triangles);
    state.counters["texture_switches"] = double(s.textureSwitches);
    state.counters["kept_commands"] = double(s.keptCommands);
    state.counters["span_triangles"] = double(s.spanTriangles);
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

void BM_SubmitNull(benchmark::State& state) {
    EngineConfig config;
    config.platform.size = {1080, 1920};
    Engine engine(config);
    Populate(engine, int(state.range(0)), int(state.range(1)));
    Renderer& renderer = engine.platform().renderer();
    renderer.submitPath = PathOf(state.range(2));
    renderer.BuildDrawList();
    for (auto _ : state) {
        renderer.BuildDrawList();
        renderer.Submit();
    }
    Report(state, renderer);
}
BENCHMARK(BM_SubmitNull)->Args({2000, 50, 0})->Args({2000, 50, 1})->Unit(benchmark::kMillisecond);

// The same frame drawn by SDL's software renderer (screenshots), 540 x 960.
void BM_SoftwareFrame(benchmark::State& state) {
    EngineConfig config;
    config.platform.video = VideoMode::Software;
    config.platform.size = {540, 960};
    Engine engine(config);
    Populate(engine, int(state.range(0)), int(state.range(1)));
    Renderer& renderer = engine.platform().renderer();
    renderer.submitPath = PathOf(state.range(2));
    renderer.BuildDrawList();
    for (auto _ : state) {
        renderer.BuildDrawList();
        renderer.Submit();
    }
    Report(state, renderer);
}
BENCHMARK(BM_SoftwareFrame)->Args({2000, 50, 0})->Args({2000, 50, 1})->Unit(benchmark::kMillisecond);

// ---- real level frames ----

struct TempProfile {
    std::filesystem::path path;
    TempProfile() {
        char pattern[] = "/tmp/slowshot-render-bench-XXXXXX";
        path = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~TempProfile() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

/// A level played through the real shell by the bot on fixed steps, as `slowshot --level N
/// --screenshot` plays it (deterministic: the same frame comes back at the same game time).
struct LevelPlay {
    TempProfile profile;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<slowshot::MapRun> run;
    int level = 0;

    LevelPlay(int levelToPlay, VideoMode video, const std::vector<std::string>& serviceFlags) : level(levelToPlay) {
        EngineConfig config;
        config.deterministic = true;
        config.dataDirectory = profile.path;
        config.platform.video = video;
        config.platform.size = {540, 960};
        config.platform.audio = AudioMode::Dummy;
        engine = std::make_unique<Engine>(config);
        slowshot::RegisterAllGameTypes(engine->types(), /*debugTools=*/false);
        run = std::make_unique<slowshot::MapRun>(*engine);
        run->shell = true;
        std::string error;
        if (!run->Begin(level, true, error)) {
            std::fprintf(stderr, "render_bench: level %d: %s\n", level, error.c_str());
            run.reset();
            return;
        }
        slowshot::StartServices(serviceFlags, true);
        slowshot::VideoAdDebugKeys::AddTo(*engine);
        // Frames before the one measured need no pixels, only their draw lists.
        engine->platform().renderer().drawOnlyScreenshots = true;
        engine->platform().renderer().alwaysBuild = true;
    }
    bool ok() const { return run != nullptr; }
    bool stillInLevel() const { return slowshot::GameManager::Instance()->Map() == level; }
    double time() const { return engine->time().time; }
    void PlayTo(double seconds) {
        while (time() + slowshot::MapRun::kStep * 0.5 < seconds) run->Step();
    }
};

struct HeaviestFrame {
    int level = 0;
    double seconds = 0.0;
    size_t commands = 0;
};

// Plays every shipped level once (null backend, draw lists built every frame) for the frame
// with the most draw commands.
const HeaviestFrame& FindHeaviestFrame() {
    static HeaviestFrame heaviest = [] {
        HeaviestFrame best;
        Log::SetStderrLevel(LogLevel::Error);
        for (int level = 1;; ++level) { // every shipped level, to the first that is not there
            LevelPlay play(level, VideoMode::Null, {});
            if (!play.ok()) break;
            if (!play.engine->resources().Exists("Map/Map " + std::to_string(level), ResourceKind::Template)) break;
            for (int frame = 0; frame < 60 * 300 && play.stillInLevel(); ++frame) {
                play.run->Step();
                size_t n = play.engine->platform().renderer().drawList().commands().size();
                if (n > best.commands) best = {level, play.time(), n};
            }
        }
        std::fprintf(stderr, "render_bench: heaviest level frame: level %d at %.3f s, %zu draw commands\n",
                     best.level, best.seconds, best.commands);
        return best;
    }();
    return heaviest;
}

void BM_LevelFrame(benchmark::State& state) {
    const bool overlay = state.range(0) == 1;
    int level = 1;
    double at = 4.0;
    std::vector<std::string> flags;
    if (overlay) {
        flags = {"--ads-latency=0", "--ads-video-seconds=30", "--ads-debug-video-at=2"};
    } else {
        const HeaviestFrame& h = FindHeaviestFrame();
        level = h.level;
        at = h.seconds;
    }
    LevelPlay play(level, VideoMode::Software, flags);
    if (!play.ok()) {
        state.SkipWithError("the level did not start");
        return;
    }
    // The scan stepped to the frame it measured; PlayTo stops just before the same time, so
    // one more step makes that frame.
    play.PlayTo(at - slowshot::MapRun::kStep);
    play.run->Step();
    Renderer& renderer = play.engine->platform().renderer();
    renderer.submitPath = PathOf(state.range(1));
    for (auto _ : state) {
        renderer.BuildDrawList();
        renderer.Submit();
    }
    Report(state, renderer);
    // The frame as the other path draws it, pixel for pixel against this one.
    Image mine = renderer.Capture();
    renderer.submitPath = PathOf(1 - state.range(1));
    renderer.BuildDrawList();
    renderer.Submit();
    Image other = renderer.Capture();
    size_t differing = 0;
    for (size_t i = 0; i + 3 < mine.pixels.size() && mine.pixels.size() == other.pixels.size(); i += 4)
        differing += mine.pixels[i] != other.pixels[i] || mine.pixels[i + 1] != other.pixels[i + 1] ||
                     mine.pixels[i + 2] != other.pixels[i + 2] || mine.pixels[i + 3] != other.pixels[i + 3];
    if (mine.pixels.size() != other.pixels.size()) differing = size_t(-1);
    state.counters["pixels_differing"] = double(differing);
    char label[64];
    std::snprintf(label, sizeof label, "level %d at %.2f s%s", level, play.time(), overlay ? ", video" : "");
    state.SetLabel(label);
}
BENCHMARK(BM_LevelFrame)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
