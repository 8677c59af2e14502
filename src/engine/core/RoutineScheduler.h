#pragma once
// Runs the routines of one scene. Owned by the Scene; components reach it
// through Component::StartRoutine.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class GameObject;
struct Time;

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine, const Time& time);
    void Stop(RoutineHandle handle);
    /// Stops every routine of `owner` (a component) without resuming it.
    void StopAllOf(const Component* owner);
    /// Stops every routine whose owner component lives on `object`.
    void StopAllOn(const GameObject* object);
    bool IsRunning(RoutineHandle handle) const;

    /// Resumes routines waiting for the next frame, for time, or for a predicate.
    void RunFramePhase(const Time& time);
    /// Resumes routines waiting for the end of the frame.
    void RunEndOfFramePhase(const Time& time);

    size_t ActiveCount() const { return activeCount_; }

private:
    struct Entry {
        Routine::Handle handle{};
        Ref<Component> owner;
        const GameObject* ownerObject = nullptr; // identity only, never dereferenced
        uint32_t generation = 1;
        double resumeAt = 0.0;        // for time waits, on the matching clock
        uint64_t startedFrame = 0;    // a NextFrame wait never resumes in the frame it began
        bool running = false;
        bool stopRequested = false;
    };

    void Resume(uint32_t index, const Time& time);
    void Arm(Entry& e, const Time& time);
    void Free(uint32_t index);
    bool Ready(const Entry& e, const Time& time) const;

    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    struct OrderItem {
        uint32_t index;
        uint32_t generation;
    };
    bool Live(const OrderItem& o) const {
        const Entry& e = entries_[o.index];
        return e.handle && e.generation == o.generation;
    }
    std::vector<OrderItem> order_;   // started routines in start order (stale items skipped)
    std::vector<OrderItem> scratch_; // reused each phase; no per-frame allocation
    size_t activeCount_ = 0;
};

} // namespace engine
