#pragma once
// Turns the window system's events into the application's life cycle for the scene's
// components (OnApplicationPause, OnApplicationFocus; the quit is sent by the Engine when it
// shuts down). Minimising the window pauses the game and restoring it resumes it; platforms
// that send background and foreground events (phones) pause and resume on those. A pause
// that is reported already is not reported again (minimised while in the background, say).
union SDL_Event;

namespace engine {

class Scene;

class AppLifecycle {
public:
    /// Reports what `ev` means for the life cycle to every active component; false when the
    /// event is not a life-cycle event.
    bool Report(Scene& scene, const SDL_Event& ev);
    /// Sends a pause (true) or resume (false) unless the game is in that state already.
    void SetPaused(Scene& scene, bool paused);
    /// Sends a focus change unless it is the state already.
    void SetFocused(Scene& scene, bool focused);

    bool paused() const { return paused_; }
    bool focused() const { return focused_; }

private:
    bool paused_ = false;
    bool focused_ = true;
};

} // namespace engine
