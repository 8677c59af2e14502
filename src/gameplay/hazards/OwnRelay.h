#pragma once
// The hit relay on an object's own collider, added when the scene data left it out.
#include "engine/core/GameObject.h"
#include "gameplay/enemies/TriggerEvent.h"

namespace slowshot {

inline TriggerEvent* OwnRelay(engine::GameObject* g) {
    if (TriggerEvent* t = g->GetComponent<TriggerEvent>()) return t;
    return g->AddComponent<TriggerEvent>();
}

/// Projectiles of either side.
inline bool IsProjectile(const engine::GameObject* g) {
    return g && (g->CompareTag("Bullet") || g->CompareTag("BulletPlayer"));
}
/// Projectiles of either side, or a blast.
inline bool IsProjectileOrBlast(const engine::GameObject* g) { return IsProjectile(g) || (g && g->CompareTag("NTN")); }

} // namespace slowshot
