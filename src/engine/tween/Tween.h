#pragma once
// Tweens: values that move over time with an ease, for motion, pop-ins and count-ups.
//
//   engine.tweens().Move(transform, {0, 3, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   engine.tweens().Int(coins, coins + 100, 1.0f, [](int v) { SetMoney(v); });
//   Sequence s = engine.tweens().CreateSequence();
//   s.Append(tweens.Scale(t, glm::vec3(1.2f), 0.1f)).AppendInterval(0.3f).AppendCallback(done);
//
// A tween starts after its delay, taking its start value from the target at that
// moment, and runs in scaled game time (slow motion slows it, a time scale of 0
// freezes it) unless it ignores the time scale. The default ease is OutQuad. A tween
// whose target is destroyed stops silently: no more steps, no completion callback.
// Tweens live in pooled slots of the engine's TweenSystem and run in the frame's
// Animation phase; a TweenHandle names one and reads as inactive once it has ended.
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;
class Colored;
class TweenSystem;
struct Time;

/// A checked name of one tween; stale once the tween has completed or been killed.
struct TweenHandle {
    uint32_t index = 0;
    uint32_t generation = 0; // 0: never set
    bool operator==(const TweenHandle&) const = default;
};

enum class LoopType {
    Restart, // every loop runs from the start value to the end value
    Yoyo,    // every other loop runs back from the end value to the start value
};

/// Settings of one tween, written fluently after creating it. Every call on an ended
/// tween does nothing, so a kept Tween is safe to use at any time.
class Tween {
public:
    Tween() = default;
    Tween(TweenSystem* system, TweenHandle handle) : system_(system), handle_(handle) {}

    /// The curve of a single tween; a sequence plays each part with the part's own ease.
    Tween& SetEase(Ease ease);
    /// Reads the ease by name (data files); an unknown name logs a warning and keeps the current one.
    Tween& SetEase(std::string_view name);
    /// Seconds before the tween starts (and takes its start value).
    Tween& SetDelay(float seconds);
    /// Runs `count` times in all; -1 repeats until killed. Not below 1 otherwise.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Runs in real time, unaffected by the time scale (menus during a pause).
    Tween& SetIgnoreTimeScale(bool ignore = true);
    /// Ties a value tween to an object: it stops with the object and KillTarget finds it.
    Tween& SetTarget(const Object* target);
    /// After every step, once the new value has been applied.
    Tween& OnUpdate(std::function<void()> callback);
    /// Once, after the last step, unless the tween was killed or its target destroyed.
    Tween& OnComplete(std::function<void()> callback);

    TweenHandle handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }
    bool IsActive() const;
    /// Ends the tween at once; with `complete`, first jumps to the end value and completes.
    void Kill(bool complete = false);

protected:
    TweenSystem* system_ = nullptr;
    TweenHandle handle_;
};

/// A timeline of tweens, pauses and callbacks played as one tween. A tween placed in a
/// sequence belongs to it: the sequence plays it (its own time-scale setting is ignored),
/// and killing the sequence kills it. Loops of a sequence restart it from the beginning.
class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence(TweenSystem* system, TweenHandle handle) : Tween(system, handle) {}

    /// After everything placed so far.
    Sequence& Append(TweenHandle tween);
    /// At the same time as the last tween appended or joined.
    Sequence& Join(TweenHandle tween);
    /// At `seconds` from the start of the sequence.
    Sequence& Insert(float seconds, TweenHandle tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);
    /// Seconds of one loop of the sequence (without its delay).
    float Duration() const;
};

class TweenSystem {
public:
    explicit TweenSystem(const Time& time);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// World position of `target` to `to` in `duration` seconds.
    Tween Move(Transform* target, glm::vec3 to, float duration);
    Tween LocalMove(Transform* target, glm::vec3 to, float duration);
    /// Local scale of `target`.
    Tween Scale(Transform* target, glm::vec3 to, float duration);
    /// Alpha of a coloured component to `alpha` (0..1); `target` must also be an Object.
    Tween Fade(Colored* target, float alpha, float duration);
    /// Whole colour of a coloured component.
    Tween ColorTo(Colored* target, const Color& to, float duration);
    /// A float from `from` to `to`, handed to `setter` every step.
    Tween Float(float from, float to, float duration, std::function<void(float)> setter);
    /// An int from `from` to `to` (rounded to nearest), handed to `setter` every step.
    Tween Int(int from, int to, float duration, std::function<void(int)> setter);
    Sequence CreateSequence();

    /// Advances every tween by the frame's time; the engine runs it in the Animation phase.
    void Update();

    bool IsActive(TweenHandle handle) const;
    /// Ends a tween; with `complete`, first jumps to its end value and completes it.
    void Kill(TweenHandle handle, bool complete = false);
    /// Ends every tween whose target is `target` (or a component of it, when it is a
    /// GameObject); returns how many.
    int KillTarget(const Object* target, bool complete = false);
    void KillAll();
    /// Running tweens, sequences counted once (their parts not).
    size_t ActiveCount() const;

private:
    friend class Tween;
    friend class Sequence;
    enum class Kind : uint8_t { None, Move, LocalMove, Scale, Fade, Color, Float, Int, Sequence };
    struct Item;
    struct Slot;

    Slot* Get(TweenHandle h);
    const Slot* Get(TweenHandle h) const;
    TweenHandle Allocate(Kind kind, float duration);
    void Free(uint32_t index);
    void Collect();
    // Plays slot `index` up to `localTime` seconds since it was started (delay included).
    // Returns true when it has finished (completed, killed or lost its target).
    bool AdvanceTo(uint32_t index, double localTime);
    void Start(Slot& s);
    void Apply(uint32_t index, float progress);
    void Rewind(uint32_t index);
    void Finish(uint32_t index, bool runCallbacks);
    double TotalDuration(const Slot& s) const;
    void Place(TweenHandle sequence, TweenHandle tween, double at);
    void PlaceCallback(TweenHandle sequence, std::function<void()> callback, double at);

    const Time& time_;
    std::deque<Slot> slots_;            // deque: slots keep their address while the pool grows
    std::vector<uint32_t> free_;
    std::vector<TweenHandle> running_;  // top-level tweens, in start order; holes are empty handles
    size_t runningHoles_ = 0;
    std::vector<uint32_t> graveyard_;   // freed slots whose callbacks may still be running
    int busy_ = 0;                      // > 0 while tweens or their callbacks run
};

} // namespace engine
