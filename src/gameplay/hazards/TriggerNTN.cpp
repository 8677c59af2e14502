/*
 * Hands the soldier's death to EnemyController::DieByNTN, with a callback that switches this
 * part's body to simulation and pushes it away from the blast.
 */
#include "gameplay/hazards/TriggerNTN.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/enemies/EnemyController.h"

namespace slowshot {

void TriggerNTN::CallBackDie(engine::Transform* ntnTrans) {
    EnemyController* e = enemyContro.Get();
    if (!e || !ntnTrans) return;
    // Copied now, so the callback does not depend on the blast's transform when it runs.
    const glm::vec3 from = ntnTrans->position();
    engine::Ref<TriggerNTN> self(this);
    e->DieByNTN([self, from] {
        TriggerNTN* part = self.Get();
        if (!part) return;
        engine::Rigidbody2D* body = part->gameObject()->GetComponent<engine::Rigidbody2D>();
        if (!body) return;
        body->SetSimulated(true);
        const glm::vec3 d = part->transform()->position() - from;
        const float len = glm::length(d);
        // A part at the blast's very centre has no direction to normalize and gets no push.
        if (len > 1e-6f) body->AddForce(glm::vec2(d.x, d.y) / len * kPush);
    });
}

} // namespace slowshot
