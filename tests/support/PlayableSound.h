#pragma once
// Whether an authored sound can play as it is meant to: the source is there, names a clip that
// loads from the game's resources and holds sound, is not silent, and goes through the mixer
// group and looping it is meant to.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

/// Empty when `source` plays as meant; otherwise what keeps it from playing so.
inline std::string WhyUnplayable(engine::Engine& e, const engine::AudioSource* source, engine::AudioGroup group, bool loop) {
    if (!source) return "no audio source";
    if (source->clip.empty()) return "the source names no clip";
    auto clip = e.platform().audio().LoadClip(source->clip);
    if (!clip) return "clip \"" + source->clip + "\" does not load";
    if (clip->duration <= 0.0f) return "clip \"" + source->clip + "\" holds no sound";
    if (source->volume <= 0.0f) return "the source's volume is 0";
    if (source->group != group)
        return std::string("the source goes through the ") + engine::EnumNames<engine::AudioGroup>::names[size_t(source->group)] +
               " group, not " + engine::EnumNames<engine::AudioGroup>::names[size_t(group)];
    if (source->loop != loop) return loop ? "the source does not loop" : "the source loops";
    return "";
}
