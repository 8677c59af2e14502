/*
 * Turns the first touch on the holder's relay into a fall: Start hooks up Break, which destroys
 * the holder and hands the listed bodies over to the physics simulation.
 */
#include "gameplay/hazards/HeavyBreak.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/hazards/OwnRelay.h"

namespace slowshot {

void HeavyBreak::Start() {
    engine::Ref<HeavyBreak> self(this);
    OwnRelay(gameObject())->triggerEnter = [self](engine::GameObject*) {
        if (HeavyBreak* h = self.Get()) h->Break();
    };
}

void HeavyBreak::Break() {
    if (broken_) return;
    // Set before anything else, so further touches stop at the check above.
    broken_ = true;
    scene().Destroy(gameObject());
    for (const auto& ref : rigid)
        if (engine::Rigidbody2D* body = ref.Get()) {
            body->SetBodyType(engine::RigidbodyType2D::Dynamic);
            body->SetSimulated(true);
        }
}

} // namespace slowshot
