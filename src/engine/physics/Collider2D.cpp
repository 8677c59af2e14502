/*
 * Puts colliders into the Box2D world as fixtures and takes them out again. Refresh is the single
 * way in: it leaves the world, finds a body or creates a static one, lets the subclass's
 * BuildShape fill a ShapeBuilder in that body's frame, then creates and registers the fixture.
 * Setters that change geometry go through Refresh, while trigger, friction and bounciness are
 * changed on the live fixture. A shape that cannot be built is logged and leaves the collider out
 * of the world.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using namespace physics_detail;

namespace {
// Box2D welds polygon points closer than half a linear slop; shorter sides would collapse.
constexpr float kMinSide = b2_linearSlop;
} // namespace

void Collider2D::Reflect(TypeBuilder<Collider2D>& t) {
    t.Field("offset", &Collider2D::offset_)
        .Field("isTrigger", &Collider2D::isTrigger_)
        .Field("density", &Collider2D::density_)
        .Field("friction", &Collider2D::friction_)
        .Field("bounciness", &Collider2D::bounciness_);
}

PhysicsWorld* Collider2D::World() const { return WorldOf(*this); }

void Collider2D::OnEnable() { Refresh(); }
void Collider2D::OnDisable() { RemoveFromWorld(); }

// A Rigidbody2D that has no Box2D body at the moment is passed over and the walk goes on to the
// parents, so a collider may attach to a body further up. With none found, the caller makes the
// collider static.
Rigidbody2D* Collider2D::FindBody() const {
    for (const GameObject* g = gameObject(); g; g = g->parentObject())
        if (Rigidbody2D* rb = g->GetComponent<Rigidbody2D>(); rb && rb->body_) return rb;
    return nullptr;
}

// Clears only the bookkeeping and leaves the Box2D fixture alone, because it also runs while Box2D
// is destroying that fixture along with its body.
void Collider2D::ForgetFixture() {
    if (PhysicsWorld* w = World()) w->RemoveCollider(this);
    fixture_ = nullptr;
    attached_.Reset();
}

void Collider2D::RemoveFromWorld() {
    PhysicsWorld* w = World();
    if (!w) return;
    if (ownBody_) {
        b2Body* own = ownBody_;
        // Cleared before the removal, so that code reached from RemoveBody does not find a pointer
        // to a body that is going away.
        ownBody_ = nullptr;
        w->RemoveBody(own); // takes the fixture with it (ForgetFixture)
    } else if (fixture_) {
        // Both pointers are copied first because ForgetFixture resets the members they come from.
        // ApplyMass has to come after DestroyFixture, when the body holds only its remaining
        // fixtures.
        Rigidbody2D* rb = attached_.Get();
        b2Fixture* f = fixture_;
        ForgetFixture();
        f->GetBody()->DestroyFixture(f);
        if (rb) rb->ApplyMass();
    }
    fixture_ = nullptr;
    attached_.Reset();
}

void Collider2D::Refresh() {
    // Leaving first means that every early return below ends with the collider out of the world
    // and no old shape left behind.
    RemoveFromWorld();
    if (!IsActiveAndEnabled()) return;
    PhysicsWorld* w = World();
    if (!w) return;
    if (!Finite(offset_)) {
        Log::Error(Describe(*this, ShapeName()) + ": offset " + Format(offset_) +
                   " is not finite; the collider stays out of the physics world");
        return;
    }
    // Read once for the body's pose (a collider on the body's own object, or static) and the shape.
    const glm::mat4 toWorld = transform()->LocalToWorld();
    Rigidbody2D* rb = FindBody();
    b2Body* body = rb ? rb->body_ : nullptr;
    // The body is synced before ShapeBuilder reads its transform, since the shape is stored
    // relative to that transform. If the body lagged behind a moved object, the lag would be baked
    // into the shape as an offset. A collider on the body's own object passes on the pose it
    // already has.
    if (body) {
        if (rb->transform() == transform()) {
            const Pose2D pose = PoseFrom(toWorld);
            w->SyncBody(body, &pose);
        } else {
            w->SyncBody(body);
        }
    } else {
        Pose2D pose = PoseFrom(toWorld);
        if (!Finite(pose.position) || !Finite(pose.angle)) {
            Log::Error(Describe(*this, ShapeName()) + ": position " + Format(pose.position) +
                       " is not finite; the collider stays out of the physics world");
            return;
        }
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(pose.position);
        def.angle = pose.angle;
        // Stored as a Component pointer, so it must be read back as exactly that type; the
        // fixture's user data below holds a Collider2D pointer instead.
        def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Component*>(this));
        body = w->native().CreateBody(&def);
        w->AddBody(body, this, pose);
    }
    ShapeBuilder b(transform(), toWorld, body->GetTransform());
    std::string error;
    if (!BuildShape(b, error) || !b.result) {
        Log::Error(Describe(*this, ShapeName()) + ": " + error + "; the collider stays out of the physics world");
        // Only the static body made above is removed. A Rigidbody2D's body stays, as it belongs to
        // that component and may carry other colliders.
        if (!rb) w->RemoveBody(body);
        return;
    }
    b2FixtureDef def;
    def.shape = b.result;
    // Written as a negated comparison so that NaN fails too; the second test catches infinity.
    // Zero is accepted. The replacement is stored, so the next Refresh does not log again.
    if (!(density_ >= 0.0f) || !Finite(density_)) {
        Log::Error(Describe(*this, ShapeName()) + ": density " + std::to_string(density_) + " must be 0 or more; using 1");
        density_ = 1.0f;
    }
    def.density = density_;
    def.friction = friction_;
    def.restitution = bounciness_;
    def.isSensor = isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    layer_ = gameObject()->layer();
    id_ = w->NextColliderId();
    fixture_ = body->CreateFixture(&def);
    w->AddCollider(this);
    // A collider in the world has either attached_ or ownBody_ set, not both. RemoveFromWorld
    // relies on this to decide whether to destroy a whole body or just one fixture.
    if (rb) {
        attached_ = rb;
        rb->ApplyMass();
    } else {
        ownBody_ = body;
    }
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (fixture_) {
        fixture_->SetSensor(trigger);
        fixture_->Refilter(); // solid contacts start or stop with the flag
        // Box2D does not update contacts between sleeping bodies, so the body must be awake for
        // the new flag to take effect.
        fixture_->GetBody()->SetAwake(true);
    }
}

bool Collider2D::SetOffset(glm::vec2 offset) {
    if (!Finite(offset)) {
        Log::Error(Describe(*this, ShapeName()) + ": offset " + Format(offset) + " is not finite; ignored");
        return false;
    }
    offset_ = offset;
    // A fixture's geometry is fixed in the body's frame, so a new offset needs a rebuild. Out of
    // the world the value just waits for the next Refresh.
    if (fixture_) Refresh();
    return true;
}

void Collider2D::SetFriction(float friction) {
    friction_ = friction;
    // Box2D mixes friction into a contact when the contact is created, so pairs already touching
    // keep the old value until they separate.
    if (fixture_) fixture_->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (fixture_) fixture_->SetRestitution(bounciness);
}

bool Collider2D::OverlapPoint(glm::vec2 point) const {
    return fixture_ && Finite(point) && fixture_->TestPoint(ToB2(point));
}

// --- shapes ---------------------------------------------------------------------------

namespace {
// The message is written only for a refused size: a laser resizes its box every frame.
template <class What> bool CheckSize(const Component& c, const char* type, bool ok, What&& what) {
    if (!ok) Log::Error(Describe(c, type) + ": " + what() + "; ignored");
    return ok;
}
} // namespace

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) {
    t.Base<Collider2D>().Field("size", &BoxCollider2D::size_);
}

bool BoxCollider2D::SetSize(glm::vec2 size) {
    if (!CheckSize(*this, ShapeName(), Finite(size) && size.x > 0.0f && size.y > 0.0f,
                   [&] { return "size " + Format(size) + " must be greater than 0"; }))
        return false;
    // Stored before Refresh, because BuildShape reads the member.
    size_.value = size;
    if (IsInWorld()) Refresh();
    return true;
}

bool BoxCollider2D::BuildShape(ShapeBuilder& b, std::string& error) const {
    glm::vec2 h = size_.value * 0.5f;
    if (!Finite(h) || !(h.x > 0.0f) || !(h.y > 0.0f)) {
        error = "size " + Format(size_.value) + " must be greater than 0";
        return false;
    }
    glm::vec2 o = offset();
    // Each corner is transformed on its own, so scale, rotation relative to the body and mirroring
    // all end up in the polygon. Size (2, 1) with offset (0.5, 0) gives local corners from (-0.5,
    // -0.5) to (1.5, 0.5).
    b2Vec2 p[4] = {b.Point(o + glm::vec2(-h.x, -h.y)), b.Point(o + glm::vec2(h.x, -h.y)),
                   b.Point(o + glm::vec2(h.x, h.y)), b.Point(o + glm::vec2(-h.x, h.y))};
    // Checked after scaling, since a valid size can still shrink to nothing under a tiny object
    // scale. Two adjacent sides are enough because opposite sides are equal.
    if (b2Distance(p[0], p[1]) < kMinSide || b2Distance(p[1], p[2]) < kMinSide) {
        error = "size " + Format(size_.value) + " is too small once scaled (sides under " +
                std::to_string(kMinSide) + ")";
        return false;
    }
    b.polygon.Set(p, 4);
    b.result = &b.polygon;
    return true;
}

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) {
    t.Base<Collider2D>().Field("radius", &CircleCollider2D::radius_);
}

bool CircleCollider2D::SetRadius(float radius) {
    if (!CheckSize(*this, ShapeName(), Finite(radius) && radius > 0.0f,
                   [&] { return "radius " + std::to_string(radius) + " must be greater than 0"; }))
        return false;
    radius_.value = radius;
    if (IsInWorld()) Refresh();
    return true;
}

bool CircleCollider2D::BuildShape(ShapeBuilder& b, std::string& error) const {
    // A radius of 0.5 under scale (2, 3) becomes 1.5. A zero scale ends in the error below even
    // though the stored radius is positive.
    float r = radius_.value * b.RadiusScale();
    if (!Finite(r) || !(r > 0.0f)) {
        error = "radius " + std::to_string(radius_.value) + " must be greater than 0 once scaled";
        return false;
    }
    b.circle.m_p = b.Point(offset());
    b.circle.m_radius = r;
    b.result = &b.circle;
    return true;
}

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& t) {
    t.Base<Collider2D>().Field("points", &PolygonCollider2D::points_);
}

bool PolygonCollider2D::SetPoints(std::vector<glm::vec2> points) {
    std::vector<glm::vec2> old = std::move(points_);
    points_ = std::move(points);
    // BuildShape reads points_, so the new points are swapped in for a trial build and the old
    // ones moved back on failure. The probe can use a body at the origin because the checks depend
    // on lengths and area, which a body's position and rotation do not change.
    ShapeBuilder probe(transform(), transform()->LocalToWorld(), b2Transform(b2Vec2_zero, b2Rot(0.0f)));
    std::string error;
    if (!BuildShape(probe, error)) {
        Log::Error(Describe(*this, ShapeName()) + ": " + error + "; ignored");
        points_ = std::move(old);
        return false;
    }
    if (IsInWorld()) Refresh();
    return true;
}

bool PolygonCollider2D::BuildShape(ShapeBuilder& b, std::string& error) const {
    size_t n = points_.size();
    if (n < 3 || n > size_t(b2_maxPolygonVertices)) {
        error = "a polygon needs 3 to " + std::to_string(b2_maxPolygonVertices) + " points (has " +
                std::to_string(n) + ")";
        return false;
    }
    b2Vec2 p[b2_maxPolygonVertices];
    glm::vec2 o = offset();
    for (size_t i = 0; i < n; ++i) {
        if (!Finite(points_[i])) { error = "point " + std::to_string(i) + " is not finite"; return false; }
        p[i] = b.Point(points_[i] + o);
    }
    // Every pair is compared, not just neighbours, because Box2D welds any two close points and
    // could be left with too few.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (b2Distance(p[i], p[j]) < kMinSide) {
                error = "points " + std::to_string(i) + " and " + std::to_string(j) + " are too close";
                return false;
            }
    // Twice the signed area, in the given order: a flat or empty polygon cannot be built.
    float area2 = 0.0f;
    // The unit square adds 0.5 per side, giving 2 for an area of 1; clockwise order gives -2,
    // hence the absolute value below. Points on one line give 0.
    for (size_t i = 0; i < n; ++i) area2 += b2Cross(p[i], p[(i + 1) % n]);
    if (std::abs(area2) < 2.0f * kMinSide * kMinSide) {
        error = "the points enclose no area";
        return false;
    }
    // Set builds the convex hull, so either winding works, including one reversed by mirroring,
    // and a dent in the outline is filled in.
    b.polygon.Set(p, int32(n));
    b.result = &b.polygon;
    return true;
}

void EdgeCollider2D::Reflect(TypeBuilder<EdgeCollider2D>& t) {
    t.Base<Collider2D>().Field("pointA", &EdgeCollider2D::a_).Field("pointB", &EdgeCollider2D::b_);
}

bool EdgeCollider2D::SetPoints(glm::vec2 a, glm::vec2 b) {
    if (!CheckSize(*this, ShapeName(), Finite(a) && Finite(b) && glm::distance(a, b) >= kMinSide,
                   [&] { return "points " + Format(a) + " and " + Format(b) + " do not make a segment"; }))
        return false;
    a_ = a;
    b_ = b;
    if (IsInWorld()) Refresh();
    return true;
}

bool EdgeCollider2D::BuildShape(ShapeBuilder& b, std::string& error) const {
    b2Vec2 pa = b.Point(a_ + offset());
    b2Vec2 pb = b.Point(b_ + offset());
    // SetPoints measures the segment in local units; this repeats the test after scaling, where a
    // long enough segment may have collapsed.
    if (!pa.IsValid() || !pb.IsValid() || b2Distance(pa, pb) < kMinSide) {
        error = "points " + Format(a_) + " and " + Format(b_) + " do not make a segment";
        return false;
    }
    b.edge.SetTwoSided(pa, pb);
    b.result = &b.edge;
    return true;
}

} // namespace engine
