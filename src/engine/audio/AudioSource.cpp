#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace engine {

AudioSystem* AudioSource::system() const {
    Engine* e = gameObject() ? scene().engine() : nullptr;
    return e ? &e->platform().audio() : nullptr;
}

void AudioSource::Play() {
    AudioSystem* a = system();
    if (!a) return;
    a->Stop(voice_);
    voice_ = clip.empty() ? VoiceId{} : a->Play(a->LoadClip(clip), group, volume, loop);
}

void AudioSource::Stop() {
    if (AudioSystem* a = system()) a->Stop(voice_);
    voice_ = {};
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = system();
    return a && a->IsPlaying(voice_);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (AudioSystem* a = system()) a->SetVolume(voice_, v);
}

void AudioSource::Awake() {
    // Objects awake while their level or panel is built; a pooled source's first sound then
    // costs no file read or allocation in the frame it plays.
    if (AudioSystem* a = system(); a && !clip.empty()) a->LoadClip(clip);
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine
