#pragma once
// Scrolls a strip of background tiles with parallax and wraps the tiles around the
// followed object (the camera), so three tiles cover any distance travelled.
// `speed` is the share of the followed object's movement the strip copies.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace slowshot {

class BackgroundMove : public engine::Component {
public:
    /// The object whose x is followed; empty = this object's parent.
    engine::Ref<engine::Transform> cameraPos;
    /// Width of one tile in world units.
    float distance = 10.0f;
    float speed = 0.5f;
    /// The tiles, at least three.
    std::vector<engine::Ref<engine::Transform>> child;

    static void Reflect(engine::TypeBuilder<BackgroundMove>& t) {
        t.Field("cameraPos", &BackgroundMove::cameraPos)
            .Field("distance", &BackgroundMove::distance)
            .Field("speed", &BackgroundMove::speed)
            .Field("child", &BackgroundMove::child);
    }

    void Start() override;
    void Update() override;

private:
    float lastCameraPos_ = 0.0f;
};

} // namespace slowshot
