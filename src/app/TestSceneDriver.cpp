/*
 * Moves a small scene along each frame: the rig drifts, the bullet repeats its flight and a press
 * fires the effects. Each reference is tested before use, so a scene may leave some unset. A press
 * restarts the ring's age, from which the last block sizes and fades it.
 */
#include "app/TestSceneDriver.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace slowshot {

void TestSceneDriver::Update() {
    float dt = time().deltaTime;
    if (engine::Transform* rig = cameraRig.Get()) rig->localPosition.x += cameraSpeed * dt;

    if (engine::Transform* b = bullet.Get()) {
        bulletClock_ += dt;
        if (bulletClock_ > bulletPeriod) {
            bulletClock_ = 0.0f;
            if (auto* trail = b->gameObject()->GetComponent<engine::TrailRenderer>()) trail->Clear();
        }
        // The flight fills the first 60% of the period: with 1.2 s the bullet arrives at 0.72 s
        // and waits there.
        float t = std::min(bulletClock_ / (bulletPeriod * 0.6f), 1.0f);
        glm::vec2 p = bulletFrom + (bulletTo - bulletFrom) * t;
        b->localPosition = glm::vec3(p, 0.0f);
    }

    engine::Input& input = engine().platform().input();
    if (input.GetPointerDown()) {
        if (engine::AudioSource* s = shotSound.Get()) s->Play();
        if (game::CameraShake* c = shake.Get()) c->ShakeCamera();
        if (engine::ShapeRenderer* r = burst.Get()) {
            r->transform()->SetPosition(glm::vec3(input.PointerWorldPosition(), 0.0f));
            burstAge_ = 0.0f;
        }
        if (engine::TextRenderer* label = counter.Get()) label->text = std::to_string(++taps_ * 10);
    }
    if (engine::ShapeRenderer* r = burst.Get()) {
        burstAge_ += time().unscaledDeltaTime;
        // At age 0.175, k is 0.5: radius 0.75, alpha 0.5. The initial age of 10 gives alpha 0,
        // hiding the ring until a press.
        float k = std::min(burstAge_ / 0.35f, 1.0f);
        r->shape.radius = 0.2f + 1.1f * k;
        r->shape.thickness = 0.18f * (1.0f - k) + 0.02f;
        r->shape.color.a = 1.0f - k;
    }
}

} // namespace slowshot
