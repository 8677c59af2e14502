/*
 * Casts and draws a sensing beam, reports the player it finds and turns onto a target. Raycat runs
 * each frame; a find goes up to the LaserExplosion, whose SetTarGet sets the target on its beams
 * and calls their ActionTarget. That starts a tween which sweeps the beam and sets isFollow at its
 * end, and from then on Raycat does the aiming.
 */
#include "gameplay/hazards/LaserExplosionChild.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/tween/Tween.h"
#include "gameplay/hazards/BeamLength.h"
#include "gameplay/hazards/LaserExplosion.h"

namespace slowshot {

void LaserExplosionChild::PointAlong(glm::vec2 dir) {
    // A zero direction has no angle, so the beam keeps its present rotation.
    if (glm::dot(dir, dir) < 1e-12f) return;
    const float degrees = std::atan2(dir.y, dir.x) * 57.29577951308232f;
    transform()->SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

void LaserExplosionChild::Raycat() {
    const glm::vec3 p = transform()->position();
    const glm::vec3 r = transform()->right();
    raycat = engine().physics().Raycast({p.x, p.y}, {r.x, r.y}, kReach, layerMask);
    if (raycat) {
        if (engine::Transform* end = spriteEnd.Get()) {
            end->SetPosition({raycat->point, 0.0f});
            // The marker is first placed in world space, and its local x then gives the length in
            // its parent's units, so the order matters.
            SetBeamLength(sprite.Get(), end->localPosition.x);
        } else {
            SetBeamLength(sprite.Get(), raycat->distance);
        }
        engine::GameObject* g = raycat->gameObject();
        if (isFind && g && g->layer() == kLayerPlayer) {
            isFind = false;
            CallTarget(g->transform());
        }
    } else {
        SetBeamLength(sprite.Get(), kOpenLength);
    }
    // The turn comes after the cast, so it shows in the next frame's ray.
    if (isFollow)
        if (engine::Transform* t = target.Get()) {
            const glm::vec3 d = t->position() - transform()->position();
            PointAlong({d.x, d.y});
        }
}

void LaserExplosionChild::CallTarget(engine::Transform* playerTrans) {
    engine::Transform* parent = transform()->parent();
    engine::Transform* mine = parent ? parent->parent() : nullptr;
    if (LaserExplosion* m = mine ? mine->gameObject()->GetComponent<LaserExplosion>() : nullptr) m->SetTarGet(playerTrans);
}

void LaserExplosionChild::TargetPlayer(engine::Transform* playerTrans, float timeTarget) {
    target = playerTrans;
    ActionTarget(timeTarget);
}

void LaserExplosionChild::ActionTarget(float timeTarget) {
    engine::Transform* t = target.Get();
    if (!t) return;
    // Both directions are fixed when the swing starts, so a target that moves meanwhile is caught
    // up with only once isFollow is set.
    const glm::vec3 r0 = transform()->right();
    const glm::vec3 d = t->position() - transform()->position();
    const glm::vec2 from{r0.x, r0.y};
    const glm::vec2 to{d.x, d.y};
    engine::Ref<LaserExplosionChild> self(this);
    engine()
        .tweens()
        .Float(0.0f, 1.0f, timeTarget,
               [self, from, to](float k) {
                   // Blends the vectors, not their angles, and the end vector keeps its full
                   // length: from (1, 0) to (0, 4) at k 0.5 gives (0.5, 2), about 76 degrees
                   // instead of 45.
                   if (LaserExplosionChild* c = self.Get()) c->PointAlong(from + (to - from) * k);
               })
        .SetEase(engine::Ease::OutBounce)
        .SetTarget(this)
        .OnComplete([self] {
            if (LaserExplosionChild* c = self.Get()) c->isFollow = true;
        });
}

} // namespace slowshot
