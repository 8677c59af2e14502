/*
 * Connects two bodies with a Box2D revolute joint and translates between its angle convention and
 * the component's. Enabling only registers the hinge with the physics world; TryConnect creates
 * the joint later and returns quietly while a body is missing, so it can be called again until
 * both exist. Disabling destroys the joint and then unregisters the hinge.
 */
#include "engine/physics/HingeJoint2D.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using namespace physics_detail;

void HingeJoint2D::Reflect(TypeBuilder<HingeJoint2D>& t) {
    t.Field("connectedBody", &HingeJoint2D::connectedBody)
        .Field("anchor", &HingeJoint2D::anchor)
        .Field("connectedAnchor", &HingeJoint2D::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor)
        .Field("useLimits", &HingeJoint2D::useLimits)
        .Field("lowerAngle", &HingeJoint2D::lowerAngle)
        .Field("upperAngle", &HingeJoint2D::upperAngle)
        .Field("enableCollision", &HingeJoint2D::enableCollision);
}

PhysicsWorld* HingeJoint2D::World() const { return WorldOf(*this); }

void HingeJoint2D::OnEnable() {
    rejected_ = false;
    if (PhysicsWorld* w = World()) w->AddJoint(this);
}

void HingeJoint2D::OnDisable() {
    Disconnect();
    if (PhysicsWorld* w = World()) w->RemoveJoint(this);
}

void HingeJoint2D::Disconnect() {
    PhysicsWorld* w = World();
    if (joint_ && w) {
        b2Joint* j = joint_;
        // Cleared before the destroy call, so the member does not point to a joint being
        // destroyed.
        joint_ = nullptr;
        w->native().DestroyJoint(j);
    }
}

void HingeJoint2D::TryConnect() {
    if (joint_ || rejected_) return;
    PhysicsWorld* w = World();
    Rigidbody2D* own = gameObject()->GetComponent<Rigidbody2D>();
    if (!w || !own || !own->body_) return;
    b2Body* other = nullptr;
    Transform* otherTransform = nullptr;
    // An unset reference means a hinge to the world, while a set one whose target is gone must not
    // fall back to the ground body, so the two cases are told apart here.
    if (connectedBody.IsUnset()) {
        other = w->groundBody();
    } else {
        Rigidbody2D* rb = connectedBody.Get();
        if (!rb || !rb->body_ || rb == own) return; // destroyed, out of the world, or itself
        other = rb->body_;
        otherTransform = rb->transform();
    }
    if (!Finite(anchor) || !Finite(connectedAnchor) || !Finite(lowerAngle) || !Finite(upperAngle)) {
        Log::Error(Describe(*this, "HingeJoint2D") + ": anchors and limits must be finite; not connected");
        rejected_ = true;
        return;
    }
    glm::vec3 pivot = transform()->TransformPoint(glm::vec3(anchor, 0.0f));
    b2Vec2 worldAnchor(pivot.x, pivot.y);
    // With auto configuration both anchors start at the same world point, so the joint does not
    // pull the bodies together when created. Otherwise connectedAnchor is taken in the other
    // object's space, or as a world position when there is none.
    b2Vec2 otherAnchor = worldAnchor;
    if (!autoConfigureConnectedAnchor) {
        glm::vec3 p = otherTransform ? otherTransform->TransformPoint(glm::vec3(connectedAnchor, 0.0f))
                                     : glm::vec3(connectedAnchor, 0.0f);
        otherAnchor = b2Vec2(p.x, p.y);
    }
    b2RevoluteJointDef def;
    def.bodyA = own->body_;
    def.bodyB = other;
    def.localAnchorA = own->body_->GetLocalPoint(worldAnchor);
    def.localAnchorB = other->GetLocalPoint(otherAnchor);
    // Makes the current relative angle count as zero, so limits and jointAngle are measured from
    // the pose at connection.
    def.referenceAngle = other->GetAngle() - own->body_->GetAngle();
    def.enableLimit = useLimits;
    // Box2D measures the angle of B relative to A; ours is this body relative to the connected one.
    def.lowerAngle = -glm::radians(std::max(lowerAngle, upperAngle));
    // Negating swaps the ends: limits of -30 and 60 become -60 and 30. Using max and min also
    // accepts limits given in reverse order, keeping Box2D's lower value at or below its upper
    // one.
    def.upperAngle = -glm::radians(std::min(lowerAngle, upperAngle));
    def.collideConnected = enableCollision;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = w->native().CreateJoint(&def);
}

float HingeJoint2D::jointAngle() const {
    // Negated for the same reason as the limits, so the result can be compared directly with
    // lowerAngle and upperAngle.
    return joint_ ? -glm::degrees(static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle()) : 0.0f;
}

glm::vec2 HingeJoint2D::WorldAnchorA() const { return joint_ ? ToGlm(joint_->GetAnchorA()) : glm::vec2(0.0f); }
glm::vec2 HingeJoint2D::WorldAnchorB() const { return joint_ ? ToGlm(joint_->GetAnchorB()) : glm::vec2(0.0f); }

} // namespace engine
