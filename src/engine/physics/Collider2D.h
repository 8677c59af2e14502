#pragma once
// 2D colliders: box, circle, convex polygon and edge. A collider attaches to the nearest
// Rigidbody2D on its object or its parents; without one it is static (its own static
// body, which still follows its object when code moves it). Its shape is taken from the
// object's pose relative to the body when it enters the world, scaled by the object's
// scale; call Refresh() after changing the hierarchy under a body.
// A trigger has no collision response; it reports enter / stay / exit to ITriggerListener
// components (TriggerListener.h). The object's layer decides what it touches.
//
// Sizes must be positive and finite: a template with a zero or negative size is rejected
// when it is read (the message names the file and the field's path); a bad size set from
// code is refused with a logged error naming the object.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class b2Fixture;
class b2Body;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
namespace physics_detail { struct ShapeBuilder; }

/// A template field that must be greater than zero (sizes, radii).
template <class T> struct Positive {
    T value;
};
template <class T> struct FieldTraits<Positive<T>> {
    static const char* Name() { return "positive number"; }
    static bool Read(const nlohmann::json& v, Positive<T>& out, FieldContext& c) {
        T tmp{};
        if (!FieldTraits<T>::Read(v, tmp, c)) return false;
        bool ok = true;
        if constexpr (std::is_floating_point_v<T>) ok = tmp > 0;
        else for (glm::length_t i = 0; i < T::length(); ++i) ok = ok && tmp[i] > 0;
        if (!ok) { c.error = "must be greater than 0 (got " + v.dump() + ")"; return false; }
        out.value = tmp;
        return true;
    }
};

class Collider2D : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Centre of the shape in the object's local space.
    glm::vec2 offset() const { return offset_; }
    bool SetOffset(glm::vec2 offset);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    /// The body this collider is attached to, or nullptr when it is static or out of the world.
    Rigidbody2D* attachedRigidbody() const { return attached_.Get(); }
    /// True while its shape is in the physics world.
    bool IsInWorld() const { return fixture_ != nullptr; }
    /// World-space point test against the shape (false when out of the world).
    bool OverlapPoint(glm::vec2 point) const;
    /// Rebuilds the shape from the current sizes and the object's pose relative to its body.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Collider2D>& t);

protected:
    /// Fills the builder with the shape; returns false and sets `error` when it cannot be built.
    virtual bool BuildShape(physics_detail::ShapeBuilder& b, std::string& error) const = 0;
    virtual const char* ShapeName() const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    PhysicsWorld* World() const;
    /// The nearest Rigidbody2D in the world on this object or a parent.
    Rigidbody2D* FindBody() const;
    void RemoveFromWorld();
    /// Called by the world when Box2D destroys the fixture with its body.
    void ForgetFixture();

    glm::vec2 offset_{0.0f};
    bool isTrigger_ = false;
    float density_ = 1.0f;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr; // the static body of a collider without a Rigidbody2D
    Ref<Rigidbody2D> attached_;
    uint32_t id_ = 0;           // new every time the shape enters the world
    int layer_ = 0;             // the object's layer when last filtered
    size_t worldIndex_ = 0;     // slot in PhysicsWorld::colliders_
};

class BoxCollider2D final : public Collider2D {
public:
    glm::vec2 size() const { return size_.value; }
    bool SetSize(glm::vec2 size);
    static void Reflect(TypeBuilder<BoxCollider2D>& t);

protected:
    bool BuildShape(physics_detail::ShapeBuilder& b, std::string& error) const override;
    const char* ShapeName() const override { return "BoxCollider2D"; }

private:
    Positive<glm::vec2> size_{{1.0f, 1.0f}};
};

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_.value; }
    bool SetRadius(float radius);
    static void Reflect(TypeBuilder<CircleCollider2D>& t);

protected:
    bool BuildShape(physics_detail::ShapeBuilder& b, std::string& error) const override;
    const char* ShapeName() const override { return "CircleCollider2D"; }

private:
    Positive<float> radius_{0.5f};
};

/// A convex polygon of 3-8 points in order (either winding), in the object's local space.
class PolygonCollider2D final : public Collider2D {
public:
    const std::vector<glm::vec2>& points() const { return points_; }
    bool SetPoints(std::vector<glm::vec2> points);
    static void Reflect(TypeBuilder<PolygonCollider2D>& t);

protected:
    bool BuildShape(physics_detail::ShapeBuilder& b, std::string& error) const override;
    const char* ShapeName() const override { return "PolygonCollider2D"; }

private:
    std::vector<glm::vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

/// A line segment from `pointA` to `pointB` (floors, walls, mirrors).
class EdgeCollider2D final : public Collider2D {
public:
    glm::vec2 pointA() const { return a_; }
    glm::vec2 pointB() const { return b_; }
    bool SetPoints(glm::vec2 a, glm::vec2 b);
    static void Reflect(TypeBuilder<EdgeCollider2D>& t);

protected:
    bool BuildShape(physics_detail::ShapeBuilder& b, std::string& error) const override;
    const char* ShapeName() const override { return "EdgeCollider2D"; }

private:
    glm::vec2 a_{-0.5f, 0.0f};
    glm::vec2 b_{0.5f, 0.0f};
};

} // namespace engine
