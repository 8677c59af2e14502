/*
 * Loads WAV clips by resource path, plays them on a fixed pool of voices and tracks when they end,
 * with or without an audio device. Voice slot i is also SDL_mixer channel i, so one index serves
 * both sides. LoadClip fills the cache, Play claims a slot and returns its index with a
 * generation, and later calls go through Find, which refuses ids from an earlier use of that slot.
 * Update has to run every frame to advance the mixer, reapply gains and retire finished voices.
 * Once constructed, deviceOpen_ is true exactly when mode_ is not Silent.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

constexpr int kRate = 44100;

bool OpenMixer() { return Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) == 0; }

// Length of a WAV file in seconds without an audio device (silent mode).
float WavDuration(const std::string& file) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) return -1.0f;
    SDL_FreeWAV(buffer);
    // 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame, so 176400 bytes at 44100 Hz last 1
    // second. A zero divisor yields 0, while -1 is kept for files that cannot be read.
    int bytesPerFrame = int(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    return bytesPerFrame > 0 && spec.freq > 0 ? float(length) / float(bytesPerFrame * spec.freq) : 0.0f;
}

} // namespace

AudioClip::~AudioClip() {
    if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
}

AudioSystem::AudioSystem(AudioMode mode, Resources* resources) : mode_(mode), resources_(resources) {
    voices_.resize(kVoices);
    if (resources_ && resources_->Exists("Audio/Mixer", ResourceKind::Json)) {
        if (auto doc = resources_->LoadJson("Audio/Mixer")) {
            std::string error;
            if (!mixer_.LoadSnapshots(*doc, error))
                Log::Error("Audio: " + resources_->Locate("Audio/Mixer", ResourceKind::Json)->string() + ": " + error);
        }
    }
    if (mode == AudioMode::Silent) return;
    // Headless runs never touch a real device; a windowed run falls back to the dummy driver.
    if (mode == AudioMode::Dummy) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        sdlAudio_ = true;
        deviceOpen_ = OpenMixer();
    }
    if (!deviceOpen_) {
        Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "); using the dummy driver");
        // SDL picks its driver while the subsystem starts, so it has to be shut down before the
        // hint and started again. The error text is read first, ahead of calls that could replace
        // it.
        if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        sdlAudio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        deviceOpen_ = sdlAudio_ && OpenMixer();
    }
    if (!deviceOpen_) {
        Log::Error(std::string("Audio: even the dummy driver failed (") + SDL_GetError() + "); sound is off");
        mode_ = AudioMode::Silent;
        return;
    }
    // One channel per voice: the other methods pass voice indices straight to SDL_mixer as channel
    // numbers.
    Mix_AllocateChannels(kVoices);
    const char* d = SDL_GetCurrentAudioDriver();
    driver_ = d ? d : "unknown";
}

AudioSystem::~AudioSystem() {
    // Channel -1 means all of them. Two flags are needed because the SDL subsystem can be up
    // although the mixer never opened, and each is undone only if it was reached.
    if (deviceOpen_) Mix_HaltChannel(-1);
    voices_.clear();
    clips_.clear(); // chunks go before the device closes
    if (deviceOpen_) Mix_CloseAudio();
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    std::string key(path);
    // The entry exists, as null, before any loading is tried. The failure returns below leave it
    // that way, so a bad path is looked up and logged once and later calls return the cached null.
    auto& slot = clips_[key];
    std::optional<std::filesystem::path> file;
    if (resources_) {
        std::filesystem::path rel = std::filesystem::path(key + ".wav");
        // Keeps lookups under the resource root. The test is textual: two adjacent dots anywhere
        // in the key refuse it.
        if (!rel.is_absolute() && key.find("..") == std::string::npos && std::filesystem::exists(resources_->root() / rel))
            file = resources_->root() / rel;
    }
    if (!file) {
        Log::Error("Audio: clip \"" + key + "\" not found (expected " +
                   (resources_ ? (resources_->root() / (key + ".wav")).string() : key + ".wav") + ")");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->path = key;
    clip->duration = WavDuration(file->string());
    if (clip->duration < 0) {
        Log::Error("Audio: cannot read " + file->string() + ": " + SDL_GetError());
        return nullptr;
    }
    if (mode_ != AudioMode::Silent) {
        clip->chunk = Mix_LoadWAV(file->string().c_str());
        if (!clip->chunk) {
            Log::Error("Audio: cannot load " + file->string() + ": " + Mix_GetError());
            return nullptr;
        }
    }
    slot = clip;
    return slot;
}

AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
    if (!id.valid() || id.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[id.slot];
    return v.generation == id.generation ? &v : nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
    return const_cast<AudioSystem*>(this)->Find(id);
}

VoiceId AudioSystem::Play(const std::shared_ptr<const AudioClip>& clip, AudioGroup group, float volume, bool loop) {
    if (!clip) return {};
    // A free voice, else the one that has played longest... simply the first non-looping one.
    int chosen = -1;
    for (int i = 0; i < kVoices && chosen < 0; ++i)
        if (!voices_[size_t(i)].playing) chosen = i;
    for (int i = 0; i < kVoices && chosen < 0; ++i)
        if (!voices_[size_t(i)].loop) chosen = i;
    if (chosen < 0) return {};
    Voice& v = voices_[size_t(chosen)];
    if (v.playing && deviceOpen_) Mix_HaltChannel(chosen);
    // Ids handed out for the slot's previous sound stop matching in Find. The counter starts at 1,
    // so the first sound in a slot gets 2, and 0 stays free to mark an invalid id.
    ++v.generation;
    v.clip = clip;
    v.group = group;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.loop = loop;
    v.playing = true;
    v.remaining = clip->duration;
    if (deviceOpen_ && clip->chunk) {
        // A channel keeps its volume from one sound to the next, so the gain is set before
        // playback starts; otherwise the first samples would use the old one.
        ApplyGain(chosen);
        if (Mix_PlayChannel(chosen, static_cast<Mix_Chunk*>(clip->chunk), loop ? -1 : 0) < 0) {
            v.playing = false;
            return {};
        }
    }
    return {uint32_t(chosen), v.generation};
}

void AudioSystem::Stop(VoiceId id) {
    Voice* v = Find(id);
    if (!v || !v->playing) return;
    v->playing = false;
    if (deviceOpen_) Mix_HaltChannel(int(id.slot));
}

bool AudioSystem::IsPlaying(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->playing;
}

void AudioSystem::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) {
        v->volume = std::clamp(volume, 0.0f, 1.0f);
        if (deviceOpen_) ApplyGain(int(id.slot));
    }
}

size_t AudioSystem::playingCount() const {
    return size_t(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; }));
}

void AudioSystem::ApplyGain(int channel) {
    const Voice& v = voices_[size_t(channel)];
    // Clamped before the conversion: boosted groups can ask for more than the full volume.
    float gain = std::clamp(v.volume * mixer_.GroupGain(v.group), 0.0f, 1.0f);
    // Adding 0.5 rounds to the nearest step: with a maximum of 128, a gain of 0.7 gives 89.6 +
    // 0.5, cut to 90.
    Mix_Volume(channel, int(gain * MIX_MAX_VOLUME + 0.5f));
}

void AudioSystem::Update(float realDelta) {
    // Moves group gains first, so ApplyGain below uses this frame's values.
    mixer_.Update(realDelta);
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[size_t(i)];
        if (!v.playing) continue;
        if (deviceOpen_) {
            if (!Mix_Playing(i)) v.playing = false;
            else ApplyGain(i);
        } else if (!v.loop) {
            // Without a device the clip's own length decides: 0.5 s left and a delta of 0.2 ends
            // on the third update. Looping voices run until Stop or reuse.
            v.remaining -= realDelta;
            if (v.remaining <= 0.0f) v.playing = false;
        }
        // Drops the voice's share in the clip as soon as it ends by itself.
        if (!v.playing) v.clip.reset();
    }
}

} // namespace engine
