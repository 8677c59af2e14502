#pragma once
// Marks an instance as made by a pool and names the pool it returns to.
#include <memory>

#include "engine/core/Component.h"

namespace slowshot {

class Pool;

class PoolIdentify : public engine::Component {
public:
    /// The pool that made this instance; empty once that pool is gone.
    std::weak_ptr<Pool> pool;
    /// True while the instance waits on its pool's stack (so a second despawn cannot
    /// put it there twice and hand one object to two users).
    bool despawned = false;
};

} // namespace slowshot
