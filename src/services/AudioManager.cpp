/*
 * Turns sound requests into playback on the authored audio sources and keeps two mixer volumes in
 * step with the stored switches. Awake subscribes to the click and clip events, then applies the
 * saved music and sound state. Switching off only lowers a mixer volume; no source is stopped. A
 * request whose source is unset does nothing.
 */
#include "services/AudioManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Platform.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/RxManager.h"

namespace slowshot {

namespace {
engine::SettingsStore* Store() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->settings() : nullptr;
}
// With no current engine this returns false, so the static switch queries answer "on".
bool KeyPresent(const char* key) {
    engine::SettingsStore* s = Store();
    return s && s->HasKey(key);
}
} // namespace

void AudioManager::Awake() {
    RxManager::playAudioE.Subscribe([this](const std::string& clip) {
        if (engine::AudioSource* s = audioSound.Get()) {
            s->SetClip(clip);
            s->Play();
        }
    }).AddTo(this);
    RxManager::audioClick.Subscribe([this](bool) { PlayClickAudio(); }).AddTo(this);
    SetMusic(IsMusicOn() ? 1.0f : 0.0f);
    SetSoundEffect(IsSoundOn() ? 1.0f : 0.0f);
}

bool AudioManager::IsMusicOn() { return !KeyPresent(KEY_MUSIC); }
bool AudioManager::IsSoundOn() { return !KeyPresent(KEY_SOUND); }
bool AudioManager::IsVibrationOn() { return !KeyPresent(KEY_VIBRATION); }

void AudioManager::SetAudio(const std::string& parameter, float volume) {
    engine().platform().audio().mixer().SetFloat(parameter, engine::AudioMixer::VolumeToDecibels(volume));
}

// Only the key's presence counts, not its value: a present key is deleted and the volume goes to
// 1, an absent one is written and the volume goes to 0.
void AudioManager::Toggle(const char* key, const char* parameter) {
    engine::SettingsStore& s = engine().settings();
    if (s.HasKey(key)) {
        SetAudio(parameter, 1.0f);
        s.DeleteKey(key);
    } else {
        s.SetInt(key, 1);
        SetAudio(parameter, 0.0f);
    }
    s.Save();
}

void AudioManager::SetVibrationOnorOff() {
    engine::SettingsStore& s = engine().settings();
    if (s.HasKey(KEY_VIBRATION)) s.DeleteKey(KEY_VIBRATION);
    else s.SetInt(KEY_VIBRATION, 1);
    s.Save();
}

const std::string& AudioManager::ClipForLevel(int level) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    if (clipGamePlays.empty()) return none;
    // C++ remainders keep the sign of `level`, hence the added count: with 3 clips, level 4 gives
    // index 1, and level -1 gives -1, then 2.
    int n = int(clipGamePlays.size());
    return clipGamePlays[size_t(((level % n) + n) % n)];
}

void AudioManager::SetAudioGamePlay(int level) {
    engine::AudioSource* music = audioGamePlay.Get();
    if (!music || clipGamePlays.empty()) return;
    music->SetClip(ClipForLevel(level));
    music->Play();
}

void AudioManager::StopAudioGamePlay() {
    if (engine::AudioSource* music = audioGamePlay.Get()) music->Stop();
}

void AudioManager::ResumeAudioGamePlay() {
    engine::AudioSource* music = audioGamePlay.Get();
    // Skips a source without a clip or one already playing, so repeated calls leave running music
    // alone.
    if (music && !music->clip.empty() && !music->isPlaying()) music->Play();
}

void AudioManager::Play(const engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.Get()) s->Play();
}

void AudioManager::PlayClickAudio() { Play(audioSourceClick); }
void AudioManager::PlayAudioEffectGun() { Play(audioSourceEffectGun); }

void AudioManager::SetAndPlaySoundOther(const std::string& clip) {
    if (engine::AudioSource* s = audioOtherSound.Get()) {
        s->SetClip(clip);
        s->Play();
    }
}

} // namespace slowshot
