/*
 * Gives two relays the same handler, so whichever is entered first lights the fuse. Explosion only
 * marks the mine as spent and starts Fuse, which waits, spawns the blast and removes the mine.
 */
#include "gameplay/hazards/Mine.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "gameplay/enemies/TriggerEvent.h"
#include "foundation/SmartPool.h"
#include "gameplay/hazards/Explosion.h"

namespace slowshot {

void Mine::Awake() {
    if (!efectTNTExplosion.empty()) blast_ = efectTNTExplosion.Get(engine().resources());
    if (SmartPool* pool = SmartPool::Instance()) pool->Prewarm(blast_); // made with the segment, not in the frame it blows
}

void Mine::Start() {
    isDie = false;
    engine::Ref<Mine> self(this);
    // The entering object is not looked at: whatever the relay passes on sets the mine off.
    auto light = [self](engine::GameObject*) {
        if (Mine* m = self.Get()) m->Explosion();
    };
    if (TriggerEvent* t = triggerPlayer.Get()) t->triggerEnter = light;
    if (TriggerEvent* t = triggerBullet.Get()) t->triggerEnter = light;
}

void Mine::Explosion() {
    if (isDie) return;
    isDie = true;
    StartRoutine(Fuse());
}

engine::Routine Mine::Fuse() {
    co_await engine::WaitForSeconds(waitTime);
    // The position is read after the wait, so a mine moved meanwhile blasts where it is now.
    slowshot::Explosion::Spawn(blast_, transform()->position(), layerMask, radius);
    engine().scene().Destroy(gameObject());
}

} // namespace slowshot
