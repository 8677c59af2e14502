#pragma once
// Something drawn in one colour (a shape, a sprite, a label). Fades and colour
// tweens act on it; a drawable component implements it next to Component.
#include "engine/core/Color.h"

namespace engine {

class Colored {
public:
    virtual ~Colored() = default;
    virtual Color color() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

} // namespace engine
