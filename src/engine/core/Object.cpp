#include "engine/core/Object.h"

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// The handle table. Objects are created and destroyed on the main thread only.
struct HandleTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
};

// Inlined into Resolve, which every Ref::Get calls: as a call of its own it was a tenth of
// the frame's handle lookups.
[[gnu::always_inline]] inline HandleTable& Table() {
    static HandleTable t;
    return t;
}
} // namespace

Object::Object() {
    HandleTable& t = Table();
    if (!t.free.empty()) {
        index_ = t.free.back();
        t.free.pop_back();
    } else {
        index_ = uint32_t(t.slots.size());
        t.slots.emplace_back();
        // Every slot may be free at once: with room for them all, a destruction (at the end of
        // a level's frame) never grows the free list.
        if (t.free.capacity() < t.slots.capacity()) t.free.reserve(t.slots.capacity());
    }
    Slot& s = t.slots[index_];
    s.object = this;
    generation_ = s.generation;
}

Object::~Object() {
    HandleTable& t = Table();
    Slot& s = t.slots[index_];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1; // 0 is reserved for "never set"
    t.free.push_back(index_);
}

Object* Object::Resolve(uint32_t index, uint32_t generation) {
    HandleTable& t = Table();
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.object : nullptr;
}

} // namespace engine
