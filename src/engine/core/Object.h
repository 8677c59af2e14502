#pragma once
// Identity of scene objects and components, and the references that outlive them.
//
// Every GameObject and Component holds a slot in one handle table. A Ref<T>
// stores the slot index and the generation it saw; when the target is destroyed
// the slot's generation moves on and every Ref to it reads as empty. A stale
// Ref is harmless: it never touches freed memory.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t HandleIndex() const { return index_; }
    uint32_t HandleGeneration() const { return generation_; }

    /// Resolves a handle to a live object, or nullptr when it was destroyed.
    static Object* Resolve(uint32_t index, uint32_t generation);

private:
    uint32_t index_;
    uint32_t generation_;
};

/// A checked reference to a GameObject or a Component (or any Object subclass).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) {
        if (target) {
            index_ = target->HandleIndex();
            generation_ = target->HandleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or nullptr once it has been destroyed.
    T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(index_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { index_ = 0; generation_ = 0; }
    /// True when this Ref was never set (as opposed to set and since destroyed).
    bool IsUnset() const { return generation_ == 0; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0; // 0 = empty; live generations start at 1
};

} // namespace engine
