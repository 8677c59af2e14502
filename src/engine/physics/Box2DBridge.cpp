/*
 * Reduces the scene's 3D world matrices to flat Box2D poses and names objects for log messages. A
 * pose holds position, angle and a mirror flag but no scale; scale reaches Box2D through
 * ShapeBuilder, which bakes it into points and radii. The memo overload skips the angle
 * computation while the matrix entries it reads are unchanged.
 */
#include "engine/physics/Box2DBridge.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_detail {

PhysicsWorld* WorldOf(const Component& c) {
    Engine* e = c.gameObject() ? c.gameObject()->scene().engine() : nullptr;
    return e ? &e->physics() : nullptr;
}

Pose2D PoseFrom(const glm::mat4& m) {
    // A negative determinant means the plane is flipped. A yaw of 180 degrees gives axes (-1, 0)
    // and (0, 1), so det is -1 and the angle is a half turn.
    float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    return {{m[3][0], m[3][1]}, std::atan2(m[0][1], m[0][0]), det < 0.0f};
}

Pose2D PoseOf(const Transform& t, uint64_t pass) { return PoseFrom(t.LocalToWorldInPass(pass)); }

Pose2D PoseOf(const Transform& t, uint64_t pass, BodyPoseMemo& memo) {
    glm::mat4 m = t.LocalToWorldInPass(pass);
    const float now[6] = {m[0][0], m[0][1], m[1][0], m[1][1], m[3][0], m[3][1]};
    // Compared bit for bit: -0 and +0 turn atan2 by a half turn.
    if (memo.valid && std::memcmp(now, memo.key, sizeof now) == 0) return {memo.position, memo.angle, memo.mirrored};
    std::memcpy(memo.key, now, sizeof now);
    Pose2D pose = PoseFrom(m);
    memo.position = pose.position;
    memo.angle = pose.angle;
    memo.mirrored = pose.mirrored;
    memo.valid = true;
    return pose;
}

std::string PathOf(const GameObject* g) {
    if (!g) return "?";
    std::string path = g->name();
    for (const GameObject* p = g->parentObject(); p; p = p->parentObject()) path = p->name() + "/" + path;
    return path;
}

std::string Describe(const Component& c, const char* type) {
    return std::string(type) + " on '" + PathOf(c.gameObject()) + "'";
}

std::string Format(glm::vec2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", double(v.x), double(v.y));
    return buf;
}

int DepthOf(const GameObject* g) {
    int d = 0;
    for (const GameObject* p = g ? g->parentObject() : nullptr; p; p = p->parentObject()) ++d;
    return d;
}

ShapeBuilder::ShapeBuilder(const Transform* t, const glm::mat4& world, const b2Transform& bodyPose)
    : transform(t), toWorld(world), body(bodyPose) {}

b2Vec2 ShapeBuilder::Point(glm::vec2 local) const {
    glm::vec3 w = glm::vec3(toWorld * glm::vec4(local, 0.0f, 1.0f));
    // The inverse body transform takes out only position and rotation, so the scale and mirroring
    // applied by toWorld stay in the shape.
    return b2MulT(body, b2Vec2(w.x, w.y));
}

float ShapeBuilder::RadiusScale() const {
    glm::vec3 s = transform->lossyScale();
    // A Box2D circle cannot become an ellipse, so the larger axis wins: scale (2, -3) gives 3.
    return std::max(std::abs(s.x), std::abs(s.y));
}

} // namespace engine::physics_detail
