// CPU cost of the shell's UI: one whole frame of the main menu and of the HUD (layout,
// animators, the character preview, and the UI's triangles built into the draw list), and
// one press routed through the UI. Headless (null backend, draw list built anyway), fresh
// profile in a temporary folder. Run from build/release/bench/.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "autoplay/GameTypes.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "ui/UiTypes.h"
#include "ui/panels/UIManager.h"

using namespace slowshot;

namespace {

struct ShellRun {
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> engine;
    UIManager* ui = nullptr;
    ShellRun() {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("slowshot-ui-bench-" + std::to_string(rd()));
        engine::EngineConfig c;
        c.deterministic = true;
        c.dataDirectory = dir;
        c.platform.size = {1080, 1920};
        engine = std::make_unique<engine::Engine>(c);
        RegisterGameTypes(engine->types());
        RegisterUiTypes(engine->types(), false);
        engine->Instantiate("UI/AudioManager");
        engine->Instantiate("UI/UIManager");
        ui = UIManager::Instance();
        engine->platform().renderer().alwaysBuild = true;
    }
    ~ShellRun() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Tick(1.0f / 60.0f);
    }
};

void BM_MainMenuFrame(benchmark::State& state) {
    ShellRun run;
    run.ui->SetActiveMainMenuPanel(true);
    run.Frames(120);
    for (auto _ : state) run.engine->Tick(1.0f / 60.0f);
    state.counters["triangles"] = double(run.engine->platform().renderer().drawList().TriangleCount());
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_HudFrame(benchmark::State& state) {
    ShellRun run;
    run.ui->SetActiveGamePlayPanel(true);
    run.Frames(120);
    for (auto _ : state) run.engine->Tick(1.0f / 60.0f);
    state.counters["triangles"] = double(run.engine->platform().renderer().drawList().TriangleCount());
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

void BM_RaycastThroughTheMenu(benchmark::State& state) {
    ShellRun run;
    run.ui->SetActiveMainMenuPanel(true);
    run.Frames(10);
    engine::ui::UiSystem& ui = run.engine->ui();
    float y = 0.0f;
    for (auto _ : state) {
        y = y > 1900.0f ? 0.0f : y + 37.0f;
        benchmark::DoNotOptimize(ui.Raycast({540.0f, y}));
    }
}
BENCHMARK(BM_RaycastThroughTheMenu);

} // namespace

BENCHMARK_MAIN();
