#include "engine/storage/SqliteMemory.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <sqlite3.h>

#include "engine/core/SlabList.h"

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

size_t ClassSize(int c) { return kSmallest << c; }
int ClassOf(size_t n) {
    int c = 0;
    while (c < kClasses && ClassSize(c) < n) ++c;
    return c; // kClasses: too large for the pool
}

class Pool {
public:
    // A slab of a class holds as many blocks as fit in kSlabBytes, at least one.
    Pool() {
        for (int c = 0; c < kClasses; ++c) {
            const size_t block = kHeader + ClassSize(c);
            lists_[c].Configure(block, kSlabBytes / block);
        }
    }
    void* Allocate(size_t n) {
        const int c = ClassOf(n);
        std::lock_guard<std::mutex> lock(mutex_);
        if (c >= kClasses) {
            auto* h = static_cast<Header*>(std::malloc(kHeader + n));
            ++large_;
            if (!h) return nullptr;
            h->sizeClass = kLarge;
            h->large = uint32_t(n);
            ++live_;
            return h + 1;
        }
        auto* h = static_cast<Header*>(lists_[c].Take());
        if (!h) return nullptr;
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
        if (h->sizeClass == kLarge) std::free(h);
        else lists_[h->sizeClass].Give(h);
    }
    static size_t Usable(void* p) {
        const Header* h = static_cast<const Header*>(p) - 1;
        return h->sizeClass == kLarge ? h->large : ClassSize(int(h->sizeClass));
    }
    uint64_t system() {
        std::lock_guard<std::mutex> lock(mutex_);
        uint64_t n = large_;
        for (const SlabList& l : lists_) n += l.slabs();
        return n;
    }
    uint64_t live() {
        std::lock_guard<std::mutex> lock(mutex_);
        return live_;
    }

private:
    std::mutex mutex_; // SQLite may be used from more than one thread
    SlabList lists_[kClasses];
    uint64_t large_ = 0, live_ = 0;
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
