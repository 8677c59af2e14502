#pragma once
// The blast reaction of one body part of an enemy soldier, for scene events: the soldier
// dies by the blast and this part is thrown away from it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "gameplay/enemies/EnemyController.h"

namespace engine {
class Transform;
}

namespace slowshot {

class EnemyController;

class TriggerNTN : public engine::Component {
public:
    /// Force on the part, per unit of direction.
    static constexpr float kPush = 15000.0f;

    engine::Ref<EnemyController> enemyContro;

    void CallBackDie(engine::Transform* ntnTrans);

    static void Reflect(engine::TypeBuilder<TriggerNTN>& t) { t.Field("enemyContro", &TriggerNTN::enemyContro); }
};

} // namespace slowshot
