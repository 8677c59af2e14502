#pragma once
// A hinge (revolute joint) between the Rigidbody2D on this object and `connectedBody`
// (or a fixed point in the world when it is empty): the ragdoll's shoulders, elbows, knees.
// The joint connects at the next physics step once both bodies are in the world, and
// reconnects after either body leaves and re-enters it. A connected body that has been
// destroyed leaves the hinge unconnected.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class b2Joint;

namespace engine {

class Rigidbody2D;
class PhysicsWorld;

class HingeJoint2D final : public Component {
public:
    Ref<Rigidbody2D> connectedBody;
    /// Pivot in this object's local space.
    glm::vec2 anchor{0.0f};
    /// Pivot in the connected object's local space; computed from `anchor` when autoConfigure is set.
    glm::vec2 connectedAnchor{0.0f};
    bool autoConfigureConnectedAnchor = true;
    bool useLimits = false;
    /// Degrees relative to the pose when the joint connected.
    float lowerAngle = -45.0f;
    float upperAngle = 45.0f;
    /// Whether the two connected bodies collide with each other.
    bool enableCollision = false;

    bool IsConnected() const { return joint_ != nullptr; }
    /// Current angle in degrees relative to the connected pose (0 when not connected).
    float jointAngle() const;
    /// World position of the pivot on each body (equal while the joint holds).
    glm::vec2 WorldAnchorA() const;
    glm::vec2 WorldAnchorB() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<HingeJoint2D>& t);

private:
    friend class PhysicsWorld;
    PhysicsWorld* World() const;
    /// Creates the Box2D joint when both bodies exist.
    void TryConnect();
    void Disconnect();
    b2Joint* joint_ = nullptr;
    bool rejected_ = false; // bad anchors or limits: reported once, retried after re-enabling
};

} // namespace engine
