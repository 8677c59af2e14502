#pragma once
// The scene side of a skeleton: a component that owns a character's Skeleton and
// AnimationState, exposes its bones as child scene objects, and produces the
// frame's draw list.
//
// Bone objects mirror the bone tree under the component's object (root bone
// first). Each carries a SkeletonBone: in Follow mode the animation drives the
// object; in Override mode the object drives the bone, blended over the animated
// pose by `overrideAlpha` (aim handles, IK targets, ragdoll parts). An IK
// constraint's mix is its target bone's override weight: 0 = animated arm, 1 = the
// hand reaches the target.
//
// Flipping: turn this object 180 degrees about the vertical axis (Face(true)); the
// bone objects and the draw list follow.
//
// Per frame: the Animation phase advances the state, poses the bones and updates
// the bone objects; the Render phase (order -100, before drawing) rebuilds drawList().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonDrawList.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace engine {

enum class BoneMode { Follow, Override };
template <> struct EnumNames<BoneMode> {
    static constexpr std::array<const char*, 2> names{"Follow", "Override"};
};

/// A bone exposed as a scene object.
class SkeletonBone final : public Component {
public:
    std::string bone;                 // bone name in the skeleton data
    BoneMode mode = BoneMode::Follow;
    /// Override mode: 0 = the animated pose, 1 = this object's local pose.
    float overrideAlpha = 1.0f;

    int boneIndex() const { return boneIndex_; }

    static void Reflect(TypeBuilder<SkeletonBone>& t) {
        t.Field("bone", &SkeletonBone::bone).Field("mode", &SkeletonBone::mode).Field("overrideAlpha", &SkeletonBone::overrideAlpha);
    }

private:
    friend class SkeletonAnimation;
    int boneIndex_ = -1;
};

class SkeletonAnimation final : public Component {
public:
    // Authored fields.
    std::string skeletonData;          // resource path of the skeleton JSON
    std::string initialSkin = "default";
    std::string animationName;         // played on track 0 at start, when set
    bool loop = true;
    float timeScale = 1.0f;            // the skeleton's playback speed
    int sortingLayer = 0;
    int sortingOrder = 0;              // base order: layers draw at + 1, + 5, + 9
    bool createBoneObjects = true;

    static void Reflect(TypeBuilder<SkeletonAnimation>& t) {
        t.Field("skeletonData", &SkeletonAnimation::skeletonData)
            .Field("initialSkin", &SkeletonAnimation::initialSkin)
            .Field("animationName", &SkeletonAnimation::animationName)
            .Field("loop", &SkeletonAnimation::loop)
            .Field("timeScale", &SkeletonAnimation::timeScale)
            .Field("sortingLayer", &SkeletonAnimation::sortingLayer)
            .Field("sortingOrder", &SkeletonAnimation::sortingOrder)
            .Field("createBoneObjects", &SkeletonAnimation::createBoneObjects)
            .Needs(&SkeletonAnimation::Needs);
    }
    /// Its skeleton data, parsed with the template that places it.
    static void Needs(const nlohmann::json& fields, ResourceNeeds& needs);

    /// Loads (or reloads) the skeleton from `path`; false (logged) when it is missing.
    bool Initialize(std::string_view path);
    bool valid() const { return skeleton_ != nullptr; }

    Skeleton* skeleton() { return skeleton_.get(); }
    AnimationState* state() { return state_.get(); }

    // Forwarders that are harmless before the skeleton has loaded.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();
    bool SetSkin(std::string_view name);
    /// The playback speed of the whole skeleton.
    void SetTimeScale(float scale);

    /// The bone's scene object, or nullptr (bone unknown or object destroyed).
    SkeletonBone* FindBone(std::string_view name) const;
    /// Faces left by turning the object 180 degrees about the vertical axis (pitch kept, roll 0).
    void Face(bool left);

    /// Base drawing order; the three layers draw at order + 1, + 5 and + 9.
    void SetSortingOrder(int order) { sortingOrder = order; }

    /// Poses the skeleton for `deltaSeconds` now (the Animation phase does this each frame).
    void Step(float deltaSeconds);
    /// Poses the skeleton again at its state's current time, nothing advanced and no event
    /// fired: for an owner that moved override objects after the frame's pose (an aim laid on
    /// the posed arms).
    void Pose();
    /// Rebuilds drawList() from the current pose and the object's world transform.
    void BuildDrawList();
    /// The shapes of the pose as of the last Render phase. When the renderer builds no draw list
    /// (a headless run draws nothing) the Render phase leaves it, and it is built at its first
    /// read after that phase, from the pose and transform of the moment of reading.
    const SkeletonDrawList& drawList() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BindBoneObjects();

    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::vector<Ref<SkeletonBone>> boneObjects_; // by bone index
    std::vector<int> ikTargets_;                 // bone index of each IK constraint's target
    // Per bone, the last angle worked out each way and what it came from (compared bit for
    // bit): the roll of an override object's rotation (an atan2) and a follow object's rotation
    // (a sine and a cosine). A body lying still or a bone the animation holds keeps them.
    struct BoneTurns {
        glm::quat from{1.0f, 0.0f, 0.0f, 0.0f};
        float roll = 0.0f;
        bool rollKnown = false;
        uint32_t degrees = 0;
        glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
        bool turnKnown = false;
    };
    std::vector<BoneTurns> turns_;               // by bone index
    // The bone objects as resolved once per pose (nothing between its reads can destroy one):
    // each Ref would otherwise be looked up in the handle table twice per bone and frame.
    std::vector<SkeletonBone*> posing_;          // by bone index
    mutable SkeletonDrawList drawList_;
    mutable bool drawListDue_ = false; // a Render phase passed without building drawList_
    SystemId animateSystem_ = 0, drawSystem_ = 0;
};

} // namespace engine
