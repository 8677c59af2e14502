#pragma once
// Plays clips through SDL_mixer (on the audio device or SDL's dummy driver) or, in silent
// mode, only keeps time so "is playing" still answers truthfully. Clips are loaded by
// resource path: "Audio/Shot" -> resources/Audio/Shot.wav. Voices follow the mixer's group
// gains every frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/platform/PlatformConfig.h"

namespace engine {

class Resources;

struct AudioClip {
    std::string path;
    float duration = 0.0f; // seconds
    void* chunk = nullptr; // Mix_Chunk*, when a device is open
    ~AudioClip();
};

/// A playing sound; stale ids are harmless.
struct VoiceId {
    uint32_t slot = 0, generation = 0;
    bool valid() const { return generation != 0; }
};

class AudioSystem {
public:
    AudioSystem(AudioMode mode, Resources* resources);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioMixer& mixer() { return mixer_; }
    /// "silent", "dummy" or the SDL driver in use.
    const std::string& driver() const { return driver_; }
    bool deviceOpen() const { return deviceOpen_; }

    /// The clip at a resource path, cached; nullptr (logged once) when missing or unreadable.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view path);
    /// Whether the clip at the path was read (or found missing) already: LoadClip reads a file
    /// the first time, on the main thread.
    bool ClipRead(std::string_view path) const { return clips_.find(path) != clips_.end(); }

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, AudioGroup group, float volume, bool loop);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    void SetVolume(VoiceId voice, float volume);
    size_t playingCount() const;

    /// Once per frame: mixer transitions, voice gains, finished voices.
    void Update(float realDelta);

    static constexpr int kVoices = 32;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        AudioGroup group = AudioGroup::Sound;
        float volume = 1.0f;
        bool loop = false;
        bool playing = false;
        float remaining = 0.0f; // silent mode
        uint32_t generation = 1;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void ApplyGain(int channel);

    AudioMode mode_;
    Resources* resources_;
    AudioMixer mixer_;
    bool sdlAudio_ = false;
    bool deviceOpen_ = false;
    std::string driver_ = "silent";
    std::vector<Voice> voices_;
    // Looked up by string_view (transparent hash), so playing a loaded clip allocates nothing.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>, PathHash, std::equal_to<>> clips_; // null = failed
};

} // namespace engine
