/*
 * Opens the first haptic device that can rumble, if asked to, and plays buzzes on it while
 * recording each request, played or not.
 */
#include "engine/platform/Vibration.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

Vibration::Vibration(bool useDevice) {
    calls_.reserve(64);
    if (!useDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    subsystem_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        // A device that opens but cannot rumble is closed at once, so at most one stays open.
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) haptic_ = h;
        else if (h) SDL_HapticClose(h);
    }
    if (haptic_) Log::Info(std::string("Vibration: using ") + SDL_HapticName(0));
}

Vibration::~Vibration() {
    if (haptic_) SDL_HapticClose(haptic_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void Vibration::Vibrate(int milliseconds, float strength) {
    milliseconds = std::max(milliseconds, 0);
    strength = std::clamp(strength, 0.0f, 1.0f);
    bool played = haptic_ && SDL_HapticRumblePlay(haptic_, strength, Uint32(milliseconds)) == 0;
    // Vibrate(-5, 2.0f) is recorded as 0 ms at strength 1, with played false when no device is
    // open.
    calls_.push_back({milliseconds, strength, played});
}

} // namespace engine
