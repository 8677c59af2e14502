#pragma once
// An orthographic camera reading its object's Transform (x, y and rotation about z).
// Cameras draw in ascending `depth`: the background camera first, the gameplay camera,
// the UI camera last. A camera draws the objects whose layer bit is set in `cullingMask`.
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Tessellator.h"

namespace engine {

class Camera : public Component {
public:
    /// Half the visible height in world units.
    float orthographicSize = 5.0f;
    /// Drawing order of cameras; lower first.
    int depth = 0;
    /// One bit per GameObject layer; -1 = every layer.
    int cullingMask = -1;
    /// The colour the frame starts from, taken from the lowest-depth camera.
    Color backgroundColor = Color::Hex(0x1B2033);
    /// Extra view offset in world units, added by the shake animation; leaves the Transform alone.
    glm::vec2 shakeOffset{0.0f};

    static void Reflect(TypeBuilder<Camera>& t) {
        t.Field("orthographicSize", &Camera::orthographicSize)
            .Field("depth", &Camera::depth)
            .Field("cullingMask", &Camera::cullingMask)
            .Field("backgroundColor", &Camera::backgroundColor);
    }

    bool Sees(int layer) const { return (uint32_t(cullingMask) >> uint32_t(layer)) & 1u; }
    /// Pixels per world unit on a screen of `screen` pixels.
    float PixelsPerUnit(glm::ivec2 screen) const;
    /// World (x, y) -> screen pixels (origin top left, y down).
    Affine2 WorldToScreen(glm::ivec2 screen) const;
    glm::vec2 ScreenToWorld(glm::vec2 pixel, glm::ivec2 screen) const;
    /// Half the visible width in world units.
    float HalfWidth(glm::ivec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
