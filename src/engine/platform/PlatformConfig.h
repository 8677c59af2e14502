#pragma once
// How the platform layer starts: which render backend, which audio device, the window size.
#include <string>

#include <glm/vec2.hpp>

namespace engine {

enum class VideoMode {
    Null,     // no drawing at all (tests, headless speed runs)
    Software, // SDL's software renderer on a memory surface (screenshots, golden images; no display)
    Window,   // a resizable, high-DPI window with SDL's accelerated renderer
};

enum class AudioMode {
    Silent, // no audio device: sources keep time by their clips' lengths (tests)
    Dummy,  // SDL_mixer on SDL's dummy driver (headless runs)
    Device, // the machine's audio device, falling back to the dummy driver when it cannot be opened
};

struct PlatformConfig {
    VideoMode video = VideoMode::Null;
    AudioMode audio = AudioMode::Silent;
    /// Window size in screen coordinates, or the surface size of the software and null backends.
    glm::ivec2 size{540, 960};
    std::string title = "Slowshot";
};

} // namespace engine
