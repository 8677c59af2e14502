#pragma once
// Which animations a character plays: numbered tracks, each with a current entry,
// an optional entry it is mixing out of, and a queue of entries to follow.
//
// Frame order: Update(dt) advances time and fires events and completions (after
// all tracks have advanced, so listeners may set animations), Apply(skeleton)
// poses the bones. Tracks apply in ascending number: a higher track overrides the
// bones and slots it keys, lower tracks show through everywhere else.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/reactive/Subject.h"

namespace engine {

class Skeleton;
class AnimationState;

/// One animation scheduled on a track. Pointers stay valid while the entry plays
/// or waits in the queue; after onEnd the entry is recycled for a later animation.
class TrackEntry {
public:
    const Animation* animation() const { return animation_; }
    int track() const { return track_; }
    bool loop = false;
    /// Playback speed of this entry, multiplied by the state's timeScale.
    float timeScale = 1.0f;
    /// Seconds of mixing in from the previous entry of the track.
    float mixDuration = 0.0f;
    /// Weight of this entry over the tracks below it.
    float alpha = 1.0f;
    /// Seconds (track time of the previous entry) before a queued entry starts.
    float delay = 0.0f;
    /// Seconds this entry has played (scaled by its and the state's timeScale).
    float trackTime = 0.0f;
    /// Time within the animation: trackTime, wrapped when looping, held at the end otherwise.
    float AnimationTime() const;
    /// Number of times the animation has reached its end.
    int completions() const { return completions_; }

    /// Named events keyed in the animation, once each time playback passes them.
    std::function<void(TrackEntry&, const EventData&)> onEvent;
    /// Each time the animation reaches its end (every cycle when looping).
    std::function<void(TrackEntry&)> onComplete;
    /// When the entry stops for good (replaced and mixed out, or cleared).
    std::function<void(TrackEntry&)> onEnd;

private:
    friend class AnimationState;
    void Reset();
    const Animation* animation_ = nullptr;
    int track_ = 0;
    float mixTime = 0.0f;
    float lastTime = -1.0f;     // trackTime at the previous update, for event ranges
    int completions_ = 0;
    TrackEntry* mixingFrom = nullptr;
    TrackEntry* next = nullptr;
    bool ended = false;
};

struct SkeletonEvent {
    TrackEntry* entry;
    const EventData* event;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// Replaces the track's animation (mixing out of the current one). Unknown
    /// names log an error naming skeleton and animation, keep the track as it is
    /// and return nullptr.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* SetAnimation(int track, const Animation* animation, bool loop);
    /// Queues an animation after the last one of the track. delay > 0: seconds after
    /// the previous entry started; delay <= 0: when the previous one completes, plus delay.
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    TrackEntry* AddAnimation(int track, const Animation* animation, bool loop, float delay);
    /// Stops a track (its bones fall back to lower tracks / the setup pose).
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track) const;
    int trackCount() const { return int(tracks_.size()); }

    /// Playback speed of the whole skeleton.
    float timeScale = 1.0f;

    void Update(float deltaSeconds);
    /// Poses the skeleton's bones and slots from every track (over what it holds:
    /// call Skeleton::SetToSetupPose first).
    void Apply(Skeleton& skeleton) const;

    const SkeletonData& data() const { return *data_; }

    /// Every named event of every track.
    Subject<SkeletonEvent> events;
    /// Every completion of every track.
    Subject<TrackEntry*> completions;

private:
    TrackEntry* NewEntry(int track, const Animation* animation, bool loop, TrackEntry* last);
    void Free(TrackEntry* e);
    void FreeChain(TrackEntry* e);
    void EndEntry(TrackEntry* e);
    void SetCurrent(int track, TrackEntry* e);
    void Advance(TrackEntry* e, float delta, bool current);
    void ApplyEntry(Skeleton& skeleton, const TrackEntry& e, float keyedAlpha, float alphaOther,
                    const Animation* over) const;
    void Dispatch();

    static constexpr size_t kWarmEntries = 12;
    std::shared_ptr<const SkeletonData> data_;
    std::vector<TrackEntry*> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> pool_;
    std::vector<TrackEntry*> free_;
    enum class QueuedKind : uint8_t { Event, Complete, End };
    struct Queued { QueuedKind kind; TrackEntry* entry; const EventData* event; };
    std::vector<Queued> queue_;
    bool dispatching_ = false;
};

} // namespace engine
