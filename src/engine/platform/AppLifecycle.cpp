/*
 * Maps SDL events onto two stored flags, paused and focused, and messages the scene only when a
 * flag changes.
 */
#include "engine/platform/AppLifecycle.h"

#include <SDL.h>

#include "engine/core/Scene.h"

namespace engine {

// True means the event was recognised, even if nothing was sent: minimising and then entering the
// background pauses once, yet both return true.
bool AppLifecycle::Report(Scene& scene, const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: SetPaused(scene, true); return true;
    case SDL_APP_WILLENTERFOREGROUND: return true; // the resume comes with "did enter"
    case SDL_APP_DIDENTERFOREGROUND: SetPaused(scene, false); return true;
    case SDL_WINDOWEVENT:
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: SetPaused(scene, true); return true;
        case SDL_WINDOWEVENT_RESTORED: SetPaused(scene, false); return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(scene, true); return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(scene, false); return true;
        default: return false;
        }
    default: return false;
    }
}

void AppLifecycle::SetPaused(Scene& scene, bool paused) {
    if (paused == paused_) return;
    // Stored before sending, so a component that reports the same state from its handler returns
    // at the check above.
    paused_ = paused;
    scene.SendApplicationPause(paused);
}

void AppLifecycle::SetFocused(Scene& scene, bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    scene.SendApplicationFocus(focused);
}

} // namespace engine
