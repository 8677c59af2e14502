#pragma once
// The physics body of an object that a swing or move-to-target action carries along.
//
// The actions only need to place the body at a point each frame; they find it as a
// component of their target object. The physics layer's body component implements this
// (directly or through a one-line adapter) so that a carried body moves through the
// physics world instead of being teleported behind its back.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace slowshot {

class CarriedBody : public engine::Component {
public:
    /// Puts the body at a world point in the plane (its object follows with the physics step).
    virtual void SetBodyPosition(glm::vec2 position) = 0;
};

} // namespace slowshot
