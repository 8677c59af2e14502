#include "engine/storage/SqliteMemory.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <sqlite3.h>

namespace engine {
namespace {

// Size classes of powers of two from 32 bytes to 64 KiB (SQLite's page buffers are a little
// over its 4 KiB page size); a larger block comes from the C allocator alone. Each block
// starts with a 16-byte header naming its class, so that freeing, resizing and measuring a
// block need no lookup.
constexpr int kClasses = 12;            // 32, 64, ... 65536
constexpr size_t kSmallest = 32;
constexpr size_t kHeader = 16;          // keeps SQLite's blocks 16-byte aligned
constexpr size_t kSlabBytes = 64 * 1024;
constexpr uint32_t kLarge = 0xFFFFFFFFu;

struct alignas(16) Header {
    uint32_t sizeClass;
    uint32_t large; // a large block's usable size (a class's is known)
    uint64_t pad;
};
static_assert(sizeof(Header) == kHeader);

struct FreeBlock; // a free block: its first bytes link to the next one (Pool::Link)
struct alignas(16) Slab { Slab* next; uint64_t pad; };

size_t ClassSize(int c) { return kSmallest << c; }
int ClassOf(size_t n) {
    int c = 0;
    while (c < kClasses && ClassSize(c) < n) ++c;
    return c; // kClasses: too large for the pool
}

class Pool {
public:
    void* Allocate(size_t n) {
        const int c = ClassOf(n);
        std::lock_guard<std::mutex> lock(mutex_);
        if (c >= kClasses) {
            auto* h = static_cast<Header*>(std::malloc(kHeader + n));
            ++system_;
            if (!h) return nullptr;
            h->sizeClass = kLarge;
            h->large = uint32_t(n);
            ++live_;
            return h + 1;
        }
        if (!free_[c] && !Grow(c)) return nullptr;
        FreeBlock* b = free_[c];
        std::memcpy(&free_[c], b, sizeof(FreeBlock*));
        auto* h = reinterpret_cast<Header*>(b);
        h->sizeClass = uint32_t(c);
        h->large = 0;
        ++live_;
        return h + 1;
    }
    void Free(void* p) {
        if (!p) return;
        Header* h = static_cast<Header*>(p) - 1;
        std::lock_guard<std::mutex> lock(mutex_);
        --live_;
        if (h->sizeClass == kLarge) {
            std::free(h);
            return;
        }
        const uint32_t c = h->sizeClass; // read before the free list's link overwrites it
        Link(h, free_[c]);
        free_[c] = reinterpret_cast<FreeBlock*>(h);
    }
    static size_t Usable(void* p) {
        const Header* h = static_cast<const Header*>(p) - 1;
        return h->sizeClass == kLarge ? h->large : ClassSize(int(h->sizeClass));
    }
    uint64_t system() {
        std::lock_guard<std::mutex> lock(mutex_);
        return system_;
    }
    uint64_t live() {
        std::lock_guard<std::mutex> lock(mutex_);
        return live_;
    }

private:
    // A slab of blocks of one class: as many as fit in kSlabBytes, at least one.
    bool Grow(int c) {
        const size_t block = kHeader + ClassSize(c);
        const size_t count = std::max<size_t>(1, kSlabBytes / block);
        auto* slab = static_cast<Slab*>(std::malloc(sizeof(Slab) + count * block));
        ++system_;
        if (!slab) return false;
        slab->next = slabs_;
        slabs_ = slab;
        auto* bytes = reinterpret_cast<unsigned char*>(slab + 1);
        for (size_t i = count; i-- > 0;) {
            Link(bytes + i * block, free_[c]);
            free_[c] = reinterpret_cast<FreeBlock*>(bytes + i * block);
        }
        return true;
    }
    // A free block's first bytes hold the next free block: written and read as bytes, since
    // the same bytes are a header while the block is in use.
    static void Link(void* block, FreeBlock* next) { std::memcpy(block, &next, sizeof next); }

    std::mutex mutex_; // SQLite may be used from more than one thread
    FreeBlock* free_[kClasses] = {};
    Slab* slabs_ = nullptr;
    uint64_t system_ = 0, live_ = 0;
};

// Never destroyed: SQLite may free a block during the process's exit, after static objects.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

void* Malloc(int n) { return n > 0 ? ThePool().Allocate(size_t(n)) : nullptr; }
void Free(void* p) { ThePool().Free(p); }
int Size(void* p) { return p ? int(Pool::Usable(p)) : 0; }
int Roundup(int n) {
    const int c = ClassOf(size_t(std::max(n, 1)));
    return c < kClasses ? int(ClassSize(c)) : (n + 7) & ~7;
}
void* Realloc(void* p, int n) {
    if (!p) return Malloc(n);
    if (n <= 0) {
        Free(p);
        return nullptr;
    }
    if (size_t(n) <= Pool::Usable(p)) return p; // a shrink keeps its block
    void* q = Malloc(n);
    if (!q) return nullptr;
    std::memcpy(q, p, std::min(Pool::Usable(p), size_t(n)));
    Free(p);
    return q;
}
int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

std::once_flag gInstallOnce;
bool gInstalled = false;

} // namespace

bool SqliteMemory::Install() {
    std::call_once(gInstallOnce, [] {
        static const sqlite3_mem_methods methods = {Malloc, Free, Realloc, Size, Roundup, Init, Shutdown, nullptr};
        gInstalled = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    });
    return gInstalled;
}

bool SqliteMemory::installed() { return gInstalled; }
uint64_t SqliteMemory::systemAllocations() { return ThePool().system(); }
uint64_t SqliteMemory::liveBlocks() { return ThePool().live(); }

} // namespace engine
