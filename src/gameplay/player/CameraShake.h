#pragma once
// Starts the camera shake animation: scenes bind ShakeCamera() to their own events
// (explosions, the boss landing).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/ShakeAnimator.h"

namespace slowshot {

class CameraShake : public engine::Component {
public:
    engine::Ref<engine::ShakeAnimator> CamerShakeAnimator;

    static void Reflect(engine::TypeBuilder<CameraShake>& t) {
        t.Field("CamerShakeAnimator", &CameraShake::CamerShakeAnimator);
    }

    void ShakeCamera();
};

} // namespace slowshot
