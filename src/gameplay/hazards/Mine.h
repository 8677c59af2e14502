#pragma once
// The proximity mine: anything its zone or its hit relay senses (the zones' layers decide
// what) lights the fuse, once; waitTime seconds later (game time, always at least the next
// frame) it blasts and is destroyed. A blast reaching a mine sets it off: mines chain.
#include <memory>

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/physics/LayerMask.h"
#include "gameplay/enemies/EnemyBase.h"
#include "gameplay/enemies/TriggerEvent.h"

namespace slowshot {

class TriggerEvent;

class Mine : public EnemyBase {
public:
    engine::Ref<TriggerEvent> triggerPlayer;
    engine::Ref<TriggerEvent> triggerBullet;
    engine::LayerMask layerMask = engine::LayerMask::All();
    float radius = 5.0f;
    /// Fuse in seconds of game time.
    float waitTime = 0.0f;
    engine::TemplateRef efectTNTExplosion;

    /// Lights the fuse (once).
    void Explosion();

    void Awake() override;
    void Start() override;

    static void Reflect(engine::TypeBuilder<Mine>& t) {
        t.Field("triggerPlayer", &Mine::triggerPlayer)
            .Field("triggerBullet", &Mine::triggerBullet)
            .Field("layerMask", &Mine::layerMask)
            .Field("radius", &Mine::radius)
            .Field("waitTime", &Mine::waitTime)
            .Field("efectTNTExplosion", &Mine::efectTNTExplosion);
    }

private:
    engine::Routine Fuse();
    std::shared_ptr<const engine::Template> blast_;
};

} // namespace slowshot
