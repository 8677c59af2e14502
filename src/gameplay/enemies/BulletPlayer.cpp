#include "gameplay/enemies/BulletPlayer.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/SmartPool.h"

namespace slowshot {

void BulletPlayer::Move() {
    const float dt = FrameTime();
    engine::Transform* t = transform();
    deltaMove = speed * dt;
    const glm::vec3 position = t->position();
    const glm::vec2 d = glm::vec2(t->right());
    auto mirror = engine().physics().Raycast(glm::vec2(position), d, deltaMove, layerReflect);
    hit = mirror ? *mirror : engine::RaycastHit2D{};
    if (mirror) {
        const glm::vec2 n = mirror->normal;
        t->SetPosition(glm::vec3(mirror->point + n * kMirrorGap, 0.0f));
        if (const auto& impact = ImpactTemplate())
            if (SmartPool* pool = SmartPool::Instance())
                pool->Spawn(impact, t->position(), glm::quat(1, 0, 0, 0));
        // The mirror image of d about the surface: r = d - 2 (d.n) n. Turning about the
        // view axis by the angle from d to r keeps any yaw the shooter gave the projectile.
        const glm::vec2 r = d - 2.0f * glm::dot(d, n) * n;
        const float turn = std::atan2(d.x * r.y - d.y * r.x, glm::dot(d, r));
        t->SetRotation(glm::angleAxis(turn, glm::vec3(0, 0, 1)) * t->rotation());
        if (engine::GameObject* m = mirror->gameObject())
            if (auto* sound = m->GetComponent<engine::AudioSource>()) sound->Play();
    } else {
        t->SetPosition(position + t->right() * deltaMove);
    }
    time += dt;
}

} // namespace slowshot
