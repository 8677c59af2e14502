#pragma once
// Fits an orthographic camera to the screen's aspect ratio when its object is created.
// With isMax the design area `size` always covers the whole screen (one side is cropped);
// without it the whole design area is always visible.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"

namespace slowshot {

class CameraAutoScale : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    /// Width and height of the design area in world units.
    glm::vec2 size{20.0f, 36.0f};
    bool isMax = true;

    static void Reflect(engine::TypeBuilder<CameraAutoScale>& t) {
        t.Field("cam", &CameraAutoScale::cam).Field("size", &CameraAutoScale::size).Field("isMax", &CameraAutoScale::isMax);
    }

    /// The orthographic size for a screen of `width` x `height` pixels.
    static float FitOrthographicSize(float width, float height, glm::vec2 size, bool isMax);

    void Awake() override;
    /// Fits again when the window changes shape (a desktop window is resizable; a phone is not).
    void LateUpdate() override;

private:
    void Fit();
    glm::ivec2 fittedFor_{0};
};

} // namespace slowshot
