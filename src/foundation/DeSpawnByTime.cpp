#include "foundation/DeSpawnByTime.h"

#include "foundation/SmartPool.h"

namespace slowshot {

void DeSpawnByTime::OnEnable() { countdown_ = StartRoutine(Countdown()); }

void DeSpawnByTime::OnDisable() {
    // A disabled component on a live object must not despawn it later.
    StopRoutine(countdown_);
    countdown_ = {};
}

engine::Routine DeSpawnByTime::Countdown() {
    co_await engine::WaitForSeconds(time);
    if (SmartPool* pool = SmartPool::Instance()) pool->Despawn(gameObject());
}

} // namespace slowshot
