#pragma once
// The platform services of one run: window, renderer, input, audio and vibration. The
// Engine creates it from EngineConfig::platform and hooks it into the frame:
//   EarlyUpdate -900  window events -> Input (F12 takes a screenshot), the life cycle
//   EarlyUpdate -800  audio: snapshot transitions, finished sounds
//   Render       0    draw list build, sort, draw, present
// Game code reaches it through Engine::platform() and never sees SDL.
#include <filesystem>
#include <memory>

#include "engine/platform/AppLifecycle.h"
#include "engine/platform/PlatformConfig.h"

struct SDL_Window;

namespace engine {

class Engine;
class RenderBackend;
class Renderer;
class Input;
class AudioSystem;
class Vibration;

class Platform {
public:
    Platform(Engine& engine, PlatformConfig config);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    const PlatformConfig& config() const { return config_; }
    RenderBackend& backend() { return *backend_; }
    Renderer& renderer() { return *renderer_; }
    Input& input() { return *input_; }
    AudioSystem& audio() { return *audio_; }
    Vibration& vibration() { return *vibration_; }

    /// Drawing surface size in pixels (physical pixels on high-DPI windows).
    glm::ivec2 screenSize() const;
    /// Resizes the null backend's screen (tests of other screen shapes); windows follow the user.
    void SetScreenSize(glm::ivec2 size);
    bool hasWindow() const { return window_ != nullptr; }
    /// The application's life cycle as the window events reported it (pause, focus).
    AppLifecycle& lifecycle() { return lifecycle_; }
    /// Where F12 writes its screenshots.
    std::filesystem::path screenshotFolder = "screenshots";

private:
    void PumpEvents();

    Engine& engine_;
    PlatformConfig config_;
    SDL_Window* window_ = nullptr;
    bool sdlVideo_ = false;
    bool sdlEvents_ = false;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Vibration> vibration_;
    int screenshotCount_ = 0;
    AppLifecycle lifecycle_;
};

} // namespace engine
