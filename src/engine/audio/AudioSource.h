#pragma once
// Plays one clip at a time on its object: clip by resource path, volume, loop, the mixer
// group it goes through. Stops when disabled.
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class AudioSource : public Component {
public:
    /// Resource path of the clip ("Audio/Shot").
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    AudioGroup group = AudioGroup::Sound;

    static void Reflect(TypeBuilder<AudioSource>& t) {
        t.Field("clip", &AudioSource::clip)
            .Field("volume", &AudioSource::volume)
            .Field("loop", &AudioSource::loop)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Field("group", &AudioSource::group);
    }

    /// Plays `clip` from the start (stopping what this source was playing).
    void Play();
    void Stop();
    bool isPlaying() const;
    /// Changes the clip; a playing source keeps playing the old one until Play or Stop.
    void SetClip(std::string path) { clip = std::move(path); }
    /// Applies a changed `volume` to the playing sound.
    void SetVolume(float v);

    /// Loads the clip, so that the first Play in a level does not read the file in its frame.
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    AudioSystem* system() const;
    VoiceId voice_;
};

} // namespace engine
