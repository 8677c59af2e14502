/*
 * Awake loads the blast template and warms the pool with it, and Start hooks the hit relay. A
 * projectile reported by that relay spawns the blast at the barrel's position and deactivates the
 * barrel.
 */
#include "gameplay/hazards/NTN.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/SmartPool.h"
#include "gameplay/hazards/Explosion.h"
#include "gameplay/hazards/OwnRelay.h"

namespace slowshot {

void NTN::Awake() {
    if (!efectTNTExplosion.empty()) blast_ = efectTNTExplosion.Get(engine().resources());
    if (SmartPool* pool = SmartPool::Instance()) pool->Prewarm(blast_); // made with the segment, not in the frame it blows
}

void NTN::Start() {
    isDie = false;
    TriggerEvent* relay = triggerBullet.Get();
    if (!relay) return;
    engine::Ref<NTN> self(this);
    relay->triggerEnter = [self](engine::GameObject* other) {
        NTN* n = self.Get();
        if (!n || !IsProjectile(other)) return;
        const bool byPlayer = other->CompareTag("BulletPlayer");
        // Read before Explosion(), which sets isDie: the player's hit counts for the mission only
        // when it is the one that set the barrel off, not when it reaches a barrel already blown.
        const bool wasDie = n->isDie;
        n->Explosion();
        if (byPlayer && !wasDie)
            if (GameManager* gm = GameManager::Instance()) gm->AddMissionCounter(TypeOfMission::ShotAExplosionBox);
    };
}

void NTN::Explosion() {
    if (isDie) return;
    isDie = true; // first: the blast below reaches this barrel's own relay
    slowshot::Explosion::Spawn(blast_, transform()->position(), layerMask, radius);
    gameObject()->SetActive(false);
}

} // namespace slowshot
