#pragma once
// Animates the start-up test scene until the game's own scenes replace it: the camera
// travels right (the background scrolls with parallax), a bullet with a trail crosses
// the screen, and a tap plays a shot, shakes the camera and bursts a ring where it landed.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "gameplay/player/CameraShake.h"

namespace slowshot {

class TestSceneDriver : public engine::Component {
public:
    engine::Ref<engine::Transform> cameraRig;
    float cameraSpeed = 2.0f;
    engine::Ref<engine::Transform> bullet;
    glm::vec2 bulletFrom{0.0f}, bulletTo{0.0f};
    float bulletPeriod = 1.2f;
    engine::Ref<engine::ShapeRenderer> burst;
    engine::Ref<engine::AudioSource> shotSound;
    engine::Ref<game::CameraShake> shake;
    engine::Ref<engine::TextRenderer> counter;

    static void Reflect(engine::TypeBuilder<TestSceneDriver>& t) {
        t.Field("cameraRig", &TestSceneDriver::cameraRig)
            .Field("cameraSpeed", &TestSceneDriver::cameraSpeed)
            .Field("bullet", &TestSceneDriver::bullet)
            .Field("bulletFrom", &TestSceneDriver::bulletFrom)
            .Field("bulletTo", &TestSceneDriver::bulletTo)
            .Field("bulletPeriod", &TestSceneDriver::bulletPeriod)
            .Field("burst", &TestSceneDriver::burst)
            .Field("shotSound", &TestSceneDriver::shotSound)
            .Field("shake", &TestSceneDriver::shake)
            .Field("counter", &TestSceneDriver::counter);
    }

    void Update() override;

private:
    float bulletClock_ = 0.0f;
    float burstAge_ = 10.0f;
    int taps_ = 0;
};

} // namespace slowshot
