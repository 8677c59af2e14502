/*
 * Derives the camera's orthographic size, which is half the visible height, from the screen's
 * aspect ratio: in Awake, and again in LateUpdate when the screen size differs from the one last
 * fitted.
 */
#include "gameplay/player/CameraAutoScale.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace slowshot {

float CameraAutoScale::FitOrthographicSize(float width, float height, glm::vec2 size, bool isMax) {
    if (width <= 0.0f || height <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return size.y * 0.5f;
    float a = height / width;
    float r = size.y / size.x;
    // Size 20 x 36 (r = 1.8) on a 1000 x 2000 screen (a = 2): isMax gives 18, which shows 18 of
    // the 20 units across; without it the result is 20, which shows 20 x 40.
    if (isMax) return a > r ? size.y * 0.5f : a * size.x * 0.5f;
    return a > r ? a * size.x * 0.5f : size.y * 0.5f;
}

void CameraAutoScale::Awake() { Fit(); }

void CameraAutoScale::LateUpdate() {
    if (engine().platform().screenSize() != fittedFor_) Fit();
}

void CameraAutoScale::Fit() {
    engine::Camera* c = cam.Get();
    if (!c) c = gameObject()->GetComponent<engine::Camera>();
    if (!c) {
        engine::Log::Warning("CameraAutoScale on \"" + gameObject()->name() + "\" has no camera");
        return;
    }
    fittedFor_ = engine().platform().screenSize();
    c->orthographicSize = FitOrthographicSize(float(fittedFor_.x), float(fittedFor_.y), size, isMax);
}

} // namespace slowshot
