#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class Transform final : public Component {
public:
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    // World space.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 lossyScale() const;
    glm::mat4 LocalToWorld() const;
    /// LocalToWorld for a pass of reads in which no transform moves (the physics reading every
    /// body's pose): calls with the same `pass` number reuse the matrices already found up the
    /// chain instead of recomputing it from the root for every bone. Pass 0 never memoises.
    glm::mat4 LocalToWorldInPass(uint64_t pass) const;
    /// rotation() for such a pass, memoised up the chain in the same way.
    glm::quat RotationInPass(uint64_t pass) const;
    /// LocalToWorld() when the world matrix of an ancestor is already known (`ancestorToWorld`,
    /// what its LocalToWorld() reads): the same products in the same order, bit for bit, without
    /// walking the chain above it again. Several objects under one character (the guns and their
    /// hand anchors) share that part of the walk. An `ancestor` not above this reads the chain
    /// from the root, as LocalToWorld() does.
    glm::mat4 LocalToWorldBelow(const Transform& ancestor, const glm::mat4& ancestorToWorld) const;
    /// rotation() in the same way, from an ancestor's known rotation().
    glm::quat RotationBelow(const Transform& ancestor, const glm::quat& ancestorRotation) const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    /// Euler angles in degrees (x pitch, y yaw, z roll), world and local.
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    /// The object's x axis and y axis in world space.
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    /// Finds a descendant by a slash-separated path of names ("Arm/Hand").
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;

    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q);

private:
    friend class GameObject;
    friend class Scene;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable uint64_t pass_ = 0;
    mutable glm::mat4 passWorld_{1.0f};
    mutable uint64_t rotationPass_ = 0;
    mutable glm::quat passRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace engine
