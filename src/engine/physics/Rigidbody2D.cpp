/*
 * Keeps a component's settings and its Box2D body in step. Enabling builds the body from the
 * stored fields and the object's pose; disabling destroys it after saving its velocities for the
 * next one. While a body exists it answers for velocity and pose, otherwise the fields and the
 * transform do. Building and destroying both re-attach the colliders concerned. Angles are degrees
 * in the public methods and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <array>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace {
// Static shares the last return with any value outside the enum, so an unknown type gives a body
// that does not move.
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: break;
    }
    return b2_staticBody;
}
using physics_detail::ToB2;
} // namespace

// Fields are bound as members, not through the setters, so values written this way skip the
// setters' checks. CreateBody checks mass and damping itself.
void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t) {
    t.Field("bodyType", &Rigidbody2D::bodyType_)
        .Field("simulated", &Rigidbody2D::simulated_)
        .Field("mass", &Rigidbody2D::mass_)
        .Field("gravityScale", &Rigidbody2D::gravityScale_)
        .Field("drag", &Rigidbody2D::drag_)
        .Field("angularDrag", &Rigidbody2D::angularDrag_)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation_)
        .Field("continuous", &Rigidbody2D::continuous_)
        .Field("velocity", &Rigidbody2D::velocity_)
        .Field("angularVelocity", &Rigidbody2D::angularVelocity_);
}

PhysicsWorld* Rigidbody2D::World() const { return WorldOf(*this); }

// Hands `ok` back so callers can return on it. Single numbers come in as x with y 0, so the log
// shows a pair.
bool Rigidbody2D::Check(bool ok, const char* what, glm::vec2 value) const {
    if (!ok) Log::Error(Describe(*this, "Rigidbody2D") + ": " + what + " " + Format(value) + " is not valid; ignored");
    return ok;
}

void Rigidbody2D::OnEnable() { CreateBody(); }
void Rigidbody2D::OnDisable() { DestroyBody(); }

void Rigidbody2D::CreateBody() {
    PhysicsWorld* w = World();
    if (!w || body_) return;
    // Written as a negated comparison because NaN fails every comparison; Finite then catches
    // infinity. The repair goes into the field, so mass() reports 1 as well.
    if (!(mass_ > 0.0f) || !Finite(mass_)) {
        Log::Error(Describe(*this, "Rigidbody2D") + ": mass " + std::to_string(mass_) + " must be > 0; using 1");
        mass_ = 1.0f;
    }
    // Looping over pointers lets the repair reach the member itself, and the address picks the
    // name to log.
    for (float* damping : {&drag_, &angularDrag_}) {
        if (*damping >= 0.0f && Finite(*damping)) continue;
        Log::Error(Describe(*this, "Rigidbody2D") + ": " + (damping == &drag_ ? "drag " : "angular drag ") +
                   std::to_string(*damping) + " must be 0 or more; using 0");
        *damping = 0.0f;
    }
    Pose2D pose = PoseOf(*transform());
    // Returning here leaves body_ null, so IsInWorld() stays false and later setters only change
    // the stored state.
    if (!Finite(pose.position) || !Finite(pose.angle)) {
        Log::Error(Describe(*this, "Rigidbody2D") + ": position " + Format(pose.position) +
                   " is not finite; the body stays out of the physics world");
        return;
    }
    b2BodyDef def;
    def.type = ToB2(bodyType_);
    def.position = ToB2(pose.position);
    def.angle = pose.angle;
    def.linearVelocity = ToB2(velocity_);
    def.angularVelocity = glm::radians(angularVelocity_);
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.bullet = continuous_;
    def.enabled = simulated_;
    // The integer holds the Component address, so a reader must cast it back to Component*, not to
    // another type.
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Component*>(this));
    body_ = w->native().CreateBody(&def);
    w->AddBody(body_, this, pose);
    ApplyMass();
    // Colliders below this object that are in the world move onto the new body (not those under
    // a nearer body). Those not in it yet are being woken with this object and build on the body
    // in their own OnEnable: building them here too would build every one twice.
    std::vector<Collider2D*> colliders;
    gameObject()->GetComponentsInChildren<Collider2D>(colliders, false);
    // Refs read empty once a collider is destroyed, so each one is looked up again just before its
    // Refresh.
    std::vector<Ref<Collider2D>> refs;
    for (Collider2D* c : colliders)
        if (c->IsInWorld()) refs.emplace_back(c);
    for (auto& r : refs)
        if (Collider2D* c = r.Get(); c && c->FindBody() == this && c->attachedRigidbody() != this) c->Refresh();
}

void Rigidbody2D::DestroyBody() {
    PhysicsWorld* w = World();
    if (!body_ || !w) return;
    // Read while the body still exists; CreateBody starts the next body with these values.
    velocity_ = ToGlm(body_->GetLinearVelocity());
    angularVelocity_ = glm::degrees(body_->GetAngularVelocity());
    // An object leaving the hierarchy takes the colliders below it out with it (their OnDisable
    // follows in the same walk): re-homing them first would build a body for each only to
    // remove it again. Otherwise the colliders that stay attach to the next body up, or become
    // static. A body leaves the world in a level's frame (a shot prop, a destroyed pickup): its
    // colliders, rarely more than a few, are listed in place; only a body with more lists the
    // rest apart.
    std::array<Ref<Collider2D>, 8> moved;
    size_t count = 0;
    std::vector<Ref<Collider2D>> more;
    // Fixtures die with the body, so their colliders are gathered before RemoveBody. With 10
    // fixtures that carry a collider, the first 8 entries fill the array and the other 2 go to the
    // vector.
    if (gameObject()->activeInHierarchy())
        for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
            if (auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer)) {
                if (count < moved.size()) moved[count++] = Ref<Collider2D>(c);
                else more.emplace_back(c);
            }
    b2Body* body = body_;
    // Cleared before the removal, so that code reached from RemoveBody or Refresh already sees
    // this component without a body.
    body_ = nullptr;
    w->RemoveBody(body);
    for (size_t i = 0; i < count; ++i)
        if (Collider2D* c = moved[i].Get()) c->Refresh();
    for (auto& r : more)
        if (Collider2D* c = r.Get()) c->Refresh();
}

// Box2D derives mass, centre and inertia from the shapes; this scales the result to mass_ and
// keeps the centre. Shapes giving mass 4 and inertia 2 with mass_ 1 make k 0.25, so inertia
// becomes 0.5. Other body types have no mass in Box2D and are skipped.
void Rigidbody2D::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    if (md.mass > 0.0f) {
        float k = mass_ / md.mass;
        md.I *= k;
        md.mass = mass_;
    } else {
        // Without mass from shapes there is nothing to scale: the mass sits at the body's origin,
        // and zero inertia means torque does not turn it.
        md.mass = mass_;
        md.center = b2Vec2_zero;
        md.I = 0.0f;
    }
    body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    if (!body_) return;
    body_->SetType(ToB2(type));
    // SetType makes Box2D recompute the mass from the shapes' densities, so mass_ has to be
    // applied again afterwards.
    ApplyMass();
    body_->SetAwake(true);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    if (!body_ || body_->IsEnabled() == simulated) return;
    if (simulated) {
        // Start from wherever code has put the object meanwhile.
        World()->SyncBody(body_);
    }
    // Enabling enters the fixtures into collision detection at the body's current pose, so the
    // sync above has to come first.
    body_->SetEnabled(simulated);
    if (simulated) body_->SetAwake(true);
}

glm::vec2 Rigidbody2D::velocity() const { return body_ ? ToGlm(body_->GetLinearVelocity()) : velocity_; }

bool Rigidbody2D::SetVelocity(glm::vec2 v) {
    if (!Check(Finite(v), "velocity", v)) return false;
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(ToB2(v));
    return true;
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? glm::degrees(body_->GetAngularVelocity()) : angularVelocity_;
}

bool Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Check(Finite(degreesPerSecond), "angular velocity", {degreesPerSecond, 0.0f})) return false;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(glm::radians(degreesPerSecond));
    return true;
}

glm::vec2 Rigidbody2D::position() const {
    return body_ ? ToGlm(body_->GetPosition()) : PoseOf(*transform()).position;
}

bool Rigidbody2D::SetPosition(glm::vec2 p) {
    if (!Check(Finite(p), "position", p)) return false;
    glm::vec3 old = transform()->position();
    // The object moves first because SyncBody reads its pose; z is kept since physics knows only x
    // and y.
    transform()->SetPosition(glm::vec3(p, old.z));
    if (body_) World()->SyncBody(body_);
    return true;
}

// Box2D does not wrap a body's angle, so a body that has spun twice can read 720.
float Rigidbody2D::rotation() const {
    return glm::degrees(body_ ? body_->GetAngle() : PoseOf(*transform()).angle);
}

bool Rigidbody2D::SetRotation(float degrees) {
    if (!Check(Finite(degrees), "rotation", {degrees, 0.0f})) return false;
    float current = PoseOf(*transform()).angle;
    // Only the difference is turned, about the world z axis, so a tilt about other axes survives.
    // From 30 to 90 degrees this adds 60.
    transform()->SetRotation(glm::angleAxis(glm::radians(degrees) - current, glm::vec3(0, 0, 1)) *
                             transform()->rotation());
    if (body_) World()->SyncBody(body_);
    return true;
}

bool Rigidbody2D::SetGravityScale(float scale) {
    if (!Check(Finite(scale), "gravity scale", {scale, 0.0f})) return false;
    gravityScale_ = scale;
    // Changing the scale does not wake a sleeping body, which would hang where it is until
    // something else woke it.
    if (body_) { body_->SetGravityScale(scale); body_->SetAwake(true); }
    return true;
}

bool Rigidbody2D::SetMass(float mass) {
    if (!Check(Finite(mass) && mass > 0.0f, "mass", {mass, 0.0f})) return false;
    mass_ = mass;
    ApplyMass();
    return true;
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) body_->SetFixedRotation(freeze);
}

// Without a body the force is dropped, not stored, and the result is false. True means it reached
// the body, though Box2D ignores forces on bodies that are not dynamic.
bool Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
    if (!Check(Finite(force), "force", force)) return false;
    if (!body_) return false;
    if (mode == ForceMode2D::Force) body_->ApplyForceToCenter(ToB2(force), true);
    else body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    return true;
}

// A point off the centre of mass also turns the body: force (0, 10) applied 2 units to its right
// adds a torque of 20.
bool Rigidbody2D::AddForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode2D mode) {
    if (!Check(Finite(force), "force", force) || !Check(Finite(worldPoint), "force position", worldPoint))
        return false;
    if (!body_) return false;
    if (mode == ForceMode2D::Force) body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
    else body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    return true;
}

bool Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!Check(Finite(torque), "torque", {torque, 0.0f})) return false;
    if (!body_) return false;
    // A torque acts over the next step, while an angular impulse changes the spin at once; `true`
    // wakes a sleeping body.
    if (mode == ForceMode2D::Force) body_->ApplyTorque(torque, true);
    else body_->ApplyAngularImpulse(torque, true);
    return true;
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }
void Rigidbody2D::WakeUp() { if (body_) body_->SetAwake(true); }

} // namespace engine
