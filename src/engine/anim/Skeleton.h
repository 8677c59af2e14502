#pragma once
// The pose of one character: bone transforms, slot attachments and colours, the
// skin, and the IK mixes. Cheap to create; shares its SkeletonData.
//
// One frame: SetToSetupPose(), AnimationState::Apply(skeleton), overrides of the
// local pose, UpdateWorldTransform() (runs the arm IK), then BuildDrawList().
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/SkeletonDrawList.h"
#include "engine/anim/SkeletonData.h"

namespace engine {

/// A bone's local pose (parent space) and its world transform (skeleton space).
struct Bone {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1; // local
    // World: [a b; c d] maps bone-space directions, (worldX, worldY) is the origin.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    glm::vec2 LocalToWorld(glm::vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
    /// Direction of the bone's x axis in the skeleton, degrees.
    float WorldRotation() const;
    glm::vec2 WorldPosition() const { return {worldX, worldY}; }
};

struct Slot {
    const Attachment* attachment = nullptr;
    Color color;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    Bone* FindBone(std::string_view name);

    /// Bones and slots back to the rest pose (attachments and colours of the skin).
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();

    /// Switches skin; an unknown name logs an error naming skeleton and skin and keeps
    /// the current one. Returns whether the skin is now `name`.
    bool SetSkin(std::string_view name);
    const Skin* skin() const { return skin_; }
    /// The attachment `name` of a slot in the current skin, else in the default skin.
    const Attachment* GetAttachment(int slot, std::string_view name) const;
    /// Shows attachment `name` in a slot (empty hides it); false when the skin has none.
    bool SetAttachment(int slot, std::string_view name);

    /// Mix of IK constraint i: 0 = animated pose, 1 = the chain reaches its target.
    void SetIkMix(size_t i, float mix) { ikMix_[i] = mix; }
    float ikMix(size_t i) const { return ikMix_[i]; }
    int FindIk(std::string_view name) const;

    /// Computes world transforms from the local pose, then applies the IK constraints.
    void UpdateWorldTransform();

    /// Appends this skeleton's shapes, mapped by `toWorld` (the skeleton object's
    /// transform, flips included), drawn at `baseOrder` + 1 / + 5 / + 9 by slot layer.
    void BuildDrawList(const glm::mat4& toWorld, int sortingLayer, int baseOrder, SkeletonDrawList& out) const;

private:
    void FindSetupSlots();
    void UpdateWorldFrom(int firstBone);
    void SolveIk(const IkData& ik, float mix);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    // The skin's rest attachments and colours, found by name once per skin: SetSlotsToSetupPose
    // runs every frame for every character.
    std::vector<Slot> setupSlots_;
    std::vector<float> ikMix_;
    const Skin* skin_ = nullptr;
    // Each bone's last local rotation (its bits) and its cosine and sine: most bones of a
    // character at rest, or of a body lying still, keep their angle from frame to frame.
    struct Turn {
        uint32_t degrees = 0;
        float cs = 1.0f, sn = 0.0f;
    };
    std::vector<Turn> turns_;
};

} // namespace engine
