#pragma once
// Counts heap allocations in a test program by replacing the global allocator, so a test
// can check that steady frames allocate nothing. Include it in one source file of a program.
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> allocations{0};
/// The calling thread's own (a test of one thread's work while other threads of the program,
/// a service's worker, may allocate at any time).
inline thread_local long threadAllocations = 0;

// GCC cannot see that these new and free pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    ++threadAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++allocations;
    ++threadAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    ++threadAllocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

/// One heap allocation, freed at once, that the optimiser has to keep. A new-expression whose
/// block is unused may be dropped with its delete (the language allows it and -O2 does it), so
/// this calls the replaceable ::operator new as a function and stores the block in a volatile.
inline void AllocateOnce() {
    void* volatile block = ::operator new(sizeof(int));
    ::operator delete(block);
}

/// Whether the counter sees this program's allocations: one allocation moves the calling
/// thread's count by exactly one (the program's count by at least one: another thread of the
/// program may allocate meanwhile). A test asserts this before trusting a zero.
inline bool CounterSeesAnAllocation() {
    const long before = allocations.load(), threadBefore = threadAllocations;
    AllocateOnce();
    return allocations.load() >= before + 1 && threadAllocations == threadBefore + 1;
}
