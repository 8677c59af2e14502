// Heap allocations in the frames of every shipped level, played through the game's real shell
// by the autoplay bot (null renderer with the draw list built every frame, fixed 1/60 s steps,
// loads parsed on the loader thread while the main thread waits, as in a deterministic run).
//
// BM_LevelAllocations/N counts the main thread's operator new calls (the loader thread parses
// off the frame), frame by frame, over the
// frames of level N in which the player runs. A frame is a load frame when it asks for a load or
// while the level, a segment or the background is loading or being instantiated (a new segment or tile appears);
// those are counted apart. Counters: level_frames, load_frames, allocs_outside_loads (the total
// over the running frames that are not load frames; goal 0), worst_frame (the most in one such
// frame), worst_at_s (its game time), load_allocs (the total in load frames, for scale), and
// c_allocs_outside_loads: the malloc, calloc and realloc calls of the same frames that are not
// operator new's own (the C libraries': SDL_ttf, FreeType and HarfBuzz rasterising text, SQLite,
// Box2D), counted by replacing glibc's allocator entry points in this program.
// One benchmark per shipped level (1 up to the first missing "Map/Map N"); a summary over all
// of them follows the table on stderr.
//
// SLOWSHOT_ALLOC_TRACE=FILE also records the call stack of every allocation in a counted frame
// and writes the stacks to FILE, the most frequent first, with the levels and game times where
// they were seen (addresses as module(+offset), to be turned into lines with the binary).
// Run from build/release/bench/.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "autoplay/GameTypes.h"
#include "autoplay/MapRun.h"
#include "core/GameManager.h"
#include "core/Map.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "gameplay/player/PlayerController.h"
#include "services/ServiceStartup.h"

using namespace slowshot;

// The C allocator too: SDL, SDL_ttf, SQLite and Box2D allocate with malloc, which the operator
// new above does not see. Every call goes on to glibc's own allocator; the count is the calling
// thread's, and operator new's own malloc calls are taken off it (one each).
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
static __thread uint64_t tMallocs __attribute__((tls_model("initial-exec"))) = 0;
static __thread int tInBacktrace __attribute__((tls_model("initial-exec"))) = 0;
// While the traces are asked for (SLOWSHOT_ALLOC_TRACE), a malloc of the game's own (not one
// of operator new's, not backtrace's) records its stack as operator new does.
static void CountMalloc() {
    ++tMallocs;
    if (tInOperatorNew > 0 || tInBacktrace > 0 || !tTraces.stacks) return;
    ++tInBacktrace;
    if (tTraces.count < tTraces.capacity) {
        AllocationStack& s = tTraces.stacks[tTraces.count];
        s.depth = backtrace(s.frames, AllocationStack::kDepth);
    }
    ++tTraces.count;
    --tInBacktrace;
}
void* malloc(size_t n) {
    CountMalloc();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    CountMalloc();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    CountMalloc();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}

namespace {

struct TempProfile {
    std::filesystem::path path;
    TempProfile() {
        char pattern[] = "/tmp/slowshot-alloc-bench-XXXXXX";
        path = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~TempProfile() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

engine::EngineConfig BenchConfig(const std::filesystem::path& profile) {
    engine::EngineConfig config;
    config.deterministic = true;
    config.dataDirectory = profile;
    config.platform.audio = engine::AudioMode::Dummy;
    return config;
}

// The shipped levels: 1 up to the first number without a level file.
int LastShippedLevel() {
    TempProfile profile;
    engine::Engine e(BenchConfig(profile.path));
    int last = 0;
    while (e.resources().Exists("Map/Map " + std::to_string(last + 1), engine::ResourceKind::Template)) ++last;
    return last;
}

struct LevelResult {
    int level = 0;
    bool completed = false;
    uint64_t outside = 0, worst = 0;
    double worstAt = 0.0;
    uint64_t cOutside = 0;
};
std::vector<LevelResult> gResults;

// The call stacks of the counted frames' allocations, by stack (SLOWSHOT_ALLOC_TRACE).
struct StackRecord {
    uint64_t count = 0;
    std::vector<std::string> seen; // "level N at T s", the first few
};
std::map<std::vector<void*>, StackRecord> gStacks;
std::vector<AllocationStack> gStackBuffer;

void Record(int level, double at, size_t n) {
    for (size_t i = 0; i < std::min(n, gStackBuffer.size()); ++i) {
        const AllocationStack& s = gStackBuffer[i];
        std::vector<void*> key(s.frames + std::min(1, s.depth), s.frames + s.depth); // without operator new
        StackRecord& r = gStacks[key];
        ++r.count;
        if (r.seen.size() < 6) {
            char where[64];
            std::snprintf(where, sizeof where, "level %d at %.2f s", level, at);
            if (r.seen.empty() || r.seen.back() != where) r.seen.push_back(where);
        }
    }
}

void WriteStacks(const char* file) {
    std::FILE* out = std::fopen(file, "w");
    if (!out) return;
    std::vector<std::pair<const std::vector<void*>*, const StackRecord*>> order;
    for (const auto& [stack, record] : gStacks) order.emplace_back(&stack, &record);
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.second->count > b.second->count; });
    for (const auto& [stack, record] : order) {
        std::fprintf(out, "== %llu allocations;", (unsigned long long)record->count);
        for (const std::string& w : record->seen) std::fprintf(out, " %s;", w.c_str());
        std::fprintf(out, "\n");
        char** names = backtrace_symbols(stack->data(), int(stack->size()));
        for (size_t i = 0; names && i < stack->size(); ++i) std::fprintf(out, "  %s\n", names[i]);
        std::free(names);
    }
    std::fclose(out);
}

void BM_LevelAllocations(benchmark::State& state) {
    const int level = int(state.range(0));
    const bool tracing = std::getenv("SLOWSHOT_ALLOC_TRACE") != nullptr;
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    uint64_t levelFrames = 0, loadFrames = 0, outside = 0, worst = 0, loadAllocs = 0, cOutside = 0;
    double worstAt = 0.0;
    bool completed = false;
    for (auto _ : state) {
        TempProfile profile;
        engine::Engine e(BenchConfig(profile.path));
        RegisterAllGameTypes(e.types(), /*debugTools=*/false);
        if (!e.resources().Exists("Map/Map " + std::to_string(level), engine::ResourceKind::Template)) {
            state.SkipWithError("the level is not shipped");
            return;
        }
        e.platform().renderer().alwaysBuild = true; // the draw list is part of a frame's cost
        MapRun run(e);
        run.shell = true;
        std::string error;
        if (!run.Begin(level, true, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        StartServices({}, true);
        GameManager* gm = run.gameManager();
        auto instances = [&] {
            Map* m = gm->currentMap.Get();
            return (m ? 1 + m->listCheckpointObj.size() : 0) + (gm->backgroundCamera ? gm->backgroundCamera->childCount() : 0);
        };
        if (tracing) gStackBuffer.resize(20000);
        levelFrames = loadFrames = outside = worst = loadAllocs = cOutside = 0;
        for (int i = 0; i < 60 * 600 && gm->Map() <= level; ++i) {
            size_t before = instances();
            Map* m = gm->currentMap.Get();
            bool loading = gm->IsLoadingMap() || (m && m->IsLoadingSegment());
            if (tracing) tTraces = {gStackBuffer.data(), gStackBuffer.size(), 0};
            uint64_t a0 = tAllocations, m0 = tMallocs;
            run.Step();
            uint64_t n = tAllocations - a0;
            uint64_t c = (tMallocs - m0) - n;
            const size_t traced = tTraces.count;
            tTraces = {};
            PlayerController* p = PlayerController::Of(gm);
            if (!p || !p->isPlaying || gm->Map() != level) continue;
            ++levelFrames;
            m = gm->currentMap.Get();
            loading = loading || gm->IsLoadingMap() || (m && m->IsLoadingSegment()); // a load asked for in this frame
            if (loading || instances() != before) {
                ++loadFrames;
                loadAllocs += n;
                continue;
            }
            outside += n;
            cOutside += c;
            if (tracing && n + c > 0) Record(level, e.time().time, traced);
            if (n > worst) {
                worst = n;
                worstAt = e.time().time;
            }
        }
        completed = gm->Map() > level;
    }
    gResults.push_back({level, completed, outside, worst, worstAt, cOutside});
    if (!completed) state.SkipWithError("the level did not complete");
    state.counters["level_frames"] = double(levelFrames);
    state.counters["load_frames"] = double(loadFrames);
    state.counters["allocs_outside_loads"] = double(outside);
    state.counters["worst_frame"] = double(worst);
    state.counters["worst_at_s"] = worstAt;
    state.counters["load_allocs"] = double(loadAllocs);
    state.counters["c_allocs_outside_loads"] = double(cOutside);
}

// Over every level played: the total, how many levels allocate at all, and the worst five.
void PrintSummary() {
    if (gResults.empty()) return;
    uint64_t total = 0, cTotal = 0;
    int allocating = 0, incomplete = 0, cAllocating = 0;
    for (const LevelResult& r : gResults) {
        total += r.outside;
        cTotal += r.cOutside;
        cAllocating += r.cOutside > 0;
        allocating += r.outside > 0;
        incomplete += !r.completed;
    }
    std::vector<LevelResult> worst = gResults;
    std::sort(worst.begin(), worst.end(), [](const LevelResult& a, const LevelResult& b) {
        return a.outside != b.outside ? a.outside > b.outside : a.level < b.level;
    });
    std::fprintf(stderr, "allocation_bench: %zu levels, %llu allocations outside load frames in all, %d levels allocate, %d did not complete\n",
                 gResults.size(), (unsigned long long)total, allocating, incomplete);
    for (size_t i = 0; i < std::min<size_t>(5, worst.size()) && worst[i].outside > 0; ++i)
        std::fprintf(stderr, "allocation_bench:   level %d: %llu in all, worst frame %llu at %.2f s\n", worst[i].level,
                     (unsigned long long)worst[i].outside, (unsigned long long)worst[i].worst, worst[i].worstAt);
    std::fprintf(stderr, "allocation_bench: the C libraries' own malloc calls outside load frames: %llu in all, in %d levels\n",
                 (unsigned long long)cTotal, cAllocating);
}

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    const int last = LastShippedLevel();
    benchmark::RegisterBenchmark("BM_LevelAllocations", BM_LevelAllocations)
        ->DenseRange(1, std::max(1, last))
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    if (const char* file = std::getenv("SLOWSHOT_ALLOC_TRACE")) WriteStacks(file);
    return 0;
}
