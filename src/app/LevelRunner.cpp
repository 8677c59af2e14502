#include "app/LevelRunner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "autoplay/GameTypes.h"
#include "autoplay/MapRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "gameplay/actions/ActionTypes.h"
#include "gameplay/player/CameraUtilityTypes.h"
#include "services/ServiceStartup.h"
#include "services/ServiceTypes.h"
#include "ui/UiTypes.h"

namespace slowshot {

namespace {
struct Shot {
    std::string file;
    double at = 0.0;
};

struct LevelOptions {
    int level = 1;
    std::string profile;
    std::vector<std::string> files;
    std::vector<double> ats;
    int width = 540, height = 960;
};

bool Parse(int argc, char** argv, LevelOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") continue;
        if (a == "--level") {
            const char* v = value("a level number");
            if (!v) return false;
            o.level = std::atoi(v);
            if (o.level < 1) {
                error = "--level needs a level number from 1";
                return false;
            }
        } else if (a == "--profile") {
            const char* v = value("a directory");
            if (!v) return false;
            o.profile = v;
        } else if (a == "--screenshot") {
            const char* v = value("a file");
            if (!v) return false;
            o.files.push_back(v);
        } else if (a == "--at") {
            const char* v = value("seconds of game time");
            if (!v) return false;
            o.ats.push_back(std::atof(v));
        } else if (a == "--size") {
            const char* v = value("WxH");
            if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2) {
                error = "--size needs WxH";
                return false;
            }
        } else {
            error = "unknown option for a level run: " + a;
            return false;
        }
    }
    return true;
}

std::vector<Shot> Shots(const LevelOptions& o) {
    std::vector<Shot> shots;
    if (o.files.size() == o.ats.size()) {
        for (size_t i = 0; i < o.files.size(); ++i) shots.push_back({o.files[i], o.ats[i]});
    } else if (o.files.size() == 1) {
        std::string base = o.files[0];
        std::string stem = base.size() > 4 && base.substr(base.size() - 4) == ".png" ? base.substr(0, base.size() - 4) : base;
        for (double t : o.ats) {
            char name[32];
            std::snprintf(name, sizeof name, "-%g.png", t);
            shots.push_back({o.ats.size() == 1 ? base : stem + name, t});
        }
        if (o.ats.empty()) shots.push_back({base, 1.0});
    }
    return shots;
}
} // namespace

bool WantsLevelRun(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--level") return true;
    return false;
}

int RunLevel(int argc, char** argv) {
    LevelOptions o;
    std::string error;
    if (!Parse(argc, argv, o, error)) {
        std::fprintf(stderr, "slowshot: %s\n", error.c_str());
        return 2;
    }
    std::vector<Shot> shots = Shots(o);
    if (!o.files.empty() && shots.empty()) {
        std::fprintf(stderr, "slowshot: give one --at per --screenshot, or one --screenshot for several --at\n");
        return 2;
    }
    engine::EngineConfig config;
    config.deterministic = true;
    if (!o.profile.empty()) config.dataDirectory = o.profile;
    config.platform.size = {o.width, o.height};
    config.platform.video = shots.empty() ? engine::VideoMode::Null : engine::VideoMode::Software;
    config.platform.audio = engine::AudioMode::Dummy;
    engine::Engine e(config);
    RegisterServiceTypes(e.types());
    RegisterGameTypes(e.types());
    slowshot::RegisterActionTypes(e.types());
    RegisterCameraUtilityTypes(e.types());
    RegisterUiTypes(e.types(), /*debugTools=*/false);
    RegisterMapRunTypes(e.types());

    // The real shell, played by scripted taps on its buttons (core/MapRun.h).
    MapRun run(e);
    run.shell = true;
    if (!run.Begin(o.level, true, error)) {
        std::fprintf(stderr, "slowshot: %s\n", error.c_str());
        return 1;
    }
    StartServices(e, {}, true);

    if (!shots.empty()) {
        int failed = 0;
        for (const Shot& s : shots) {
            // The frame at `at` seconds of game time is the one written.
            while (e.time().time + MapRun::kStep * 0.5 < s.at) run.Step();
            e.platform().renderer().RequestScreenshot(s.file);
            run.Step();
            if (e.platform().renderer().lastScreenshotOk()) std::printf("wrote %s at %.2f s\n", s.file.c_str(), e.time().time);
            else ++failed;
        }
        return failed ? 1 : 0;
    }

    run.onCheckpoint = [](const MapRunCheckpoint& c) {
        std::printf("checkpoint %d at %.2f s (frame %llu)\n", c.number, c.gameSeconds, (unsigned long long)c.frame);
        std::fflush(stdout);
    };
    MapRunResult r = run.RunToEnd();
    std::printf("level %d %s: %.2f s of game time, %llu frames, %.1f ms wall, %zu checkpoints\n", o.level,
                r.completed ? "completed" : "FAILED", r.gameSeconds, (unsigned long long)r.frames, r.wallMs,
                r.checkpoints.size());
    if (!r.completed) {
        std::fprintf(stderr, "slowshot: level %d cannot be completed: %s\n", o.level, r.reason.c_str());
        return 1;
    }
    return 0;
}

} // namespace slowshot
