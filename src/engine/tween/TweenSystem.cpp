/*
 * Plays tweens and sequences from one pool of slots. Update gives each running top-level tween its
 * new local time; AdvanceTo turns that time into a loop and a progress, Apply writes the eased
 * value and Finish ends the tween. A sequence is a slot too: it calls AdvanceTo on its parts with
 * times measured from their own places. Callbacks may create or kill tweens at any point, so Free
 * just marks a slot dead and raises its generation, and Collect clears and recycles it once busy_
 * is back at 0. Tweens must be placed in a sequence before either of them has started.
 */
#include <cmath>
#include <limits>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Colored.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {
// Frame times are floats summed in doubles; a tween of 1 s at 60 frames must end on frame 60.
constexpr double kEpsilon = 1e-6;
// The total length of a tween with endless loops. Place lowers such loops to 1 first, so this
// value does not reach a sequence's end time.
constexpr double kForever = std::numeric_limits<double>::infinity();
} // namespace

// One entry of a sequence's timeline. A tween handle with generation 0 marks it as a callback, and
// AdvanceTo tells the two apart by that alone.
struct TweenSystem::Item {
    TweenHandle tween;               // or, when not set, a callback
    std::function<void()> callback;
    double at = 0;                   // seconds from the start of the sequence
    bool done = false;               // played to its end in the current loop
};

// The state of one tween of any kind. The generation outlives reuse of the slot, while the other
// fields are reset by Allocate, so a handle kept from an earlier tween does not match the new one.
struct TweenSystem::Slot {
    uint32_t generation = 1;
    Kind kind = Kind::None;
    bool live = false;        // false: free (or waiting to be collected)
    bool started = false;     // start value taken
    // Set before the completion callback runs, so a Kill of the same tween from inside it does
    // nothing. A part of a sequence can be finished and still live, waiting for the next loop.
    bool finished = false;    // completed, killed or lost its target
    bool inSequence = false;  // played by a sequence, not by Update
    bool ignoreTimeScale = false;
    // Kept apart from `target` because a destroyed target resolves to nothing, just as an unset
    // one does; only the first must stop the tween.
    bool hasTarget = false;
    bool killed = false;      // a killed part of a sequence stays silent in later loops
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    float duration = 0.0f;
    float delay = 0.0f;
    // For a part of a sequence this is the time since its place on the timeline, and Rewind sets
    // it back to 0.
    double elapsed = 0.0;     // local time since the tween began, delay included
    Ref<Object> target;
    Transform* transform = nullptr; // valid while `target` resolves
    Colored* colored = nullptr;     // likewise
    glm::vec4 from{0.0f}, to{0.0f};
    double fromValue = 0.0, toValue = 0.0;
    std::function<void(float)> onFloat;
    std::function<void(int)> onInt;
    std::function<void()> onUpdate, onComplete;
    // Sequences.
    std::vector<Item> items;  // by ascending `at`
    // Grows as parts, pauses and callbacks are placed. It is also where the next Append goes.
    double sequenceEnd = 0.0; // seconds of one loop
    // Where Join puts its tween. Append, Join and Insert move it; callbacks and intervals leave it
    // alone.
    double lastPlacedAt = 0.0;
    int loopsDone = 0;
};

// --- Tween and Sequence ---------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = system_ ? system_->Get(handle_) : nullptr) s->ease = ease;
    return *this;
}

Tween& Tween::SetEase(std::string_view name) {
    if (auto e = ParseEase(name)) return SetEase(*e);
    Log::Warning("Unknown ease \"" + std::string(name) + "\"; keeping " +
                 std::string(EaseName(system_ && system_->Get(handle_) ? system_->Get(handle_)->ease : kDefaultEase)));
    return *this;
}

// Set the delay and the loops before placing the tween in a sequence: Place reads its total length
// once, and a later change does not move the sequence's end.
Tween& Tween::SetDelay(float seconds) {
    if (auto* s = system_ ? system_->Get(handle_) : nullptr) s->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* s = system_ ? system_->Get(handle_) : nullptr) {
        // Any negative count becomes -1, the mark for endless loops, and 0 becomes 1, so other
        // code can test `loops < 0` and otherwise rely on at least one loop.
        s->loops = count < 0 ? -1 : std::max(count, 1);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (auto* s = system_ ? system_->Get(handle_) : nullptr) s->ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (auto* s = system_ ? system_->Get(handle_) : nullptr) {
        s->target = Ref<Object>(target);
        s->hasTarget = target != nullptr;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* s = system_ ? system_->Get(handle_) : nullptr) s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* s = system_ ? system_->Get(handle_) : nullptr) s->onComplete = std::move(callback);
    return *this;
}

bool Tween::IsActive() const { return system_ && system_->IsActive(handle_); }

void Tween::Kill(bool complete) {
    if (system_) system_->Kill(handle_, complete);
}

// Starts the tween at the current end of the timeline. Append A (0.3 s), Append B (0.2 s), then
// Join C (0.5 s) puts A at 0 and both B and C at 0.3, and the sequence ends at 0.8.
Sequence& Sequence::Append(TweenHandle tween) {
    if (auto* s = system_ ? system_->Get(handle_) : nullptr) system_->Place(handle_, tween, s->sequenceEnd);
    return *this;
}

Sequence& Sequence::Join(TweenHandle tween) {
    if (auto* s = system_ ? system_->Get(handle_) : nullptr) system_->Place(handle_, tween, s->lastPlacedAt);
    return *this;
}

Sequence& Sequence::Insert(float seconds, TweenHandle tween) {
    if (system_) system_->Place(handle_, tween, std::max(seconds, 0.0f));
    return *this;
}

// A pause has no item of its own; it moves the end, so that the next Append lands later and a
// trailing pause still lengthens the loop.
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = system_ ? system_->Get(handle_) : nullptr; s && !s->started)
        s->sequenceEnd += std::max(seconds, 0.0f);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = system_ ? system_->Get(handle_) : nullptr)
        system_->PlaceCallback(handle_, std::move(callback), s->sequenceEnd);
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (system_) system_->PlaceCallback(handle_, std::move(callback), std::max(seconds, 0.0f));
    return *this;
}

float Sequence::Duration() const {
    const auto* s = system_ ? system_->Get(handle_) : nullptr;
    return s ? float(s->sequenceEnd) : 0.0f;
}

// --- TweenSystem ------------------------------------------------------------------

TweenSystem::TweenSystem(const Time& time) : time_(time) {
    free_.reserve(256);
    running_.reserve(256);
    graveyard_.reserve(256);
}

// Defined here because the slot type is complete only in this file, and destroying the deque needs
// it.
TweenSystem::~TweenSystem() = default;

// The gate for every handle from outside: an unset, out-of-range or outdated handle gives nullptr.
// A finished part of a sequence still resolves, so callers that care check `finished` themselves.
TweenSystem::Slot* TweenSystem::Get(TweenHandle h) {
    if (h.generation == 0 || h.index >= slots_.size()) return nullptr;
    Slot& s = slots_[h.index];
    return s.live && s.generation == h.generation ? &s : nullptr;
}

const TweenSystem::Slot* TweenSystem::Get(TweenHandle h) const {
    return const_cast<TweenSystem*>(this)->Get(h);
}

// Takes the most recently freed slot, or grows the pool. Every tween enters running_ here, even
// one about to be placed in a sequence; Update drops it from the list once it sees inSequence.
TweenHandle TweenSystem::Allocate(Kind kind, float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    const uint32_t generation = s.generation;
    std::vector<Item> items = std::move(s.items); // keep the capacity of a reused slot
    s = Slot();
    s.generation = generation;
    s.items = std::move(items);
    s.items.clear();
    s.kind = kind;
    s.live = true;
    // A NaN or infinite duration becomes 0, as does a negative one: the tween then reaches its end
    // value on its first step after the delay.
    s.duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    TweenHandle h{index, generation};
    running_.push_back(h);
    return h;
}

// Makes the handle stale at once but leaves the callbacks and items in place, since this may be
// called from inside one of them. The `live` test makes a second call harmless.
void TweenSystem::Free(uint32_t index) {
    Slot& s = slots_[index];
    if (!s.live) return;
    s.live = false;
    s.finished = true;
    // 0 means a handle that was never set, so the counter skips it when it wraps.
    if (++s.generation == 0) s.generation = 1;
    // Parts go with their sequence. The generation check leaves alone a slot that no longer
    // belongs to the part named here.
    for (Item& item : s.items)
        if (item.tween.generation && item.tween.index < slots_.size() &&
            slots_[item.tween.index].generation == item.tween.generation)
            Free(item.tween.index);
    // Callbacks of this slot may be running right now; they are released once nothing runs.
    graveyard_.push_back(index);
}

// Releases the callbacks of dead slots and returns the slots to the free list. Inside nested calls
// it does nothing; the outermost Update or Kill does the work when it is done.
void TweenSystem::Collect() {
    if (busy_ > 0) return;
    for (uint32_t index : graveyard_) {
        Slot& s = slots_[index];
        s.onFloat = nullptr;
        s.onInt = nullptr;
        s.onUpdate = nullptr;
        s.onComplete = nullptr;
        s.items.clear();
        s.target.Reset();
        s.kind = Kind::None;
        free_.push_back(index);
    }
    graveyard_.clear();
}

Tween TweenSystem::Move(Transform* target, glm::vec3 to, float duration) {
    if (!target) {
        Log::Error("Move tween without a target");
        return {};
    }
    TweenHandle h = Allocate(Kind::Move, duration);
    Slot& s = slots_[h.index];
    s.transform = target;
    s.target = Ref<Object>(target);
    s.hasTarget = true;
    s.to = glm::vec4(to, 0.0f);
    return Tween(this, h);
}

Tween TweenSystem::LocalMove(Transform* target, glm::vec3 to, float duration) {
    Tween t = Move(target, to, duration);
    // All three transform tweens share Move's setup and differ in what Start reads and Apply
    // writes. After a null target the handle is empty and Get gives nullptr.
    if (Slot* s = Get(t.handle())) s->kind = Kind::LocalMove;
    return t;
}

Tween TweenSystem::Scale(Transform* target, glm::vec3 to, float duration) {
    Tween t = Move(target, to, duration);
    if (Slot* s = Get(t.handle())) s->kind = Kind::Scale;
    return t;
}

Tween TweenSystem::ColorTo(Colored* target, const Color& to, float duration) {
    // Colored is not an Object, so the cast goes across to the component's other base. It also
    // gives nullptr for a null target, which takes the same error path.
    const Object* object = dynamic_cast<const Object*>(target);
    if (!object) {
        Log::Error("Colour tween on a target that is not a scene object");
        return {};
    }
    TweenHandle h = Allocate(Kind::Color, duration);
    Slot& s = slots_[h.index];
    s.colored = target;
    s.target = Ref<Object>(object);
    s.hasTarget = true;
    s.to = {to.r, to.g, to.b, to.a};
    return Tween(this, h);
}

Tween TweenSystem::Fade(Colored* target, float alpha, float duration) {
    // The black is a placeholder: for this kind Apply uses the alpha of `to` and leaves the other
    // channels as they are.
    Tween t = ColorTo(target, Color{0, 0, 0, alpha}, duration);
    if (Slot* s = Get(t.handle())) s->kind = Kind::Fade;
    return t;
}

Tween TweenSystem::Float(float from, float to, float duration, std::function<void(float)> setter) {
    TweenHandle h = Allocate(Kind::Float, duration);
    Slot& s = slots_[h.index];
    s.fromValue = from;
    s.toValue = to;
    s.onFloat = std::move(setter);
    return Tween(this, h);
}

Tween TweenSystem::Int(int from, int to, float duration, std::function<void(int)> setter) {
    TweenHandle h = Allocate(Kind::Int, duration);
    Slot& s = slots_[h.index];
    s.fromValue = from;
    s.toValue = to;
    s.onInt = std::move(setter);
    return Tween(this, h);
}

Sequence TweenSystem::CreateSequence() { return Sequence(this, Allocate(Kind::Sequence, 0.0f)); }

// The delay counts once, not per loop: a delay of 0.2 s and three loops of 0.5 s make 1.7 s.
double TweenSystem::TotalDuration(const Slot& s) const {
    const double one = s.kind == Kind::Sequence ? s.sequenceEnd : double(s.duration);
    return s.delay + (s.loops < 0 ? kForever : one * s.loops);
}

void TweenSystem::Place(TweenHandle sequence, TweenHandle tween, double at) {
    Slot* seq = Get(sequence);
    Slot* child = Get(tween);
    if (!seq || !child || seq->kind != Kind::Sequence || sequence == tween) return;
    // An elapsed time above 0 rejects a tween that has already been counting down its delay in
    // Update, though it has not started yet.
    if (seq->started || child->started || child->inSequence || child->elapsed > 0.0) {
        Log::Warning("A tween can join a sequence only before either has started, and only one sequence");
        return;
    }
    if (child->loops < 0) {
        Log::Warning("A tween that loops forever cannot be placed in a sequence; it plays once there");
        child->loops = 1;
    }
    child->inSequence = true;
    Item item;
    item.tween = tween;
    item.at = at;
    // Goes behind items of the same time, so equal times play in the order they were placed.
    // AdvanceTo relies on the ascending order to stop early.
    auto it = seq->items.begin();
    while (it != seq->items.end() && it->at <= at) ++it;
    seq->items.insert(it, std::move(item));
    seq->sequenceEnd = std::max(seq->sequenceEnd, at + TotalDuration(*child));
    seq->lastPlacedAt = at;
}

void TweenSystem::PlaceCallback(TweenHandle sequence, std::function<void()> callback, double at) {
    Slot* seq = Get(sequence);
    if (!seq || seq->kind != Kind::Sequence || !callback) return;
    if (seq->started) {
        Log::Warning("A callback can join a sequence only before it has started");
        return;
    }
    Item item;
    item.callback = std::move(callback);
    item.at = at;
    auto it = seq->items.begin();
    while (it != seq->items.end() && it->at <= at) ++it;
    seq->items.insert(it, std::move(item));
    seq->sequenceEnd = std::max(seq->sequenceEnd, at);
}

// Reads the start value from the target, which the caller must have checked to be alive. Float and
// Int tweens were given theirs at creation.
void TweenSystem::Start(Slot& s) {
    s.started = true;
    switch (s.kind) {
    case Kind::Move: s.from = glm::vec4(s.transform->position(), 0.0f); break;
    case Kind::LocalMove: s.from = glm::vec4(s.transform->localPosition, 0.0f); break;
    case Kind::Scale: s.from = glm::vec4(s.transform->localScale, 0.0f); break;
    case Kind::Fade:
    case Kind::Color: {
        Color c = s.colored->color();
        s.from = {c.r, c.g, c.b, c.a};
        break;
    }
    default: break;
    }
}

void TweenSystem::Apply(uint32_t index, float progress) {
    Slot& s = slots_[index];
    const float e = Evaluate(s.ease, progress);
    switch (s.kind) {
    case Kind::Move: s.transform->SetPosition(glm::vec3(glm::mix(s.from, s.to, e))); break;
    case Kind::LocalMove: s.transform->localPosition = glm::vec3(glm::mix(s.from, s.to, e)); break;
    case Kind::Scale: s.transform->localScale = glm::vec3(glm::mix(s.from, s.to, e)); break;
    case Kind::Fade: {
        // Reads the colour afresh at each step, so a change made elsewhere to red, green or blue
        // survives the fade.
        Color c = s.colored->color();
        c.a = s.from.a + (s.to.a - s.from.a) * e;
        s.colored->SetColor(c);
        break;
    }
    case Kind::Color: {
        glm::vec4 c = glm::mix(s.from, s.to, e);
        s.colored->SetColor({c.r, c.g, c.b, c.a});
        break;
    }
    case Kind::Float:
        if (s.onFloat) s.onFloat(float(s.fromValue + (s.toValue - s.fromValue) * e));
        break;
    case Kind::Int:
        // Computed in double, which holds every int exactly, so large counts do not lose their
        // last digits as they would in float. Halves round away from zero: from 0 to 5 at 0.5
        // gives 2.5, handed on as 3.
        if (s.onInt) s.onInt(int(std::lround(s.fromValue + (s.toValue - s.fromValue) * double(e))));
        break;
    default: break;
    }
    // The setter may have killed this tween; its slot stays readable until collected.
    if (s.live && !s.finished && s.onUpdate) s.onUpdate();
}

void TweenSystem::Finish(uint32_t index, bool runCallbacks) {
    Slot& s = slots_[index];
    if (!s.live || s.finished) return;
    s.finished = true;
    if (runCallbacks && s.onComplete) {
        ++busy_;
        s.onComplete();
        --busy_;
    }
    // A part of a sequence stays until the sequence ends: its next loop plays it again.
    if (!s.inSequence) Free(index);
}

// Readies a part, and the parts of a nested sequence, for another loop. `started` and the start
// value stay, so each loop runs from the value taken in the first one rather than from where the
// last one ended.
void TweenSystem::Rewind(uint32_t index) {
    Slot& s = slots_[index];
    if (!s.live) return;
    s.finished = s.killed || (s.hasTarget && !s.target); // a killed part, or one whose target is gone, stays silent
    s.elapsed = 0.0;
    s.loopsDone = 0;
    for (Item& item : s.items) {
        item.done = false;
        if (item.tween.generation) Rewind(item.tween.index);
    }
}

bool TweenSystem::AdvanceTo(uint32_t index, double localTime) {
    Slot& s = slots_[index];
    if (!s.live || s.finished) return true;
    if (s.hasTarget && !s.target) {
        Finish(index, false);
        return true;
    }
    s.elapsed = localTime;
    const double t = localTime - s.delay;
    // Still in the delay. The target's start value is not read yet, so moves made by others until
    // then count.
    if (t < 0.0) return false;

    if (s.kind == Kind::Sequence) {
        // Also closes the timeline: Place and PlaceCallback now refuse, so a callback cannot grow
        // `items` while the loop below holds a reference into it.
        s.started = true;
        const double d = s.sequenceEnd;
        // Each pass plays one loop, so a long frame skips nothing. With loops of 1 s and t jumping
        // to 2.5, the first two passes play to 1 and rewind, and the third plays to 0.5 and
        // returns.
        for (;;) {
            const double p = t - double(s.loopsDone) * d;
            const bool loopEnds = d <= 0.0 || p >= d - kEpsilon;
            // A loop that ends is played exactly to its end, so parts reach their end values
            // before the rewind even when the frame overshoots.
            const double position = loopEnds ? d : p;
            for (size_t k = 0; k < s.items.size(); ++k) {
                Item& item = s.items[k];
                if (item.done) continue;
                if (position + kEpsilon < item.at) break; // later items start later still
                if (!item.tween.generation) {
                    item.done = true;
                    ++busy_;
                    item.callback();
                    --busy_;
                } else if (AdvanceTo(item.tween.index, position - item.at)) {
                    item.done = true;
                }
                if (!s.live || s.finished) return true; // killed by what it just played
            }
            if (!loopEnds) return false;
            ++s.loopsDone;
            if (s.loops >= 0 && s.loopsDone >= s.loops) {
                Finish(index, true);
                return true;
            }
            // Without this, a loop of no length would end again at once and the surrounding loop
            // would not return.
            if (d <= 0.0) return false; // an empty looping sequence: one loop per frame
            for (Item& item : s.items) {
                item.done = false;
                if (item.tween.generation) Rewind(item.tween.index);
            }
        }
    }

    if (!s.started) Start(s);
    const double d = s.duration;
    bool done = false;
    int loop = 0;
    double p = 1.0;
    if (d <= 0.0) {
        // With no length there is no progress to compute: the tween jumps to the end of its last
        // loop. With endless loops it applies that value on every step until killed.
        done = s.loops >= 0;
        loop = std::max(s.loops - 1, 0);
    } else if (s.loops >= 0 && t >= d * s.loops - kEpsilon) {
        done = true;
        loop = s.loops - 1;
    } else {
        // With d = 0.5 and t = 0.6, loop is 1 and p is 0.2. A Yoyo runs odd loops backwards and so
        // applies 0.8; Restart applies 0.2.
        loop = int(std::floor(t / d));
        p = std::min((t - loop * d) / d, 1.0);
    }
    const bool backwards = s.loopType == LoopType::Yoyo && (loop & 1);
    Apply(index, float(backwards ? 1.0 - p : p));
    // The setter or the update callback may have killed the tween; it must not complete after
    // that.
    if (!s.live || s.finished) return true;
    if (done) {
        Finish(index, true);
        return true;
    }
    return false;
}

void TweenSystem::Update() {
    ++busy_;
    const size_t count = running_.size(); // tweens made during this update start next frame
    for (size_t i = 0; i < count; ++i) {
        // Copied, and the list walked by index, because a callback that creates a tween can make
        // running_ move its storage.
        const TweenHandle h = running_[i];
        Slot* s = Get(h);
        if (!s || s->inSequence || s->finished) {
            if (h.generation) { running_[i] = {}; ++runningHoles_; }
            continue;
        }
        const double dt = s->ignoreTimeScale ? time_.unscaledDeltaTime : time_.deltaTime;
        if (AdvanceTo(h.index, s->elapsed + dt)) {
            running_[i] = {};
            ++runningHoles_;
        }
    }
    --busy_;
    if (runningHoles_ > 0) {
        // Closes the holes in place and keeps the start order, including tweens appended during
        // the loop above.
        size_t w = 0;
        for (size_t r = 0; r < running_.size(); ++r)
            if (running_[r].generation) running_[w++] = running_[r];
        running_.resize(w);
        runningHoles_ = 0;
    }
    Collect();
}

bool TweenSystem::IsActive(TweenHandle handle) const {
    const Slot* s = Get(handle);
    return s && !s->finished;
}

// Without `complete` no callback runs. Slots are released at the end, or by the outer call when
// this one comes from a callback.
void TweenSystem::Kill(TweenHandle handle, bool complete) {
    Slot* s = Get(handle);
    if (!s || s->finished) return;
    if (complete) {
        ++busy_;
        if (s->kind == Kind::Sequence) {
            // Play everything to the end: every part reaches its end value and completes.
            if (s->loops < 0) s->loops = std::max(s->loopsDone + 1, 1);
            AdvanceTo(handle.index, TotalDuration(*s));
        } else {
            if (s->hasTarget && !s->target) {
                Finish(handle.index, false);
            } else {
                if (!s->started) Start(*s);
                if (s->loops < 0) s->loops = 1;
                AdvanceTo(handle.index, TotalDuration(*s));
            }
        }
        --busy_;
    }
    // Completing a top-level tween has freed it already, and the lookup then finds nothing. A part
    // of a sequence is kept but marked killed, so later loops leave it silent while its time on
    // the timeline stays.
    if (Slot* again = Get(handle)) {
        again->killed = again->inSequence;
        again->finished = true;
        if (!again->inSequence) Free(handle.index);
    }
    Collect();
}

// Looks through all slots rather than running_, so parts inside sequences are found and counted
// too. A GameObject matches tweens on its components, but a component matches just its own.
int TweenSystem::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    const auto* object = dynamic_cast<const GameObject*>(target);
    int killed = 0;
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.live || s.finished || !s.hasTarget) continue;
        Object* t = s.target.Get();
        const auto* c = dynamic_cast<const Component*>(t);
        if (t == target || (object && c && c->gameObject() == object)) {
            Kill({i, s.generation}, complete);
            ++killed;
        }
    }
    return killed;
}

// Ends everything without completion callbacks. Parts are skipped here because freeing their
// sequence frees them.
void TweenSystem::KillAll() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live && !slots_[i].inSequence) Free(i);
    Collect();
}

// A tween still waiting out its delay counts as running. The cost grows with the size of the pool,
// not with the number of running tweens.
size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (const Slot& s : slots_) n += s.live && !s.finished && !s.inSequence;
    return n;
}

} // namespace engine
