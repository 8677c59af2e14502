#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "gameplay/actions/ActionTypes.h"
#include "gameplay/actions/PathPreview.h"

int main(int argc, char** argv) {
    bool headless = false;
    std::string previewPath;
    std::string previewOut = "path.png";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--headless") headless = true;
        else if (arg == "--preview-path" && i + 1 < argc) previewPath = argv[++i];
        else if (arg == "--out" && i + 1 < argc) previewOut = argv[++i];
    }
    engine::EngineConfig config;
    config.deterministic = headless;
    engine::Engine e(config);

    // Authoring aid: draw a checkpoint segment's action path to a PNG and exit.
    if (!previewPath.empty()) {
        slowshot::RegisterActionTypes(e.types());
        return slowshot::RunPathPreview(e, previewPath, previewOut);
    }

    for (int frame = 0; frame < 60; ++frame) e.Tick(1.0f / 60.0f);
    engine::Log::Info("Slowshot engine core ran 60 frames");
    return 0;
}
