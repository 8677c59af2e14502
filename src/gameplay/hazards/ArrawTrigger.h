#pragma once
// The arrow trap: a projectile or a blast touching it releases its arrows, once. The
// arrows wait in the scene as projectiles with their Bullet component disabled; enabling
// it starts each one's flight along its right axis.
#include <vector>

#include "engine/core/Reflection.h"
#include "gameplay/enemies/EnemyBase.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/enemies/Bullet.h"

namespace engine {
class AudioSource;
}

namespace slowshot {

class Bullet;

class ArrawTrigger : public EnemyBase {
public:
    std::vector<engine::Ref<Bullet>> listBullet;
    engine::Ref<engine::AudioSource> audio;

    void Start() override;

    static void Reflect(engine::TypeBuilder<ArrawTrigger>& t) {
        t.Field("listBullet", &ArrawTrigger::listBullet).Field("audio", &ArrawTrigger::audio);
    }

private:
    void Fire(engine::GameObject* other);
};

} // namespace slowshot
