/*
 * Plays skeleton animations on numbered tracks. Each track points to its current entry, which
 * links back through mixingFrom to the entries it fades out of and forward through next to those
 * queued behind it. SetAnimation and AddAnimation build these links, Update moves time on and
 * queues events, completions and ends, and Dispatch hands them to listeners and then recycles the
 * ended entries. Apply blends the result into a Skeleton, starting from the values it already has.
 * Entry pointers given to callers belong to the pool and may be reused once their end has been
 * dispatched.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Brings an angle into [-180, 180) so a rotation blend takes the short way round. 350 becomes
// fmod(530, 360) - 180 = -10. fmod keeps the sign of its input, so -190 gives -10 first, is lifted
// to 350 and ends as 170.
float WrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}
constexpr int kMaxTracks = 16; // tracks are numbered; a typo like 500 should not grow a table
} // namespace

float TrackEntry::AnimationTime() const {
    float dur = animation_ ? animation_->duration : 0.0f;
    if (dur <= 0.0f) return 0.0f;
    if (loop) return std::fmod(trackTime, dur);
    return std::min(trackTime, dur);
}

void TrackEntry::Reset() {
    loop = false;
    timeScale = 1.0f;
    mixDuration = 0.0f;
    alpha = 1.0f;
    delay = 0.0f;
    trackTime = 0.0f;
    onEvent = nullptr;
    onComplete = nullptr;
    onEnd = nullptr;
    animation_ = nullptr;
    track_ = 0;
    mixTime = 0.0f;
    lastTime = -1.0f;
    completions_ = 0;
    mixingFrom = nullptr;
    next = nullptr;
    ended = false;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    tracks_.reserve(8);
    queue_.reserve(32);
    // Entries made with the skeleton (while its level loads): a few tracks, each mixing from
    // the one before and with one queued, then take recycled entries in steady state.
    pool_.reserve(kWarmEntries);
    free_.reserve(kWarmEntries);
    for (size_t i = 0; i < kWarmEntries; ++i) {
        pool_.push_back(std::make_unique<TrackEntry>());
        free_.push_back(pool_.back().get());
    }
}

AnimationState::~AnimationState() = default;

TrackEntry* AnimationState::NewEntry(int track, const Animation* animation, bool loop, TrackEntry* last) {
    TrackEntry* e;
    if (!free_.empty()) {
        e = free_.back();
        free_.pop_back();
    } else {
        pool_.push_back(std::make_unique<TrackEntry>());
        e = pool_.back().get();
    }
    e->Reset();
    e->animation_ = animation;
    e->track_ = track;
    e->loop = loop;
    e->mixDuration = last ? data_->MixDuration(last->animation_, animation) : 0.0f;
    return e;
}

void AnimationState::Free(TrackEntry* e) {
    e->Reset();
    free_.push_back(e);
}

// The flag lets an entry be queued for its end once; a second End would put it in free_ twice, and
// two tracks could then share it. The entry stays intact until Dispatch recycles it.
void AnimationState::EndEntry(TrackEntry* e) {
    if (!e || e->ended) return;
    e->ended = true;
    queue_.push_back({QueuedKind::End, e, nullptr});
}

// Ends e and what it mixes out of, but not entries queued in next. The links are left in place, so
// the caller must clear its own pointer to e before Dispatch recycles the chain.
void AnimationState::FreeChain(TrackEntry* e) {
    while (e) {
        TrackEntry* from = e->mixingFrom;
        EndEntry(e);
        e = from;
    }
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    return track >= 0 && size_t(track) < tracks_.size() ? tracks_[size_t(track)] : nullptr;
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* a = data_->FindAnimation(name);
    if (!a) {
        Log::Error("Skeleton \"" + data_->name() + "\" has no animation \"" + std::string(name) + "\"");
        return nullptr;
    }
    return SetAnimation(track, a, loop);
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation* animation, bool loop) {
    if (!animation || track < 0 || track >= kMaxTracks) {
        Log::Error("Skeleton \"" + data_->name() + "\": cannot play on track " + std::to_string(track));
        return nullptr;
    }
    if (size_t(track) >= tracks_.size()) tracks_.resize(size_t(track) + 1, nullptr);
    TrackEntry* current = tracks_[size_t(track)];
    TrackEntry* from = nullptr;
    if (current) {
        // Queued entries never start once the track is set anew.
        for (TrackEntry* q = current->next; q;) {
            TrackEntry* n = q->next;
            EndEntry(q);
            q = n;
        }
        current->next = nullptr;
        // With idle playing, setting walk (with a mix time) and then run before the next Update
        // makes run fade out of idle, and walk is ended.
        if (current->lastTime < 0.0f && current->mixingFrom) {
            // Replaced before it ever played: mix from what it was mixing out of.
            from = current->mixingFrom;
            current->mixingFrom = nullptr;
            EndEntry(current);
        } else {
            from = current;
        }
    }
    TrackEntry* e = NewEntry(track, animation, loop, from);
    e->mixingFrom = from;
    if (from && e->mixDuration <= 0.0f) {
        FreeChain(from);
        e->mixingFrom = nullptr;
    }
    tracks_[size_t(track)] = e;
    Dispatch();
    return e;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const Animation* a = data_->FindAnimation(name);
    if (!a) {
        Log::Error("Skeleton \"" + data_->name() + "\" has no animation \"" + std::string(name) + "\"");
        return nullptr;
    }
    return AddAnimation(track, a, loop, delay);
}

TrackEntry* AnimationState::AddAnimation(int track, const Animation* animation, bool loop, float delay) {
    TrackEntry* last = GetCurrent(track);
    if (!last) {
        TrackEntry* e = SetAnimation(track, animation, loop);
        if (e) e->delay = 0.0f;
        return e;
    }
    if (!animation) return nullptr;
    while (last->next) last = last->next;
    TrackEntry* e = NewEntry(track, animation, loop, last);
    if (delay <= 0.0f) {
        // Start when `last` next completes: the end of the current cycle when looping.
        float dur = last->animation_->duration;
        float complete = dur;
        // For a 2-second loop at trackTime 5, complete is 2 * (2 + 1) = 6; a delay of -0.5 then
        // gives 5.5, half a second before the cycle ends. A single play already past its end uses
        // trackTime, so with a delay of 0 the new entry is due at once.
        if (last->loop && dur > 0.0f) complete = dur * (std::floor(last->trackTime / dur) + 1.0f);
        else complete = std::max(dur, last->trackTime);
        delay = std::max(0.0f, complete + delay);
    }
    e->delay = delay;
    last->next = e;
    return e;
}

void AnimationState::ClearTrack(int track) {
    TrackEntry* e = GetCurrent(track);
    if (!e) return;
    for (TrackEntry* q = e->next; q;) {
        TrackEntry* n = q->next;
        EndEntry(q);
        q = n;
    }
    FreeChain(e);
    tracks_[size_t(track)] = nullptr;
    Dispatch();
}

void AnimationState::ClearTracks() {
    // With dispatching_ set, the Dispatch inside each ClearTrack returns at once. When a listener
    // called this, the flag was already set and the loop that is running delivers the ends
    // instead.
    bool outer = !dispatching_;
    dispatching_ = true; // one dispatch at the end
    for (int t = 0; t < int(tracks_.size()); ++t) ClearTrack(t);
    if (outer) {
        dispatching_ = false;
        Dispatch();
    }
}

// Advances one entry; the current entry of a track also queues its events and completions.
void AnimationState::Advance(TrackEntry* e, float delta, bool current) {
    const float from = std::max(e->trackTime, 0.0f);
    const float to = from + delta;
    e->lastTime = from;
    e->trackTime = to;
    if (!current) return;
    const Animation& a = *e->animation_;
    const float dur = a.duration;
    // Relies on the event keys being in time order, since it stops at the first one past the
    // window. An open window leaves hi out, so a key on the seam belongs to the window that starts
    // there.
    auto fire = [&](float lo, float hi, bool closed) {
        for (const AnimationEventKey& k : a.events) {
            if (k.time < lo) continue;
            if (closed ? k.time > hi : k.time >= hi) break;
            queue_.push_back({QueuedKind::Event, e, &data_->events()[size_t(k.event)]});
        }
    };
    if (e->loop && dur > 0.0f) {
        const float k0 = std::floor(from / dur), k1 = std::floor(to / dur);
        // One pass per cycle touched, with times made relative to that cycle. For a duration of 1
        // going from 0.8 to 2.3, the windows are 0.8 to 1, 0 to 1 and 0 to 0.3, with two
        // completions.
        for (float k = k0; k <= k1; k += 1.0f) {
            float lo = std::max(from, k * dur) - k * dur;
            float hi = std::min(to, (k + 1.0f) * dur) - k * dur;
            fire(lo, std::min(hi, dur), false);
            if (k < k1) {
                ++e->completions_;
                queue_.push_back({QueuedKind::Complete, e, nullptr});
            }
        }
    } else {
        fire(from, to, false);
        if (to >= dur && e->completions_ == 0) {
            fire(std::max(from, to), dur, true); // keys at the very end
            ++e->completions_;
            queue_.push_back({QueuedKind::Complete, e, nullptr});
        }
    }
}

void AnimationState::Update(float deltaSeconds) {
    const float delta = std::max(0.0f, deltaSeconds) * timeScale;
    for (size_t t = 0; t < tracks_.size(); ++t) {
        TrackEntry* e = tracks_[t];
        if (!e) continue;
        const float d = delta * e->timeScale;
        Advance(e, d, true);
        for (TrackEntry* f = e->mixingFrom; f; f = f->mixingFrom) Advance(f, delta * f->timeScale, false);
        if (e->mixingFrom) {
            e->mixTime += d;
            if (e->mixTime >= e->mixDuration) {
                FreeChain(e->mixingFrom);
                e->mixingFrom = nullptr;
            }
        }
        // A queued entry whose start has come takes over, mixing out of this one.
        if (TrackEntry* n = e->next; n && e->trackTime >= n->delay) {
            // Time past the start is carried over: at trackTime 2.05 with a delay of 2 and a time
            // scale of 1, n begins 0.05 seconds in, and events in that span are queued in this
            // same update. One entry per track takes over in an update.
            float leftover = e->trackTime - n->delay;
            e->next = nullptr; // anything queued behind n stays queued behind it
            n->mixingFrom = e;
            // e goes on fading but its own older chain ends here, so n mixes out of e alone.
            if (e->mixingFrom) { FreeChain(e->mixingFrom); e->mixingFrom = nullptr; }
            tracks_[t] = n;
            Advance(n, leftover * n->timeScale, true);
            n->mixTime = leftover;
            if (n->mixDuration <= 0.0f) {
                FreeChain(e);
                n->mixingFrom = nullptr;
            }
        }
    }
    Dispatch();
}

void AnimationState::Dispatch() {
    if (dispatching_) return; // the running loop picks up what listeners add
    dispatching_ = true;
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Copied, and walked by index, because a listener that sets or clears a track can grow
        // queue_ and move its elements.
        Queued q = queue_[i];
        TrackEntry& e = *q.entry;
        switch (q.kind) {
        case QueuedKind::Event:
            if (e.onEvent) e.onEvent(e, *q.event);
            events.Publish(SkeletonEvent{&e, q.event});
            break;
        case QueuedKind::Complete:
            if (e.onComplete) e.onComplete(e);
            completions.Publish(&e);
            break;
        case QueuedKind::End:
            if (e.onEnd) e.onEnd(e);
            break;
        }
    }
    // Ended entries are recycled only now, so every listener above saw them intact.
    for (const Queued& q : queue_)
        if (q.kind == QueuedKind::End) Free(q.entry);
    queue_.clear();
    dispatching_ = false;
}

void AnimationState::Apply(Skeleton& skeleton) const {
    for (TrackEntry* e : tracks_) {
        if (!e) continue;
        // Mixing: the entries being left fade out, the new one fades in over them.
        float mix = 1.0f;
        if (e->mixingFrom) mix = e->mixDuration > 0.0f ? std::min(1.0f, e->mixTime / e->mixDuration) : 1.0f;
        if (e->mixingFrom) {
            // Oldest first, each at the weight its successor leaves it.
            const TrackEntry* chain[8];
            int n = 0;
            // Takes the eight entries nearest to e; older ones add nothing to the pose.
            for (const TrackEntry* f = e->mixingFrom; f && n < 8; f = f->mixingFrom) chain[n++] = f;
            for (int i = n - 1; i >= 0; --i) {
                // What the successor also keys is held at full weight (it crossfades
                // from there); what only the old entry keys fades out under it.
                const TrackEntry* successor = i == 0 ? e : chain[i - 1];
                // Take a bone at 0, the old entry at 40, the new one at 80, alpha 1 and mix 0.25:
                // the old is held at 40, then the new moves it to 50, a true crossfade. Fading the
                // old as well would give 30 and then 42.5, a sag towards the setup pose.
                ApplyEntry(skeleton, *chain[i], e->alpha, e->alpha * (1.0f - mix), successor->animation_);
            }
        }
        ApplyEntry(skeleton, *e, e->alpha * mix, e->alpha * mix, nullptr);
    }
}

namespace {
bool Keys(const std::vector<FloatTimeline>& list, int target) {
    for (const FloatTimeline& t : list)
        if (t.target == target) return true;
    return false;
}
} // namespace

// Moves each keyed value part of the way from what the skeleton holds to the sampled one.
// keyedAlpha is for targets that `over` keys with the same kind of timeline, alphaOther for the
// rest; with `over` null it is alphaOther throughout.
void AnimationState::ApplyEntry(Skeleton& skeleton, const TrackEntry& e, float keyedAlpha, float alphaOther,
                                const Animation* over) const {
    if (keyedAlpha <= 0.0f && alphaOther <= 0.0f) return;
    const Animation& a = *e.animation_;
    auto weight = [&](const std::vector<FloatTimeline> Animation::*kind, int target) {
        return over && Keys(over->*kind, target) ? keyedAlpha : alphaOther;
    };
    const float t = e.AnimationTime();
    const auto& bd = data_->bones();
    auto& bones = skeleton.bones();
    float v[4];
    float alpha;
    for (const FloatTimeline& tl : a.rotate) {
        if ((alpha = weight(&Animation::rotate, tl.target)) <= 0.0f) continue;
        tl.Sample(t, v);
        Bone& b = bones[size_t(tl.target)];
        // From -170 towards 170 the difference of 340 wraps to -20, so the bone turns 20 degrees
        // instead of nearly a full circle.
        b.rotation += WrapDegrees(bd[size_t(tl.target)].rotation + v[0] - b.rotation) * alpha;
    }
    for (const FloatTimeline& tl : a.translate) {
        if ((alpha = weight(&Animation::translate, tl.target)) <= 0.0f) continue;
        tl.Sample(t, v);
        Bone& b = bones[size_t(tl.target)];
        const BoneData& s = bd[size_t(tl.target)];
        // Samples are relative to the setup pose: offsets added for rotation and translation,
        // factors for scale. Colour below is taken as sampled.
        b.x += (s.x + v[0] - b.x) * alpha;
        b.y += (s.y + v[1] - b.y) * alpha;
    }
    for (const FloatTimeline& tl : a.scale) {
        if ((alpha = weight(&Animation::scale, tl.target)) <= 0.0f) continue;
        tl.Sample(t, v);
        Bone& b = bones[size_t(tl.target)];
        const BoneData& s = bd[size_t(tl.target)];
        b.scaleX += (s.scaleX * v[0] - b.scaleX) * alpha;
        b.scaleY += (s.scaleY * v[1] - b.scaleY) * alpha;
    }
    auto& slots = skeleton.slots();
    for (const FloatTimeline& tl : a.color) {
        if ((alpha = weight(&Animation::color, tl.target)) <= 0.0f) continue;
        tl.Sample(t, v);
        Color& c = slots[size_t(tl.target)].color;
        c = Lerp(c, Color{v[0], v[1], v[2], v[3]}, alpha);
    }
    // Tested on alphaOther, not per target. At mix 0.5 and alpha 1 both entries pass, and the new
    // one, applied last, wins where both set a slot. A track played at alpha 0.4 switches none.
    if (alphaOther >= 0.5f) { // attachments switch half way through a mix
        for (const AttachmentTimeline& tl : a.attachment) {
            int k = tl.KeyAt(t);
            if (k < 0) continue;
            const std::string& n = tl.names[size_t(k)];
            slots[size_t(tl.slot)].attachment = n.empty() ? nullptr : skeleton.GetAttachment(tl.slot, n);
        }
    }
}

} // namespace engine
