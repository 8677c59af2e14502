#pragma once
// A 2D rigid body. Colliders on its object and on children without a body of their own
// attach to it. Dynamic bodies move under gravity, forces and contacts and write their
// pose back to the object; kinematic bodies move only by their velocity or by code
// (setting the object's position teleports the body at the next step); static ones do not
// move. A non-simulated body is out of the world: no contacts, no triggers, no queries.
//
// Units: world units, seconds, degrees for angles. NaN or infinite input is rejected with
// a logged error naming the object; the physics world never sees it.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class b2Body;

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
template <> struct EnumNames<RigidbodyType2D> {
    static constexpr std::array names{"Dynamic", "Kinematic", "Static"};
};

enum class ForceMode2D { Force, Impulse };

class PhysicsWorld;

class Rigidbody2D final : public Component {
public:
    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    bool simulated() const { return simulated_; }
    /// Takes the body out of (or back into) the world; a body put back starts from its object's pose.
    void SetSimulated(bool simulated);

    /// Units per second.
    glm::vec2 velocity() const;
    bool SetVelocity(glm::vec2 velocity);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    bool SetAngularVelocity(float degreesPerSecond);

    /// The body's position; setting it moves the body and its object at once.
    glm::vec2 position() const;
    bool SetPosition(glm::vec2 position);
    /// Degrees, counter-clockwise.
    float rotation() const;
    bool SetRotation(float degrees);

    float gravityScale() const { return gravityScale_; }
    bool SetGravityScale(float scale);
    /// Mass in mass units; > 0. The colliders' shapes give the centre of mass and the inertia.
    float mass() const { return mass_; }
    bool SetMass(float mass);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    /// Force applies over the next step (units per second squared times mass); Impulse at once.
    bool AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
    bool AddForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    bool AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    void WakeUp();
    /// True while the body exists in the world (enabled, on an active object).
    bool IsInWorld() const { return body_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Rigidbody2D>& t);

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    friend class HingeJoint2D;
    PhysicsWorld* World() const;
    void CreateBody();
    void DestroyBody();
    /// Recomputes mass data after colliders were added or removed.
    void ApplyMass();
    bool Check(bool ok, const char* what, glm::vec2 value) const;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool continuous_ = false;
    glm::vec2 velocity_{0.0f};       // kept while the body is out of the world
    float angularVelocity_ = 0.0f;   // degrees per second
    b2Body* body_ = nullptr;
};

} // namespace engine
