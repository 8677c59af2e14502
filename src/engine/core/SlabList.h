#pragma once
// A free list of blocks of one size, grown a slab of many blocks at a time: the allocators of
// the frame loop (routine frames, SQLite's memory) take and give back blocks without asking the
// system once a slab has room. Blocks go back to the list, never to the system; the slabs are
// given back when the list is destroyed. Not thread-safe: the owner locks if it must.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace engine {

class SlabList {
public:
    SlabList() = default;
    SlabList(const SlabList&) = delete;
    SlabList& operator=(const SlabList&) = delete;
    ~SlabList() {
        while (slabs_) {
            Slab* next = slabs_->next;
            ::operator delete(slabs_);
            slabs_ = next;
        }
    }

    /// The blocks' size (a multiple of the fundamental alignment, so each block keeps it) and
    /// how many a slab holds; set before the first Take.
    void Configure(size_t blockBytes, size_t blocksPerSlab) {
        block_ = blockBytes;
        perSlab_ = blocksPerSlab > 0 ? blocksPerSlab : 1;
    }
    /// A free block, from a new slab when none is free; nullptr when the system has no memory.
    void* Take() {
        if (!free_ && !Grow()) return nullptr;
        void* b = free_;
        std::memcpy(&free_, b, sizeof free_); // a free block's first bytes link to the next
        return b;
    }
    void Give(void* block) noexcept {
        std::memcpy(block, &free_, sizeof free_);
        free_ = block;
    }
    size_t blockBytes() const { return block_; }
    /// Slabs asked of the system so far.
    uint64_t slabs() const { return made_; }

private:
    struct alignas(std::max_align_t) Slab { Slab* next; };
    bool Grow() {
        auto* slab = static_cast<Slab*>(::operator new(sizeof(Slab) + perSlab_ * block_, std::nothrow));
        if (!slab) return false;
        ++made_;
        slab->next = slabs_;
        slabs_ = slab;
        auto* bytes = reinterpret_cast<unsigned char*>(slab + 1);
        for (size_t i = perSlab_; i-- > 0;) Give(bytes + i * block_);
        return true;
    }

    void* free_ = nullptr;
    Slab* slabs_ = nullptr;
    size_t block_ = alignof(std::max_align_t), perSlab_ = 1;
    uint64_t made_ = 0;
};

} // namespace engine
