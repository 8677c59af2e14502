#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cstddef>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SlabList.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Recycles coroutine frames by size class (64-byte steps up to 2 KiB). Routines are created
// and destroyed on the main thread only. Blocks are kept for reuse, never returned.
//
// A class's blocks come in slabs: the first frame of a size makes room for kSlabBlocks of it
// (a routine that starts at all is soon started by many: each pooled effect's timed return, a
// volley of head-shot labels), so that a level's busiest moment finds its frames made.
class RoutineFramePool {
public:
    static constexpr std::size_t kStep = 64, kClasses = 32, kSlabBytes = 16384, kSlabBlocks = 64;
    // A slab holds up to kSlabBlocks blocks of a class, within kSlabBytes (at least four blocks
    // of the largest classes).
    RoutineFramePool() {
        for (std::size_t c = 0; c < kClasses; ++c) {
            const std::size_t block = (c + 1) * kStep;
            lists_[c].Configure(block, std::max<std::size_t>(4, std::min(kSlabBlocks, kSlabBytes / block)));
        }
    }
    void* Allocate(std::size_t size) {
        std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        if (void* b = lists_[c].Take()) return b;
        throw std::bad_alloc();
    }
    void Release(void* p, std::size_t size) noexcept {
        std::size_t c = ClassOf(size);
        if (c >= kClasses) { ::operator delete(p); return; }
        lists_[c].Give(p);
    }

private:
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
    SlabList lists_[kClasses];
};

RoutineFramePool& FramePool() {
    static RoutineFramePool pool;
    return pool;
}
} // namespace

void* Routine::promise_type::operator new(std::size_t size) { return FramePool().Allocate(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { FramePool().Release(frame, size); }

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

RoutineScheduler::RoutineScheduler() {
    entries_.reserve(256);
    order_.reserve(256);
    scratch_.reserve(256);
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, const Time& time) {
    if (!routine.Valid()) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(entries_.size());
        entries_.emplace_back();
        // Room for every entry to be free at once: ending routines never grows the free list.
        if (free_.capacity() < entries_.capacity()) free_.reserve(entries_.capacity());
    }
    Entry& e = entries_[index];
    e.handle = routine.Release();
    e.owner = owner;
    e.ownerObject = owner ? owner->gameObject() : nullptr;
    e.running = false;
    e.stopRequested = false;
    uint32_t generation = e.generation;
    order_.push_back({index, generation});
    ++activeCount_;
    Resume(index, time);
    return {index, generation};
}

void RoutineScheduler::Resume(uint32_t index, const Time& time) {
    Routine::Handle h = entries_[index].handle;
    entries_[index].running = true;
    h.resume(); // may start or stop other routines; entries_ may grow
    Entry& e = entries_[index];
    e.running = false;
    if (h.done() || e.stopRequested) {
        Free(index);
        return;
    }
    Arm(e, time);
}

void RoutineScheduler::Arm(Entry& e, const Time& time) {
    const RoutineWait& w = e.handle.promise().wait;
    e.startedFrame = time.frameCount;
    if (w.kind == WaitKind::GameSeconds) e.resumeAt = time.time + w.seconds;
    else if (w.kind == WaitKind::RealSeconds) e.resumeAt = time.realtimeSinceStartup + w.seconds;
}

void RoutineScheduler::Free(uint32_t index) {
    Entry& e = entries_[index];
    if (!e.handle) return;
    Routine::Handle h = e.handle;
    e.handle = {};
    e.owner.Reset();
    e.ownerObject = nullptr;
    if (++e.generation == 0) e.generation = 1;
    free_.push_back(index);
    --activeCount_;
    h.destroy(); // runs the destructors of the routine's locals
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle || handle.index >= entries_.size()) return;
    Entry& e = entries_[handle.index];
    if (e.generation != handle.generation || !e.handle) return;
    if (e.running) e.stopRequested = true;
    else Free(handle.index);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle || handle.index >= entries_.size()) return false;
    const Entry& e = entries_[handle.index];
    return e.generation == handle.generation && e.handle && !e.stopRequested;
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    if (activeCount_ == 0) return;
    for (const OrderItem& o : order_)
        if (Live(o) && entries_[o.index].owner.Get() == owner) Stop({o.index, o.generation});
}

void RoutineScheduler::StopAllOn(const GameObject* object) {
    if (activeCount_ == 0) return;
    for (const OrderItem& o : order_)
        if (Live(o) && entries_[o.index].ownerObject == object) Stop({o.index, o.generation});
}

bool RoutineScheduler::Ready(const Entry& e, const Time& time) const {
    const RoutineWait& w = e.handle.promise().wait;
    if (e.startedFrame >= time.frameCount) return false; // nothing resumes in the frame it waited
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::GameSeconds: return time.time >= e.resumeAt;
        case WaitKind::RealSeconds: return time.realtimeSinceStartup >= e.resumeAt;
        case WaitKind::Until: return !w.predicate || w.predicate();
        case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::RunFramePhase(const Time& time) {
    // Compact the start order, dropping finished entries (an index may have been reused:
    // a reused entry is a newer routine and appears again later in order_).
    if (order_.size() > 2 * activeCount_ + 16) {
        scratch_.clear();
        for (const OrderItem& o : order_)
            if (Live(o)) scratch_.push_back(o);
        order_.swap(scratch_);
    }

    // Routines started during this phase wait for the next frame.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const OrderItem o = order_[i];
        if (!Live(o)) continue;
        uint32_t index = o.index;
        Entry& e = entries_[index];
        if (e.running) continue;
        if (!e.owner.IsUnset() && !e.owner) { Free(index); continue; } // owner destroyed
        if (e.handle.promise().wait.kind == WaitKind::EndOfFrame) continue;
        if (Ready(e, time)) Resume(index, time);
    }
}

void RoutineScheduler::RunEndOfFramePhase(const Time& time) {
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const OrderItem o = order_[i];
        if (!Live(o)) continue;
        uint32_t index = o.index;
        Entry& e = entries_[index];
        if (e.running) continue;
        if (!e.owner.IsUnset() && !e.owner) { Free(index); continue; }
        if (e.handle.promise().wait.kind == WaitKind::EndOfFrame) Resume(index, time);
    }
}

} // namespace engine
