#pragma once
// The game's sound: the level music, event sounds, button clicks and other one-off sounds,
// and the music and sound switches of the settings dialog. A switch is off while its key
// ("MUSIC", "SOUND", "VIBRATION") is present in the settings store.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "foundation/SingletonDontDestroy.h"

namespace slowshot {

class AudioManager : public SingletonDontDestroy<AudioManager> {
public:
    static constexpr const char* KEY_MUSIC = "MUSIC";
    static constexpr const char* KEY_SOUND = "SOUND";
    static constexpr const char* KEY_VIBRATION = "VIBRATION";

    /// Level music by level number (level mod count).
    std::vector<std::string> clipGamePlays;
    engine::Ref<engine::AudioSource> audioSound, audioOtherSound, audioSourceClick, audioSourceEffectGun, audioGamePlay;

    static void Reflect(engine::TypeBuilder<AudioManager>& t) {
        t.Field("clipGamePlays", &AudioManager::clipGamePlays)
            .Field("audioSound", &AudioManager::audioSound)
            .Field("audioOtherSound", &AudioManager::audioOtherSound)
            .Field("audioSourceClick", &AudioManager::audioSourceClick)
            .Field("audioSourceEffectGun", &AudioManager::audioSourceEffectGun)
            .Field("audioGamePlay", &AudioManager::audioGamePlay);
    }

    /// Plays the music of level `level`, the one about to be played.
    void SetAudioGamePlay(int level);
    /// Stops the level music while another tune stands in for it (the level end's offer music).
    void StopAudioGamePlay();
    /// Plays the level music again, from its start, when it was stopped.
    void ResumeAudioGamePlay();
    /// The music of level `level` (clip level mod count), or empty when there are no clips.
    const std::string& ClipForLevel(int level) const;
    void SetMusic(float volume) { SetAudio("Music", volume); }
    void SetSoundEffect(float volume) { SetAudio("Sound", volume); }
    void SetMusicOnorOff() { Toggle(KEY_MUSIC, "Music"); }
    void SetSoundOnorOff() { Toggle(KEY_SOUND, "Sound"); }
    void SetVibrationOnorOff();
    void PlayClickAudio();
    void SetAndPlaySoundOther(const std::string& clip);
    void PlayAudioEffectGun();

    static bool IsMusicOn();
    static bool IsSoundOn();
    /// The player's shots and death vibrate the phone only while this is on.
    static bool IsVibrationOn();

    /// Sets the mixer parameter to 20 log10(clamp(v, 0.001, 1)) dB: 1 -> 0 dB, 0 -> -60 dB.
    void SetAudio(const std::string& parameter, float volume);

    void Awake() override;

private:
    void Toggle(const char* key, const char* parameter);
    static void Play(const engine::Ref<engine::AudioSource>& source);
};

} // namespace slowshot
