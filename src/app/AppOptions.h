#pragma once
// Command-line options of the slowshot executable.
//   --headless            no window: fixed 1/60 s steps, as fast as the CPU allows, dummy audio
//   --screenshot FILE     render with the software backend and write FILE (PNG), then exit
//   --seconds S           game seconds to run before the screenshot (default 1)
//   --window-screenshot FILE   run in the window and write its last frame (with --frames)
//   --frames N            stop after N frames
//   --seed N              seed of the game's random source
//   --scene PATH          the template to start (default "Scenes/Game"; the test scene: "Scenes/TestScene")
//   --size WxH            window / surface size in pixels (default 540x960)
//   --cheats              the debug tools (level and HUD cheats) in a release build
//   --ads-..., --offline, --analytics-unavailable   the local platform services' settings
//                         (src/services/local/ServiceSettings.h, docs/services.md)
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace slowshot {

struct AppOptions {
    bool headless = false;
    std::string screenshot;
    std::string windowScreenshot;
    float seconds = 1.0f;
    std::optional<uint64_t> frames;
    std::optional<uint64_t> seed;
    std::string scene = "Scenes/Game";
    glm::ivec2 size{540, 960};
    bool help = false;
    bool cheats = false;
    /// Flags for the local platform services, passed on as given.
    std::vector<std::string> serviceFlags;

    /// Parses argv[1..]; std::nullopt with `error` set on a bad option.
    static std::optional<AppOptions> Parse(std::span<const char* const> args, std::string& error);
    static const char* Usage();
};

} // namespace slowshot
