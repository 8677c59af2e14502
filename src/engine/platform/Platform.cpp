/*
 * Brings up the drawing surface, renderer, input, audio and vibration of one run, then registers
 * three scene systems that drive them each frame. A window that cannot be opened degrades to
 * software drawing, and if that yields nothing, to the null backend. SDL events become calls on
 * Input, with positions in drawing pixels; event types without a case of their own go to the life
 * cycle. Construction order follows the references the parts take to each other, and teardown
 * frees the renderer before the backend and the backend before its window.
 */
#include "engine/platform/Platform.h"

#include <cstdlib>

#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Vibration.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {

Platform::Platform(Engine& engine, PlatformConfig config) : engine_(engine), config_(std::move(config)) {
    if (config_.video != VideoMode::Window) {
        // Headless: name the video driver so nothing ever probes for X11 or Wayland.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (config_.video == VideoMode::Window) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            // Set only after a successful init, so the destructor quits just what was started and
            // events are pumped only when SDL can deliver them.
            sdlVideo_ = sdlEvents_ = true;
            window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       config_.size.x, config_.size.y,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        }
        if (window_) backend_ = SdlRenderBackend::CreateWindowed(window_);
        // Reached when SDL init, window creation or the windowed backend fails. Rewriting
        // config_.video lets the software line below run and makes config() report the fallback.
        if (!backend_) {
            Log::Error(std::string("Platform: cannot open a window (") + SDL_GetError() +
                       "); drawing with the software renderer instead");
            config_.video = VideoMode::Software;
        }
    }
    if (!backend_ && config_.video == VideoMode::Software) backend_ = SdlRenderBackend::CreateSoftware(config_.size);
    // The last resort as well as the normal path for VideoMode::Null; from here on backend_ is
    // dereferenced unchecked.
    if (!backend_) backend_ = std::make_unique<NullRenderBackend>(config_.size);

    renderer_ = std::make_unique<Renderer>(*backend_, &engine_.resources());
    input_ = std::make_unique<Input>(renderer_.get());
    audio_ = std::make_unique<AudioSystem>(config_.audio, &engine_.resources());
    vibration_ = std::make_unique<Vibration>(window_ != nullptr);

    Scene& scene = engine_.scene();
    // The systems capture this, so the Platform must stay alive as long as the scene runs them.
    // BeginFrame is called even when there are no SDL events to pump, as in headless runs.
    scene.AddSystem(FramePhase::EarlyUpdate, -900, [this] {
        if (sdlEvents_) PumpEvents();
        input_->BeginFrame();
    });
    scene.AddSystem(FramePhase::EarlyUpdate, -800,
                    [this] { audio_->Update(engine_.scene().time().unscaledDeltaTime); });
    scene.AddSystem(FramePhase::Render, 0, [this] { renderer_->RenderFrame(engine_.scene().time().frameCount); });
}

Platform::~Platform() {
    audio_.reset();
    renderer_.reset(); // textures before their backend
    backend_.reset();
    vibration_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Platform::screenSize() const { return backend_->OutputSize(); }

void Platform::SetScreenSize(glm::ivec2 size) {
    if (auto* null = dynamic_cast<NullRenderBackend*>(backend_.get())) null->Resize(size);
    else Log::Warning("Platform: only the null backend changes size at run time; set PlatformConfig::size instead");
}

void Platform::PumpEvents() {
    SDL_Event ev;
    // Window coordinates -> drawing pixels (they differ on high-DPI screens).
    glm::vec2 scale(1.0f);
    if (window_) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        glm::ivec2 px = backend_->OutputSize();
        // A 540x960 window with a 1080x1920 drawing surface gives scale (2, 2), so a click at
        // (100, 50) lands on pixel (200, 100). The max avoids dividing by zero.
        scale = {float(px.x) / float(std::max(ww, 1)), float(px.y) / float(std::max(wh, 1))};
    }
    glm::vec2 screen(backend_->OutputSize());
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT: engine_.Quit(); break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report touches as mouse events under SDL_TOUCH_MOUSEID; skipping those
            // keeps one tap from pressing twice, since the finger events below handle it.
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                input_->Press(glm::vec2(ev.button.x, ev.button.y) * scale);
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                input_->Release(glm::vec2(ev.button.x, ev.button.y) * scale);
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID) input_->Move(glm::vec2(ev.motion.x, ev.motion.y) * scale);
            break;
        // Touch: finger coordinates are 0-1 of the window.
        case SDL_FINGERDOWN: input_->Press(glm::vec2(ev.tfinger.x, ev.tfinger.y) * screen); break;
        case SDL_FINGERMOTION: input_->Move(glm::vec2(ev.tfinger.x, ev.tfinger.y) * screen); break;
        case SDL_FINGERUP: input_->Release(glm::vec2(ev.tfinger.x, ev.tfinger.y) * screen); break;
        case SDL_KEYDOWN:
            // A held key acts once; auto-repeat would otherwise press again under Space before its
            // release.
            if (ev.key.repeat) break;
            if (ev.key.keysym.sym == SDLK_BACKSPACE) input_->Backspace(); // input fields (engine/ui)
            else if (ev.key.keysym.sym == SDLK_RETURN) input_->Submit();
            else if (ev.key.keysym.sym == SDLK_SPACE) input_->Press(input_->pointerPosition());
            else if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) input_->Back();
            else if (ev.key.keysym.sym == SDLK_F12) {
                char name[64];
                // The count goes up before use, so the first file is slowshot-001.png.
                std::snprintf(name, sizeof name, "slowshot-%03d.png", ++screenshotCount_);
                renderer_->RequestScreenshot(screenshotFolder / name);
            } else if (ev.key.keysym.sym >= SDLK_a && ev.key.keysym.sym <= SDLK_z) {
                // SDL's letter key codes equal lower-case ASCII, so the cast yields 'a' to 'z'.
                input_->PressKey(char(ev.key.keysym.sym)); // debug keys
            }
            break;
        case SDL_KEYUP:
            if (ev.key.keysym.sym == SDLK_SPACE) input_->Release();
            break;
        case SDL_TEXTINPUT: input_->Type(ev.text.text); break; // input fields (engine/ui)
        default: lifecycle_.Report(engine_.scene(), ev); break; // pause, resume, focus
        }
    }
}

} // namespace engine
