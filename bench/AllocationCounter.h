#pragma once
// Counts heap allocations for a benchmark program by replacing the global allocator.
// Include it in exactly one source file of a program (each bench/*.cpp is one program).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<uint64_t> gAllocations{0};
/// The calling thread's own count (the main thread's frames, without the loader thread's parsing).
inline thread_local uint64_t tAllocations = 0;

// GCC cannot see that this new and free pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    ++tAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
