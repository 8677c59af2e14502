/*
 * Tests sound from the volume arithmetic up to playing voices. The mixer tests need no engine:
 * they set group levels and snapshots in decibels and read back the combined result. The source
 * tests run the same script in silent mode and on SDL's dummy driver, where time passes
 * differently, and the system tests work with clips and voice ids directly. Most of these create
 * an Engine and reach the audio system through its platform, with Tick moving playback forward. A
 * last test covers the vibration log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <SDL2/SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Vibration.h"

using namespace engine;

TEST(AudioMixer, VolumeCurveAndGains) {
    struct Case { float volume; float decibels; };
    // The curve is 20 * log10(volume), so 0.5 gives -6.02 dB. It is held between -60 and 0: zero
    // volume has no logarithm and gets the floor, and 2.0 gets the ceiling instead of +6 dB.
    for (Case c : {Case{1.0f, 0.0f}, Case{0.0f, -60.0f}, Case{0.5f, -6.0206f}, Case{2.0f, 0.0f}, Case{0.001f, -60.0f}})
        EXPECT_NEAR(AudioMixer::VolumeToDecibels(c.volume), c.decibels, 1e-3f) << c.volume;
    EXPECT_FLOAT_EQ(AudioMixer::DecibelsToGain(0), 1.0f);
    EXPECT_NEAR(AudioMixer::DecibelsToGain(-20), 0.1f, 1e-6f);
    // By the formula -80 dB would be a gain of 0.0001, but levels this low must give exactly zero,
    // which is real silence.
    EXPECT_EQ(AudioMixer::DecibelsToGain(-80), 0.0f);

    AudioMixer mixer;
    EXPECT_TRUE(mixer.SetFloat("Music", -20));
    EXPECT_TRUE(mixer.SetFloat("Master", -6));
    // An unknown group name is reported through the return value.
    EXPECT_FALSE(mixer.SetFloat("Voices", 0));
    float v = 1;
    EXPECT_TRUE(mixer.GetFloat("Music", v));
    EXPECT_EQ(v, -20);
    // Decibels add where gains multiply: -20 for Music and -6 for Master make -26 dB, a gain of
    // about 0.05.
    EXPECT_NEAR(mixer.GroupGain(AudioGroup::Music), AudioMixer::DecibelsToGain(-26), 1e-6f);
    EXPECT_NEAR(mixer.GroupGain(AudioGroup::Sound), AudioMixer::DecibelsToGain(-6), 1e-6f);
    EXPECT_TRUE(mixer.SetFloat("Sound", AudioMixer::VolumeToDecibels(0)));
    // Master's -6 still applies, so the total is -66 dB, a gain of about 0.0005. The -60 dB alone
    // would sit right at the limit of 0.001.
    EXPECT_LT(mixer.GroupGain(AudioGroup::Sound), 0.001f); // switched off: -60 dB
}

TEST(AudioMixer, SnapshotsMoveGroupsOverTheTransition) {
    AudioMixer mixer;
    std::string error;
    // "Main" names no level for Sound, so snapshots may leave groups out.
    ASSERT_TRUE(mixer.LoadSnapshots(nlohmann::json::parse(
        R"({"format": 1, "snapshots": {"Main": {"Music": 0}, "OtherSound": {"Music": -20, "Sound": -4}}})"), error))
        << error;
    mixer.SetFloat("Music", -3); // the player's setting stays on top of the snapshot
    ASSERT_TRUE(mixer.TransitionTo("OtherSound", 1.0f));
    // Starting a transition changes nothing by itself; the levels move only as Update is given
    // time.
    EXPECT_FLOAT_EQ(mixer.GroupDecibels(AudioGroup::Music), -3);
    mixer.Update(0.5f);
    // Halfway through, the snapshot contributes half of -20 to Music and half of -4 to Sound.
    // Music keeps the player's -3 on top: -3 - 10 = -13.
    EXPECT_FLOAT_EQ(mixer.GroupDecibels(AudioGroup::Music), -13);
    EXPECT_FLOAT_EQ(mixer.GroupDecibels(AudioGroup::Sound), -2);
    // Far more time than the half second left. The blend has to stop at its end, -3 - 20 = -23,
    // and not run past it.
    mixer.Update(2.0f);
    EXPECT_FLOAT_EQ(mixer.GroupDecibels(AudioGroup::Music), -23);
    // A new transition starts from where the levels are now.
    ASSERT_TRUE(mixer.TransitionTo("Main", 0.0f));
    // A transition of zero seconds takes effect at once, without waiting for an Update.
    EXPECT_FLOAT_EQ(mixer.GroupDecibels(AudioGroup::Music), -3);
    EXPECT_EQ(mixer.currentSnapshot(), "Main");
    EXPECT_FALSE(mixer.TransitionTo("Nowhere", 1.0f));
}

TEST(AudioMixer, MalformedSnapshotFilesAreRefused) {
    // In order: a group that does not exist, a level that is not a number, no format entry, and no
    // snapshots entry. Each must return false and also say why.
    for (const char* text : {R"({"format": 1, "snapshots": {"A": {"Voices": 0}}})", R"({"format": 1, "snapshots": {"A": {"Music": "loud"}}})",
                             R"({"snapshots": {}})", R"({"format": 1})"}) {
        AudioMixer mixer;
        std::string error;
        EXPECT_FALSE(mixer.LoadSnapshots(nlohmann::json::parse(text), error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

// Checks the shipped mixer file as a default engine loads it; the names are the snapshots that
// must be available by then.
TEST(AudioMixer, GameMixerFileLoads) {
    Engine engine;
    AudioMixer& mixer = engine.platform().audio().mixer();
    for (const char* s : {"Main", "Gameplay", "OtherSound"}) EXPECT_TRUE(mixer.HasSnapshot(s)) << s;
}

namespace {

class AudioSourceTest : public ::testing::TestWithParam<AudioMode> {
protected:
    // Static because it runs in the constructor's initialiser list, before the engine member
    // exists.
    static EngineConfig Config(AudioMode mode) {
        EngineConfig c;
        c.platform.audio = mode;
        return c;
    }
    AudioSourceTest() : engine(Config(GetParam())) {}
    Engine engine;
    // The scene owns the object and its component, so the returned pointer is good only while the
    // fixture's engine lives.
    AudioSource* Source(const char* clip, bool loop = false) {
        auto* s = engine.scene().CreateObject("Speaker")->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }
};

} // namespace

// Silent mode keeps time by the clip's length; on SDL's dummy driver SDL_mixer plays for real.
TEST_P(AudioSourceTest, PlaysUntilTheClipEndsOrIsStopped) {
    AudioSource* click = Source("Audio/Click"); // 0.05 s
    EXPECT_FALSE(click->isPlaying());
    click->Play();
    EXPECT_TRUE(click->isPlaying());
    if (GetParam() == AudioMode::Silent) {
        // Silent mode counts the ticked time: six ticks are 0.1 s, twice the clip's length.
        for (int i = 0; i < 6; ++i) engine.Tick(1.0f / 60.0f);
    } else {
        // The dummy driver plays in real time, so ticking alone would not finish the clip. Each
        // round waits 10 ms, and the cap of 100 rounds ends the loop after about a second if the
        // sound never stops.
        for (int i = 0; i < 100 && click->isPlaying(); ++i) { SDL_Delay(10); engine.Tick(1.0f / 60.0f); }
    }
    EXPECT_FALSE(click->isPlaying());

    AudioSource* music = Source("Audio/Music1", true);
    music->group = AudioGroup::Music;
    music->Play();
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(music->isPlaying());
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    // Playing again after a stop must work, and it gives the disabling below a running sound to
    // end.
    music->Play();
    music->gameObject()->SetActive(false); // disabling stops the sound
    EXPECT_FALSE(music->isPlaying());
}

TEST_P(AudioSourceTest, MissingClipIsLoggedAndNothingPlays) {
    LogCapture log;
    AudioSource* s = Source("Audio/NoSuchSound");
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Audio/NoSuchSound"));
    // A path that climbs out of the resource folder is treated like any clip that cannot be
    // loaded: Play returns and nothing sounds.
    s->clip = "../../etc/passwd";
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

// Names the two runs after their mode, so a failure reads as Silent or Dummy instead of 0 or 1.
INSTANTIATE_TEST_SUITE_P(Modes, AudioSourceTest, ::testing::Values(AudioMode::Silent, AudioMode::Dummy),
                         [](const auto& info) { return info.param == AudioMode::Silent ? "Silent" : "Dummy"; });

TEST(AudioSystem, DeviceModeFallsBackToTheDummyDriver) {
    // These machines have no sound card: asking for the device must still give working audio.
    // The test environment names the dummy driver; take that away so the real probe runs.
    std::string saved = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    // The old value was copied into a string first, because the pointer from getenv need not stay
    // valid once the variable is removed.
    unsetenv("SDL_AUDIODRIVER");
    // Has to follow the unsetenv: resetting a hint makes SDL fall back to the environment
    // variable, which would bring the dummy driver straight back.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    EngineConfig c;
    c.platform.audio = AudioMode::Device;
    Engine engine(c);
    // Restored only after the engine has picked its driver, so that later tests in the same
    // process see the environment they expect.
    if (!saved.empty()) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    AudioSystem& audio = engine.platform().audio();
    EXPECT_TRUE(audio.deviceOpen());
    VoiceId v = audio.Play(audio.LoadClip("Audio/Shot"), AudioGroup::Sound, 1.0f, false);
    EXPECT_TRUE(audio.IsPlaying(v));
}

// The bounds are loose on purpose: they catch an empty, cut or swapped file while leaving room to
// replace a sound with a similar one.
TEST(AudioSystem, EveryGameSoundExistsWithASensibleLength) {
    Engine engine;
    AudioSystem& audio = engine.platform().audio();
    struct Case { const char* path; float minSeconds, maxSeconds; };
    Case cases[] = {{"Audio/Shot", 0.1f, 0.6f},      {"Audio/Impact", 0.05f, 0.5f}, {"Audio/Blood", 0.1f, 0.8f},
                    {"Audio/Explosion", 0.8f, 3.0f}, {"Audio/Coin", 0.1f, 0.6f},    {"Audio/Click", 0.02f, 0.2f},
                    {"Audio/Land", 0.1f, 0.5f},      {"Audio/Death", 0.4f, 2.0f},   {"Audio/Laser", 0.1f, 1.0f},
                    {"Audio/WheelTick", 0.01f, 0.1f}, {"Audio/Win", 0.6f, 3.0f},    {"Audio/Lose", 0.6f, 3.0f},
                    {"Audio/Music1", 5.0f, 30.0f},   {"Audio/Music2", 5.0f, 30.0f}, {"Audio/Music3", 5.0f, 30.0f}};
    for (const Case& c : cases) {
        auto clip = audio.LoadClip(c.path);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_GE(clip->duration, c.minSeconds) << c.path;
        EXPECT_LE(clip->duration, c.maxSeconds) << c.path;
    }
}

TEST(AudioSystem, StaleVoiceIdsAreHarmless) {
    Engine engine;
    AudioSystem& audio = engine.platform().audio();
    auto clip = audio.LoadClip("Audio/Click");
    VoiceId first = audio.Play(clip, AudioGroup::Sound, 1, false);
    // Ten ticks are about 0.17 s, well past the end of the 0.05 s click, so its voice is free
    // again.
    for (int i = 0; i < 10; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(audio.IsPlaying(first));
    VoiceId second = audio.Play(clip, AudioGroup::Sound, 1, false); // may reuse the slot
    audio.Stop(first);                                              // must not stop the new sound
    EXPECT_TRUE(audio.IsPlaying(second));
    // More sounds than voices: the extra ones take over non-looping voices.
    for (int i = 0; i < AudioSystem::kVoices + 5; ++i) audio.Play(clip, AudioGroup::Sound, 1, false);
    EXPECT_EQ(audio.playingCount(), size_t(AudioSystem::kVoices));
}

TEST(Vibration, RecordsEveryCallWithoutADevice) {
    Engine engine;
    Vibration& v = engine.platform().vibration();
    EXPECT_FALSE(v.hasDevice());
    v.Vibrate();
    v.Vibrate(200, 3.0f);
    // Calls are recorded even though no device is there to act on them. The count must hold before
    // the entries are indexed below.
    ASSERT_EQ(v.callCount(), 2u);
    EXPECT_EQ(v.calls()[1].milliseconds, 200);
    EXPECT_EQ(v.calls()[1].strength, 1.0f); // clamped
    EXPECT_FALSE(v.calls()[0].onDevice);
}
