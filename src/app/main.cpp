#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    bool headless = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--headless") headless = true;
    engine::EngineConfig config;
    config.deterministic = headless;
    engine::Engine e(config);
    for (int frame = 0; frame < 60; ++frame) e.Tick(1.0f / 60.0f);
    engine::Log::Info("Slowshot engine core ran 60 frames");
    return 0;
}
