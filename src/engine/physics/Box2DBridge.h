#pragma once
// Private to src/engine/physics: conversions between the scene and Box2D, and the shape
// builder that colliders fill. Never included by public headers.
#include <cstdint>
#include <cmath>
#include <string>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {
class PhysicsWorld;
struct BodyPoseMemo;
}

namespace engine::physics_detail {

/// The physics world of the engine running the component's scene, or nullptr (a bare Scene).
PhysicsWorld* WorldOf(const Component& c);

inline b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }
inline glm::vec2 ToGlm(const b2Vec2& v) { return {v.x, v.y}; }
inline bool Finite(float f) { return std::isfinite(f); }
inline bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// The 2D pose of an object: its world x, y, the angle of its local x axis in the plane,
/// and whether the object is mirrored there (a yaw of 180 degrees or a negative scale).
/// Box2D bodies cannot mirror: shapes are built mirrored, and rebuilt when that changes.
struct Pose2D {
    glm::vec2 position;
    float angle; // radians
    bool mirrored;
};
/// `pass`: see Transform::LocalToWorldInPass (0 reads the chain afresh).
Pose2D PoseOf(const Transform& t, uint64_t pass = 0);
/// The pose of a world matrix (PoseOf(t) is PoseFrom(t.LocalToWorld())).
Pose2D PoseFrom(const glm::mat4& toWorld);
/// PoseOf with the last answer kept in `memo`: a body whose world matrix reads as before (a
/// wall, a sleeping ragdoll) gets the kept pose without its angle found again.
Pose2D PoseOf(const Transform& t, uint64_t pass, BodyPoseMemo& memo);
/// "Root/Child/Leaf", for messages.
std::string PathOf(const GameObject* g);
std::string Describe(const Component& c, const char* type);
std::string Format(glm::vec2 v);
int DepthOf(const GameObject* g);

/// Where a collider's shape goes: the collider's transform seen from its body.
/// Points are in the collider's local space (offset included by the caller).
struct ShapeBuilder {
    /// `toWorld`: the transform's world matrix.
    ShapeBuilder(const Transform* t, const glm::mat4& toWorld, const b2Transform& bodyPose);

    const Transform* transform;
    /// The collider's world matrix, read once for all of a shape's points (a bone deep in a
    /// rig would otherwise walk its chain for each corner).
    glm::mat4 toWorld;
    b2Transform body;
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2EdgeShape edge;
    const b2Shape* result = nullptr;

    /// A local point of the collider in the body's frame.
    b2Vec2 Point(glm::vec2 local) const;
    /// The collider's larger scale factor in the plane (radii).
    float RadiusScale() const;
};

} // namespace engine::physics_detail
