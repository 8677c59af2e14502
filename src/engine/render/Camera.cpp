/*
 * Maps between world units and screen pixels through one matrix, built by WorldToScreen and
 * inverted by ScreenToWorld, and keeps the camera registered with the renderer while enabled.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace engine {

float Camera::PixelsPerUnit(glm::ivec2 screen) const {
    // On a screen 960 pixels high, size 5 gives 960 / 10 = 96 pixels per unit; the floor keeps a
    // zero size from dividing by zero.
    return float(screen.y) / (2.0f * std::max(orthographicSize, 1e-4f));
}

float Camera::HalfWidth(glm::ivec2 screen) const {
    return orthographicSize * float(screen.x) / float(std::max(screen.y, 1));
}

Affine2 Camera::WorldToScreen(glm::ivec2 screen) const {
    glm::vec3 p = transform()->position();
    glm::vec2 eye = glm::vec2(p) + shakeOffset;
    glm::vec3 right = transform()->right();
    float angle = std::atan2(right.y, right.x);
    float c = std::cos(-angle), s = std::sin(-angle);
    float ppu = PixelsPerUnit(screen);
    Affine2 view{{c, s}, {-s, c}, {0, 0}};
    Affine2 toPixels{{ppu, 0}, {0, -ppu}, {float(screen.x) * 0.5f, float(screen.y) * 0.5f}};
    // Applied right to left: move the eye to the origin, undo the camera's rotation, then scale,
    // flip y and centre.
    return toPixels * view * Affine2::Translation(-eye);
}

glm::vec2 Camera::ScreenToWorld(glm::vec2 pixel, glm::ivec2 screen) const {
    Affine2 m = WorldToScreen(screen);
    // Invert the 2x2 part.
    float det = m.x.x * m.y.y - m.y.x * m.x.y;
    // A screen of height 0 gives scale 0, which has no inverse.
    if (std::abs(det) < 1e-12f) return {0, 0};
    glm::vec2 d = pixel - m.origin;
    return {(d.x * m.y.y - d.y * m.y.x) / det, (m.x.x * d.y - m.x.y * d.x) / det};
}

void Camera::OnEnable() {
    if (Engine* e = scene().engine()) e->platform().renderer().Register(this);
}

void Camera::OnDisable() {
    if (Engine* e = scene().engine()) e->platform().renderer().Unregister(this);
}

} // namespace engine
