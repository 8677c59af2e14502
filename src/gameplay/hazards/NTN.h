#pragma once
// The explosive barrel: a projectile of either side sets it off once. Another blast does
// not (barrels never chain). Shot by the player it counts the ShotAExplosionBox mission.
#include <memory>

#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "engine/physics/LayerMask.h"
#include "gameplay/enemies/EnemyBase.h"
#include "gameplay/enemies/TriggerEvent.h"

namespace slowshot {

class TriggerEvent;

class NTN : public EnemyBase {
public:
    float radius = 5.0f;
    engine::LayerMask layerMask = engine::LayerMask::All();
    engine::Ref<TriggerEvent> triggerBullet;
    engine::TemplateRef efectTNTExplosion;

    void Awake() override;
    void Start() override;

    static void Reflect(engine::TypeBuilder<NTN>& t) {
        t.Field("radius", &NTN::radius)
            .Field("layerMask", &NTN::layerMask)
            .Field("triggerBullet", &NTN::triggerBullet)
            .Field("efectTNTExplosion", &NTN::efectTNTExplosion);
    }

private:
    void Explosion();
    std::shared_ptr<const engine::Template> blast_;
};

} // namespace slowshot
