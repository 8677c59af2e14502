/*
 * Drives a skeleton from scene objects and back again. Each step advances the animation state,
 * lays the animated pose over the rest pose, blends in override objects, solves IK, and then
 * writes the result to the follow objects. The bone objects, angle memos and resolved pointers are
 * parallel arrays indexed by bone, sized together when a skeleton is bound. Loading must finish
 * binding before the first pose, because posing indexes those arrays. Drawing is a separate phase
 * that reads the finished pose, or is put off until someone asks for the list.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// The upper end is excluded: 180 gives fmod(360, 360) - 180 = -180, so an exact half turn goes the
// negative way.
float WrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

/// The roll (about the view axis) of a local rotation: where it turns the x axis.
float RollOf(const glm::quat& q) {
    glm::vec3 x = q * glm::vec3(1, 0, 0);
    return std::atan2(x.y, x.x) * kRadToDeg;
}
} // namespace

void SkeletonAnimation::Needs(const nlohmann::json& fields, ResourceNeeds& needs) {
    // A missing, non-string or empty path registers nothing, which matches Awake leaving such a
    // component without a skeleton.
    if (auto it = fields.find("skeletonData"); it != fields.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
        needs.Derived<SkeletonData>(it->get<std::string>(), &SkeletonData::Read);
}

bool SkeletonAnimation::Initialize(std::string_view pathView) {
    // Awake passes a view of skeletonData itself: copy it before assigning the field.
    const std::string path(pathView);
    skeletonData = path;
    Engine* engine = Engine::Current();
    std::shared_ptr<const SkeletonData> data = engine ? SkeletonData::Load(engine->resources(), path) : nullptr;
    // On failure an already loaded skeleton and its state stay in use, although skeletonData now
    // holds the new path.
    if (!data) {
        Log::Error("SkeletonAnimation on '" + gameObject()->name() + "': skeleton \"" + std::string(path) + "\" did not load");
        return false;
    }
    // Bone objects of a previous skeleton are adopted again by name in BindBoneObjects.
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    state_->timeScale = timeScale;
    ikTargets_.clear();
    // Kept in constraint order, so position k here is also the index SetIkMix expects.
    for (const IkData& ik : data->ik()) ikTargets_.push_back(ik.target);
    // A new Skeleton already wears its default skin, so only another name needs a lookup.
    if (!initialSkin.empty() && initialSkin != "default") skeleton_->SetSkin(initialSkin);
    BindBoneObjects();
    if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
    drawList_.Reserve(data->slots().size(), 64);
    // Advances by zero to pose at once, so bone objects have valid transforms before the first
    // Animation phase.
    Step(0.0f);
    return true;
}

void SkeletonAnimation::BindBoneObjects() {
    const SkeletonData& data = skeleton_->data();
    const size_t n = data.bones().size();
    // Sized even when no bone objects are wanted: Pose then finds unset references and leaves
    // objects alone. Clearing the memos also drops angles that belonged to the previous skeleton's
    // bones.
    boneObjects_.assign(n, Ref<SkeletonBone>());
    turns_.assign(n, BoneTurns{});
    posing_.assign(n, nullptr);
    if (!createBoneObjects) return;
    // Authored bone objects under this object are adopted by name; the rest are made.
    std::vector<SkeletonBone*> existing;
    gameObject()->GetComponentsInChildren<SkeletonBone>(existing, true);
    for (SkeletonBone* b : existing) {
        int i = data.FindBone(b->bone);
        if (i < 0) {
            Log::Error("SkeletonBone '" + b->gameObject()->name() + "': skeleton \"" + data.name() +
                       "\" has no bone \"" + b->bone + "\"");
            continue;
        }
        // When two objects name the same bone, the first one found is bound and the other keeps
        // its old index.
        if (!boneObjects_[size_t(i)]) { b->boneIndex_ = i; boneObjects_[size_t(i)] = b; }
    }
    for (size_t i = 0; i < n; ++i) {
        const BoneData& bd = data.bones()[i];
        // Parents precede children in the bone data, so the parent's object has been adopted or
        // created by the time a child needs it. Root bones hang directly under this component's
        // object.
        Transform* parent = bd.parent < 0 ? transform() : nullptr;
        if (bd.parent >= 0) {
            SkeletonBone* p = boneObjects_[size_t(bd.parent)].Get();
            parent = p ? p->transform() : transform();
        }
        SkeletonBone* b = boneObjects_[i].Get();
        if (!b) {
            GameObject* g = scene().CreateObject(bd.name, parent);
            b = g->AddComponent<SkeletonBone>();
            b->bone = bd.name;
            b->boneIndex_ = int(i);
            // A negative value in the bone data means no override, so the object stays in Follow
            // mode.
            if (bd.overrideAlpha >= 0.0f) {
                b->mode = BoneMode::Override;
                b->overrideAlpha = bd.overrideAlpha;
            }
            // Start at the rest pose, so override objects hold it until moved.
            Transform* t = g->transform();
            t->localPosition = {bd.x, bd.y, 0.0f};
            t->localRotation = glm::angleAxis(bd.rotation * kDegToRad, glm::vec3(0, 0, 1));
            t->localScale = {bd.scaleX, bd.scaleY, 1.0f};
            boneObjects_[i] = b;
        } else if (b->transform()->parent() != parent) {
            b->transform()->SetParent(parent, false); // the tree of objects mirrors the bones
        }
    }
}

void SkeletonAnimation::Awake() {
    if (!skeletonData.empty()) Initialize(skeletonData);
}

void SkeletonAnimation::OnEnable() {
    // The callbacks hold a Ref instead of a raw this, and resolve it on each run, so they do
    // nothing once the component is gone.
    Ref<SkeletonAnimation> self(this);
    animateSystem_ = scene().AddSystem(FramePhase::Animation, 0, [self] {
        if (SkeletonAnimation* s = self.Get()) s->Step(s->time().deltaTime);
    });
    drawSystem_ = scene().AddSystem(FramePhase::Render, -100, [self] {
        SkeletonAnimation* s = self.Get();
        if (!s) return;
        if (s->engine().platform().renderer().BuildsDrawList()) s->BuildDrawList();
        else s->drawListDue_ = true;
    });
}

void SkeletonAnimation::OnDisable() {
    scene().RemoveSystem(animateSystem_);
    scene().RemoveSystem(drawSystem_);
    animateSystem_ = drawSystem_ = 0;
    drawList_.Clear();
    // Without this, the next drawList() call would rebuild the shapes of a disabled component
    // instead of returning the emptied list.
    drawListDue_ = false;
}

void SkeletonAnimation::OnDestroy() {
    state_.reset();
    skeleton_.reset();
}

void SkeletonAnimation::Step(float deltaSeconds) {
    if (!skeleton_) return;
    // Events fire inside Update, so an animation that a listener sets there already shows in the
    // pose that follows.
    state_->Update(deltaSeconds);
    Pose();
}

void SkeletonAnimation::Pose() {
    if (!skeleton_) return;
    Skeleton& sk = *skeleton_;
    // Apply writes only over what the skeleton holds, so without this reset bones that no track
    // keys would keep last frame's overrides and IK angles.
    sk.SetToSetupPose();
    state_->Apply(sk);

    auto& bones = sk.bones();
    // Objects in override mode pull their bones towards their own local pose.
    for (size_t i = 0; i < boneObjects_.size(); ++i) {
        // Fills posing_ for the whole pass, including the null entries that the IK and follow
        // loops below test.
        SkeletonBone* so = posing_[i] = boneObjects_[i].Get();
        if (!so || so->mode != BoneMode::Override) continue;
        float w = std::clamp(so->overrideAlpha, 0.0f, 1.0f);
        if (w <= 0.0f) continue;
        const Transform* t = so->transform();
        Bone& b = bones[i];
        // Linear blend from the animated value: bone x 2, object x 6 and weight 0.25 give 3.
        b.x += (t->localPosition.x - b.x) * w;
        b.y += (t->localPosition.y - b.y) * w;
        BoneTurns& memo = turns_[i];
        // rollKnown marks the first use, when from holds only its default. After that, an
        // unchanged quaternion reuses the stored roll.
        if (!memo.rollKnown || std::memcmp(&memo.from, &t->localRotation, sizeof memo.from) != 0) {
            memo.from = t->localRotation;
            memo.roll = RollOf(t->localRotation);
            memo.rollKnown = true;
        }
        // Blends the short way round: bone 170, object -170 and weight 0.5 wrap the difference of
        // -340 to 20 and give 180, not 0.
        b.rotation += WrapDegrees(memo.roll - b.rotation) * w;
        b.scaleX += (t->localScale.x - b.scaleX) * w;
        b.scaleY += (t->localScale.y - b.scaleY) * w;
    }
    for (size_t k = 0; k < ikTargets_.size(); ++k) {
        const size_t target = size_t(ikTargets_[k]);
        // An unset reference leaves the mix to whoever called SetIkMix. A bound one whose object
        // is gone, or is in Follow mode, forces the mix to 0 each pose.
        if (target >= boneObjects_.size() || boneObjects_[target].IsUnset()) continue; // mix set by code
        SkeletonBone* so = posing_[target];
        sk.SetIkMix(k, so && so->mode == BoneMode::Override ? std::clamp(so->overrideAlpha, 0.0f, 1.0f) : 0.0f);
    }
    // Has to come after the overrides, because the IK targets are themselves bones moved by their
    // objects.
    sk.UpdateWorldTransform();

    // Follow-mode objects take the final local pose (after IK).
    for (size_t i = 0; i < boneObjects_.size(); ++i) {
        SkeletonBone* so = posing_[i];
        if (!so || so->mode != BoneMode::Follow) continue;
        Transform* t = so->transform();
        const Bone& b = bones[i];
        // Position, rotation and scale are overwritten on each pose, so edits to a Follow object
        // do not last. Switch it to Override to move it by hand.
        t->localPosition = {b.x, b.y, 0.0f};
        BoneTurns& memo = turns_[i];
        uint32_t degrees;
        std::memcpy(&degrees, &b.rotation, sizeof degrees);
        if (!memo.turnKnown || degrees != memo.degrees) {
            memo.degrees = degrees;
            memo.turn = glm::angleAxis(b.rotation * kDegToRad, glm::vec3(0, 0, 1));
            memo.turnKnown = true;
        }
        t->localRotation = memo.turn;
        t->localScale = {b.scaleX, b.scaleY, 1.0f};
    }
}

void SkeletonAnimation::BuildDrawList() {
    // Cleared before the skeleton check, so repeated reads without a skeleton do not come back
    // here.
    drawListDue_ = false;
    drawList_.Clear();
    if (!skeleton_) return;
    skeleton_->BuildDrawList(transform()->LocalToWorld(), sortingLayer, sortingOrder, drawList_);
}

const SkeletonDrawList& SkeletonAnimation::drawList() const {
    // The deferred build happens at most once per Render phase, as BuildDrawList clears the flag.
    // Later reads return the same list even if the pose has moved on.
    if (drawListDue_) const_cast<SkeletonAnimation*>(this)->BuildDrawList();
    return drawList_;
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loopIt) {
    if (!state_) {
        Log::Error("SkeletonAnimation on '" + gameObject()->name() + "' has no skeleton: cannot play \"" + std::string(name) + "\"");
        return nullptr;
    }
    return state_->SetAnimation(track, name, loopIt);
}

TrackEntry* SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loopIt, float delay) {
    if (!state_) {
        Log::Error("SkeletonAnimation on '" + gameObject()->name() + "' has no skeleton: cannot queue \"" + std::string(name) + "\"");
        return nullptr;
    }
    return state_->AddAnimation(track, name, loopIt, delay);
}

void SkeletonAnimation::ClearTrack(int track) {
    if (state_) state_->ClearTrack(track);
}

void SkeletonAnimation::ClearTracks() {
    if (state_) state_->ClearTracks();
}

bool SkeletonAnimation::SetSkin(std::string_view name) {
    if (!skeleton_) {
        // The false return means not applied yet. The name is checked only when Initialize passes
        // it to the new skeleton.
        initialSkin = std::string(name); // applied when the skeleton loads
        return false;
    }
    // An unknown name leaves initialSkin alone, so a later reload still asks for the last skin
    // that worked.
    if (!skeleton_->SetSkin(name)) return false;
    initialSkin = std::string(name);
    return true;
}

void SkeletonAnimation::SetTimeScale(float scale) {
    // Stored in the field as well, because Initialize copies it into each newly created state.
    timeScale = scale;
    if (state_) state_->timeScale = scale;
}

SkeletonBone* SkeletonAnimation::FindBone(std::string_view name) const {
    if (!skeleton_) return nullptr;
    int i = skeleton_->data().FindBone(name);
    // Also null for a known bone when createBoneObjects is off, since its reference was left
    // unset.
    return i < 0 ? nullptr : boneObjects_[size_t(i)].Get();
}

void SkeletonAnimation::Face(bool left) {
    // Read the pitch from the forward axis: Euler decomposition would report a yaw of 180
    // as pitch 180 + roll 180 and turn the figure upside down on the way back.
    glm::vec3 forward = transform()->localRotation * glm::vec3(0, 0, 1);
    // A pitch p about x moves forward to y = -sin(p), and a yaw does not change y: at 30 degrees y
    // is -0.5 and asin(0.5) returns 30. The clamp keeps rounding just past 1 from producing NaN.
    float pitch = std::asin(std::clamp(-forward.y, -1.0f, 1.0f));
    // The right-hand rotation acts first: pitch in the object's own frame, then the turn about the
    // vertical axis. Any roll or partial yaw it had is dropped.
    transform()->localRotation = glm::angleAxis(left ? 3.14159265358979f : 0.0f, glm::vec3(0, 1, 0)) *
                                 glm::angleAxis(pitch, glm::vec3(1, 0, 0));
}

} // namespace engine
