/*
 * Computes the loudness of each audio group from two layers in decibels: snapshot levels that fade
 * over time and parameters set directly. TransitionTo records the start and end of a fade, Update
 * moves the current levels between them, and the gain functions read whatever the levels are at
 * that moment. A fade therefore advances only as Update is called.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
int GroupIndex(std::string_view name) {
    const auto& names = EnumNames<AudioGroup>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return int(i);
    return -1;
}
} // namespace

// Starts with a snapshot that matches the zeroed levels, so the current snapshot's name can be
// found from the outset.
AudioMixer::AudioMixer() { AddSnapshot("Default", {0, 0, 0}); target_ = "Default"; }

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    int i = GroupIndex(parameter);
    // A NaN or infinite value is refused like an unknown name, and the old level stays.
    if (i < 0 || !std::isfinite(decibels)) return false;
    parameters_[size_t(i)] = std::max(decibels, kSilenceDb);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    int i = GroupIndex(parameter);
    if (i < 0) return false;
    decibels = parameters_[size_t(i)];
    return true;
}

void AudioMixer::AddSnapshot(std::string name, const Levels& levels) {
    // A fade already running towards this snapshot keeps the levels it copied when it began.
    for (Snapshot& s : snapshots_)
        if (s.name == name) { s.levels = levels; return; }
    snapshots_.push_back({std::move(name), levels});
}

bool AudioMixer::LoadSnapshots(const nlohmann::json& doc, std::string& error) {
    // Each value's type is checked before it is read, and a bad file adds no snapshot at all.
    if (!doc.is_object()) { error = "/: expected an object"; return false; }
    if (!doc.contains("format") || doc["format"] != 1) { error = "/format: expected format 1"; return false; }
    if (!doc.contains("snapshots") || !doc["snapshots"].is_object()) {
        error = "/snapshots: expected an object of snapshots";
        return false;
    }
    std::vector<Snapshot> read;
    try { // the last line: nothing below throws on a checked value
        for (auto it = doc["snapshots"].begin(); it != doc["snapshots"].end(); ++it) {
            Levels levels{0, 0, 0};
            if (!it.value().is_object()) { error = "/snapshots/" + it.key() + ": expected an object"; return false; }
            for (auto g = it.value().begin(); g != it.value().end(); ++g) {
                int i = GroupIndex(g.key());
                if (i < 0) { error = "/snapshots/" + it.key() + "/" + g.key() + ": unknown group"; return false; }
                float decibels = 0;
                if (!ReadFiniteFloat(g.value(), decibels) || decibels > kLoudestDb) {
                    error = "/snapshots/" + it.key() + "/" + g.key() + ": expected decibels up to +20";
                    return false;
                }
                // Too quiet is clamped but too loud is refused: -200 is stored as -80, while 25
                // fails the whole file.
                levels[size_t(i)] = std::max(decibels, kSilenceDb);
            }
            read.push_back({it.key(), levels});
        }
    } catch (const std::exception& e) {
        error = std::string("/snapshots: ") + e.what();
        return false;
    }
    // Snapshots are added only once the whole document has been read.
    for (Snapshot& s : read) AddSnapshot(std::move(s.name), s.levels);
    return true;
}

const AudioMixer::Snapshot* AudioMixer::Find(std::string_view name) const {
    for (const Snapshot& s : snapshots_)
        if (s.name == name) return &s;
    return nullptr;
}

bool AudioMixer::HasSnapshot(std::string_view name) const { return Find(name) != nullptr; }

bool AudioMixer::TransitionTo(std::string_view name, float seconds) {
    const Snapshot* s = Find(name);
    if (!s) return false;
    target_ = s->name;
    // Starting from the current levels, not the old target, lets a new fade interrupt another
    // without a jump.
    from_ = snapshotLevels_;
    to_ = s->levels;
    elapsed_ = 0.0f;
    duration_ = std::max(seconds, 0.0f);
    // Update returns at once for a zero duration, which also avoids dividing by it, so the levels
    // must be set here.
    if (duration_ == 0.0f) snapshotLevels_ = to_;
    return true;
}

void AudioMixer::Update(float realDelta) {
    if (elapsed_ >= duration_) return;
    elapsed_ = std::min(elapsed_ + std::max(realDelta, 0.0f), duration_);
    float t = elapsed_ / duration_;
    // The fade is linear in decibels: from 0 to -12 over 2 s, the level after 0.5 s is -3.
    for (size_t i = 0; i < kGroups; ++i) snapshotLevels_[i] = from_[i] + (to_[i] - from_[i]) * t;
}

float AudioMixer::GroupDecibels(AudioGroup group) const {
    size_t i = size_t(group);
    return std::max(snapshotLevels_[i] + parameters_[i], kSilenceDb);
}

float AudioMixer::GroupGain(AudioGroup group) const {
    float db = GroupDecibels(group);
    // Adding decibels multiplies gains: a group at -6 under Master at -6 gives -12 dB, a gain of
    // about 0.25.
    if (group != AudioGroup::Master) db += GroupDecibels(AudioGroup::Master);
    return DecibelsToGain(db);
}

float AudioMixer::DecibelsToGain(float decibels) {
    // Gives exact silence at the floor, where the formula would still return 0.0001.
    if (decibels <= kSilenceDb) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

// The lower clamp keeps log10 away from zero; a volume of 0.5 gives about -6 dB.
float AudioMixer::VolumeToDecibels(float volume) { return 20.0f * std::log10(std::clamp(volume, 0.001f, 1.0f)); }

} // namespace engine
