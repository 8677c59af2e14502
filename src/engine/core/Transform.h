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
    /// The world matrix. Each transform keeps the last one it worked out, with the local pose and
    /// the parent's matrix it came from, and works it out again only when either differs (the
    /// local fields are compared bit for bit at each read, so code may set them freely): a read
    /// walks the chain comparing, and multiplies only below what moved, the same products in the
    /// same order as from the root.
    glm::mat4 LocalToWorld() const { return World(0); }
    /// LocalToWorld for a pass of reads in which no transform moves (the physics reading every
    /// body's pose): calls with the same `pass` number take the matrices already read in the pass
    /// up the chain without comparing again. Pass 0 is no pass.
    glm::mat4 LocalToWorldInPass(uint64_t pass) const { return World(pass); }
    /// rotation() for such a pass, in the same way.
    glm::quat RotationInPass(uint64_t pass) const { return WorldRotation(pass); }
    /// How many times the world matrix was worked out rather than taken as kept (for tests and
    /// readers that keep something derived from it: it changes whenever the matrix may have).
    uint64_t worldBuilds() const { return worldStamp_; }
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
    const glm::mat4& World(uint64_t pass) const;
    const glm::quat& WorldRotation(uint64_t pass) const;
    /// Forgets the kept world pose (a new parent): the next read works it out, and the
    /// children see the new stamp.
    void ForgetWorld() { worldKnown_ = rotationKnown_ = false; pass_ = rotationPass_ = 0; }

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // The kept world matrix, what it came from (the local pose, the parent's stamp) and its own
    // stamp; the same for the world rotation. pass_ marks the pass it was last read in.
    mutable glm::mat4 world_{1.0f};
    mutable glm::vec3 worldFromPosition_{0.0f};
    mutable glm::quat worldFromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldFromScale_{1.0f};
    mutable uint64_t worldParentStamp_ = 0;
    mutable uint64_t worldStamp_ = 0;
    mutable uint64_t pass_ = 0;
    mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::quat rotationFrom_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable uint64_t rotationParentStamp_ = 0;
    mutable uint64_t rotationStamp_ = 0;
    mutable uint64_t rotationPass_ = 0;
    mutable bool worldKnown_ = false;
    mutable bool rotationKnown_ = false;
};

} // namespace engine
