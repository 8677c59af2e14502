#pragma once
// Gives the draw component on the same object its sorting layer and order when created.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace slowshot {

class SetRenderLayer : public engine::Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    static void Reflect(engine::TypeBuilder<SetRenderLayer>& t) {
        t.Field("sortingLayerName", &SetRenderLayer::sortingLayerName).Field("sortingOrder", &SetRenderLayer::sortingOrder);
    }

    void Awake() override;
};

} // namespace slowshot
