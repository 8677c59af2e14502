#pragma once
// Counts heap allocations for a benchmark program by replacing the global allocator.
// Include it in exactly one source file of a program (each bench/*.cpp is one program).
#include <execinfo.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<uint64_t> gAllocations{0};
/// The calling thread's own count (the main thread's frames, without the loader thread's parsing).
inline thread_local uint64_t tAllocations = 0;

/// The call stack of one allocation, kept when a thread asks for them (AllocationTraces).
struct AllocationStack {
    static constexpr int kDepth = 28;
    void* frames[kDepth];
    int depth = 0;
};

/// While `stacks` is set, the calling thread's allocations record their call stacks into it (up
/// to `capacity`; `count` goes on past it). The buffer is made beforehand, so recording
/// allocates nothing: backtrace uses malloc, which the counter does not see.
struct AllocationTraces {
    AllocationStack* stacks = nullptr;
    size_t capacity = 0;
    size_t count = 0;
};
inline thread_local AllocationTraces tTraces;
/// Above 0 inside operator new (its block from malloc, its trace): a bench that counts malloc
/// too tells the two apart with it.
inline thread_local int tInOperatorNew = 0;

// GCC cannot see that this new and free pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    ++tAllocations;
    ++tInOperatorNew;
    if (tTraces.stacks) {
        if (tTraces.count < tTraces.capacity) {
            AllocationStack& s = tTraces.stacks[tTraces.count];
            s.depth = backtrace(s.frames, AllocationStack::kDepth);
        }
        ++tTraces.count;
    }
    void* p = std::malloc(n ? n : 1);
    --tInOperatorNew;
    if (p) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
