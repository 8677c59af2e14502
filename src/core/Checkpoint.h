#pragma once
// A checkpoint marker of a level. When the player enters its trigger it turns green,
// secures the coins earned since the last checkpoint and announces itself on
// RxManager::AddCheckPoint, which makes the level load the next segment. It fires once per
// level attempt: the markers belong to the level and are not reloaded by a revive.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerListener.h"

namespace slowshot {

class Checkpoint : public engine::Component, public engine::ITriggerListener {
public:
    /// Where a revived player is placed.
    engine::Ref<engine::Transform> pointSpawn;
    engine::Ref<engine::BoxCollider2D> boxTrigger;
    engine::Ref<engine::GameObject> green; ///< shown once reached
    engine::Ref<engine::GameObject> red;   ///< shown until reached
    engine::Ref<engine::AudioSource> audioSource;

    void SetCheckPointState(bool isCheck);

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    static void Reflect(engine::TypeBuilder<Checkpoint>& t) {
        t.Field("pointSpawn", &Checkpoint::pointSpawn)
            .Field("boxTrigger", &Checkpoint::boxTrigger)
            .Field("green", &Checkpoint::green)
            .Field("red", &Checkpoint::red)
            .Field("audioSource", &Checkpoint::audioSource);
    }
};

} // namespace slowshot
