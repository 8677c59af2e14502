#pragma once
// Volume groups (master, music, sound) in decibels. Each group's level is the sum of
//  - its snapshot level, moved by TransitionTo(snapshot, seconds) over real time, and
//  - its exposed parameter ("Master", "Music", "Sound"), set by the game's settings.
// Music and Sound are also attenuated by Master. Snapshots come from "Audio/Mixer":
//   { "format": 1, "snapshots": { "Main": { "Music": 0, "Sound": 0 }, "OtherSound": { "Music": -12 } } }
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"

namespace engine {

enum class AudioGroup { Master, Music, Sound };
template <> struct EnumNames<AudioGroup> { static constexpr std::array names{"Master", "Music", "Sound"}; };

class AudioMixer {
public:
    static constexpr size_t kGroups = 3;
    using Levels = std::array<float, kGroups>; // dB per group, AudioGroup order
    /// Anything at or below this is silence.
    static constexpr float kSilenceDb = -80.0f;
    /// The loudest a snapshot may set a group (a file asking for more is refused).
    static constexpr float kLoudestDb = 20.0f;

    AudioMixer();

    /// Sets an exposed parameter ("Master", "Music", "Sound") in dB; false for an unknown name.
    bool SetFloat(std::string_view parameter, float decibels);
    /// Reads an exposed parameter; false for an unknown name.
    bool GetFloat(std::string_view parameter, float& decibels) const;

    /// Adds or replaces a snapshot; groups it does not name stay at 0 dB.
    void AddSnapshot(std::string name, const Levels& levels);
    /// Reads snapshots from a parsed "Audio/Mixer" file; false (with `error`) when malformed.
    bool LoadSnapshots(const nlohmann::json& doc, std::string& error);
    bool HasSnapshot(std::string_view name) const;
    /// Moves the snapshot levels to `name` over `seconds` of real time; false for an unknown name.
    bool TransitionTo(std::string_view name, float seconds);
    const std::string& currentSnapshot() const { return target_; }

    /// Advances a running transition.
    void Update(float realDelta);

    /// The group's own level in dB (snapshot + parameter), without Master.
    float GroupDecibels(AudioGroup group) const;
    /// Linear gain for a sound routed to `group` (Master applied to Music and Sound).
    float GroupGain(AudioGroup group) const;

    static float DecibelsToGain(float decibels);
    /// The game's volume curve: 20 log10(clamp(v, 0.001, 1)): 1 -> 0 dB, 0 -> -60 dB.
    static float VolumeToDecibels(float volume);

private:
    struct Snapshot { std::string name; Levels levels; };
    const Snapshot* Find(std::string_view name) const;

    std::vector<Snapshot> snapshots_;
    Levels parameters_{0, 0, 0};
    Levels snapshotLevels_{0, 0, 0};
    Levels from_{0, 0, 0}, to_{0, 0, 0};
    float elapsed_ = 0.0f, duration_ = 0.0f;
    std::string target_;
};

} // namespace engine
