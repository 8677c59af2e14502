#pragma once
// A text label that shows "LEVEL <n>" with the level counter whenever it is enabled.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace slowshot {

class TextLevel : public engine::Component {
public:
    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<TextLevel>&) {}
};

} // namespace slowshot
