/*
 * Turns local bone angles, offsets and scales into skeleton-space matrices, bends two-bone chains
 * towards their targets, and emits the visible slot shapes as drawing primitives. The world pass
 * is a single forward sweep over the bones, so a parent has to sit at a lower index than its
 * children. Each active IK constraint edits local rotations and then reruns the sweep from its
 * upper bone, which lets later constraints build on earlier ones. Anything that changes a local
 * pose must be followed by UpdateWorldTransform before world values or the draw list are read.
 */
#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// Brings an angle into [-180, 180), so a difference of two angles becomes the short way round: 350
// gives fmod(530, 360) - 180 = -10. fmod keeps the sign of its input, hence the added turn: -190
// gives -10, then 350, then 170.
float WrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

Color Multiply(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
} // namespace

// (a, c) is where the bone's x axis lands, so scaleY has no influence, while a negative scaleX
// turns the result by half a circle.
float Bone::WorldRotation() const { return std::atan2(c, a) * kRadToDeg; }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones().size());
    turns_.resize(bones_.size()); // a rotation of +0 degrees: cosine 1, sine +0
    slots_.resize(data_->slots().size());
    // Constraints start at mix 0, which UpdateWorldTransform skips, until SetIkMix raises them.
    ikMix_.assign(data_->ik().size(), 0.0f);
    skin_ = &data_->defaultSkin();
    // Needs skin_ to be set, and must run before SetToSetupPose, which copies the slots found
    // here.
    FindSetupSlots();
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    int i = data_->FindBone(name);
    return i < 0 ? nullptr : &bones_[size_t(i)];
}

int Skeleton::FindIk(std::string_view name) const {
    for (size_t i = 0; i < data_->ik().size(); ++i)
        if (data_->ik()[i].name == name) return int(i);
    return -1;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    const auto& bd = data_->bones();
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        b.x = bd[i].x;
        b.y = bd[i].y;
        b.rotation = bd[i].rotation;
        b.scaleX = bd[i].scaleX;
        b.scaleY = bd[i].scaleY;
    }
}

void Skeleton::FindSetupSlots() {
    const auto& sd = data_->slots();
    setupSlots_.resize(sd.size());
    for (size_t i = 0; i < setupSlots_.size(); ++i) {
        // Tint lookup goes from the current skin to the default skin and then to the slot's own
        // colour. The pointer comparison avoids searching the default skin twice.
        const Color* tint = skin_->FindColor(int(i));
        if (!tint && skin_ != &data_->defaultSkin()) tint = data_->defaultSkin().FindColor(int(i));
        setupSlots_[i].color = tint ? *tint : sd[i].color;
        setupSlots_[i].attachment = sd[i].attachment.empty() ? nullptr : GetAttachment(int(i), sd[i].attachment);
    }
}

void Skeleton::SetSlotsToSetupPose() { std::copy(setupSlots_.begin(), setupSlots_.end(), slots_.begin()); }

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* s = data_->FindSkin(name);
    if (!s) {
        Log::Error("Skeleton \"" + data_->name() + "\" has no skin \"" + std::string(name) + "\"");
        return false;
    }
    // Changing skin puts all slots back to their rest state, dropping attachments and colours set
    // since. The bones keep their pose.
    skin_ = s;
    FindSetupSlots();
    SetSlotsToSetupPose();
    return true;
}

const Attachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
    if (const Attachment* a = skin_->Find(slot, name)) return a;
    if (skin_ != &data_->defaultSkin()) return data_->defaultSkin().Find(slot, name);
    return nullptr;
}

bool Skeleton::SetAttachment(int slot, std::string_view name) {
    if (slot < 0 || size_t(slot) >= slots_.size()) return false;
    if (name.empty()) { slots_[size_t(slot)].attachment = nullptr; return true; }
    const Attachment* a = GetAttachment(slot, name);
    // An unknown name stores null too, so a false return for a valid slot leaves that slot hidden
    // rather than unchanged.
    slots_[size_t(slot)].attachment = a;
    return a != nullptr;
}

void Skeleton::UpdateWorldFrom(int firstBone) {
    const auto& bd = data_->bones();
    // Bones before firstBone keep their world values, which must therefore be current. Starting
    // late also recomputes unrelated bones further on, which is harmless because their inputs are
    // the same.
    for (size_t i = size_t(firstBone); i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        Turn& turn = turns_[i];
        uint32_t degrees;
        std::memcpy(&degrees, &b.rotation, sizeof degrees); // bit for bit: -0 and +0 differ in sine
        if (degrees != turn.degrees) {
            float r = b.rotation * kDegToRad;
            turn = {degrees, std::cos(r), std::sin(r)};
        }
        const float cs = turn.cs, sn = turn.sn;
        // Local matrix as rotation times scale: at 90 degrees with scaleX 2, the x axis (la, lc)
        // becomes (0, 2).
        float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
        int p = bd[i].parent;
        if (p < 0) {
            b.a = la; b.b = lb; b.c = lc; b.d = ld;
            b.worldX = b.x; b.worldY = b.y;
            continue;
        }
        const Bone& pb = bones_[size_t(p)];
        b.a = pb.a * la + pb.b * lc;
        b.b = pb.a * lb + pb.b * ld;
        b.c = pb.c * la + pb.d * lc;
        b.d = pb.c * lb + pb.d * ld;
        b.worldX = pb.a * b.x + pb.b * b.y + pb.worldX;
        b.worldY = pb.c * b.x + pb.d * b.y + pb.worldY;
    }
}

void Skeleton::UpdateWorldTransform() {
    UpdateWorldFrom(0);
    const auto& iks = data_->ik();
    for (size_t i = 0; i < iks.size(); ++i) {
        // A zero mix would leave the angles as they are, so both the solve and the second sweep
        // are spared.
        if (ikMix_[i] <= 0.0f) continue;
        SolveIk(iks[i], std::min(ikMix_[i], 1.0f));
        UpdateWorldFrom(iks[i].parent); // the chain's descendants come after it
    }
}

// Two-bone IK in skeleton space: law of cosines for the elbow, then the shoulder
// aims so the wrist lands on the target (or as close as the arm allows).
void Skeleton::SolveIk(const IkData& ik, float mix) {
    const auto& bd = data_->bones();
    Bone& upper = bones_[size_t(ik.parent)];
    Bone& lower = bones_[size_t(ik.child)];
    const Bone& target = bones_[size_t(ik.target)];
    const int grand = bd[size_t(ik.parent)].parent;
    // The solved shoulder angle is in skeleton space. Subtracting this angle makes it local to the
    // upper bone's parent; a root bone has nothing to subtract.
    const float parentRot = grand >= 0 ? bones_[size_t(grand)].WorldRotation() : 0.0f;

    glm::vec2 shoulder = upper.WorldPosition();
    glm::vec2 elbowNow = lower.WorldPosition();
    // Lengths are measured from the posed bones, so animated scale counts. The lower length uses
    // only the stretch of its x axis.
    float l1 = glm::length(elbowNow - shoulder);
    float l2 = bd[size_t(ik.child)].length * std::hypot(lower.a, lower.c);
    glm::vec2 to = target.WorldPosition() - shoulder;
    float dist = glm::length(to);
    // Degenerate arms or a target on the shoulder would divide by zero or give no direction, so
    // the animated pose stays.
    if (l1 <= 1e-5f || l2 <= 1e-5f || dist <= 1e-5f) return;
    // Keeps the triangle solvable: bones of 3 and 4 with a target at 10 reach 6.9999, and a target
    // nearer than 1 is treated as 1.0001.
    float reach = std::clamp(dist, std::fabs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);
    float cosElbow = std::clamp((l1 * l1 + l2 * l2 - reach * reach) / (2 * l1 * l2), -1.0f, 1.0f);
    float cosShoulder = std::clamp((l1 * l1 + reach * reach - l2 * l2) / (2 * l1 * reach), -1.0f, 1.0f);
    float sign = ik.bendPositive ? 1.0f : -1.0f;
    float aim = std::atan2(to.y, to.x) * kRadToDeg;
    // With lengths 3 and 4, reach 5, aim 0 and a positive bend, cosShoulder is 0.6 and cosElbow is
    // 0. The upper bone points to -53.13 degrees and the lower turns 90 from it, placing the wrist
    // at (1.8 + 3.2, -2.4 + 2.4) = (5, 0).
    float upperWorld = aim - sign * std::acos(cosShoulder) * kRadToDeg;
    float bend = sign * (180.0f - std::acos(cosElbow) * kRadToDeg);

    // The lower bone's local rest offset from the upper bone's axis (its own x/y) is
    // kept: only the angles change.
    float upperLocal = upperWorld - parentRot;
    upper.rotation += WrapDegrees(upperLocal - upper.rotation) * mix;
    float lowerLocal = bend;
    lower.rotation += WrapDegrees(lowerLocal - lower.rotation) * mix;

    if (ik.end >= 0) {
        // The hand takes the target's world angle (the aim reference's rotation).
        UpdateWorldFrom(ik.parent);
        // The end bone must have a parent. Its world angle is read after the sweep above, so it
        // already includes the new shoulder and elbow angles.
        const Bone& endParent = bones_[size_t(bd[size_t(ik.end)].parent)];
        Bone& end = bones_[size_t(ik.end)];
        float want = target.WorldRotation() - endParent.WorldRotation();
        end.rotation += WrapDegrees(want - end.rotation) * mix;
    }
}

void Skeleton::BuildDrawList(const glm::mat4& toWorld, int sortingLayer, int baseOrder, SkeletonDrawList& out) const {
    static constexpr int kLayerOffset[3] = {1, 5, 9};
    // A uniform scale factor for radii: the length the skeleton's unit x and y map to.
    glm::vec3 ex = glm::vec3(toWorld[0]), ey = glm::vec3(toWorld[1]);
    // Geometric mean of the two axis lengths: scales of 2 and 8 give a radius factor of 4.
    float radiusScale = std::sqrt(std::max(glm::length(ex) * glm::length(ey), 0.0f));
    auto map = [&toWorld](glm::vec2 p) {
        glm::vec4 w = toWorld * glm::vec4(p.x, p.y, 0.0f, 1.0f);
        return glm::vec2(w.x, w.y);
    };
    const Color outline = skin_->hasOutline ? skin_->outline : data_->outline();
    const float outlineWidth = data_->outlineWidth() * radiusScale;
    const auto& sd = data_->slots();
    uint32_t seq = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        const Attachment* att = s.attachment;
        if (!att) continue;
        Color fill = Multiply(att->color, s.color);
        // Fully transparent slots are left out and take no sequence number, so the emitted shapes
        // stay numbered without gaps in slot order.
        if (fill.a <= 0.0f) continue;
        const Bone& bone = bones_[size_t(sd[i].bone)];
        SkeletonPrimitive p;
        p.fill = fill;
        // The outline fades together with the fill: an outline alpha of 0.8 on a half-transparent
        // slot becomes 0.4.
        p.outline = outline.WithAlpha(outline.a * fill.a);
        p.outlineWidth = outlineWidth;
        p.sortingLayer = sortingLayer;
        // The slot layer must be 0, 1 or 2, as it indexes the table: base order 10 with layer 1
        // draws at 15.
        p.order = baseOrder + kLayerOffset[sd[i].layer];
        p.sequence = seq++;
        // Square root of the area scale, since a radius takes one number: scales 2 and 0.5 cancel
        // to 1. fabs covers mirrored bones, whose determinant is negative.
        float boneScale = std::sqrt(std::fabs(bone.a * bone.d - bone.b * bone.c));
        switch (att->kind) {
        case AttachmentKind::Capsule:
            p.kind = PrimitiveKind::Capsule;
            p.a = map(bone.LocalToWorld(att->a));
            p.b = map(bone.LocalToWorld(att->b));
            p.radius = att->radius * boneScale * radiusScale;
            break;
        case AttachmentKind::Disc:
            p.kind = PrimitiveKind::Disc;
            p.a = map(bone.LocalToWorld(att->a));
            p.radius = att->radius * boneScale * radiusScale;
            break;
        case AttachmentKind::Polygon:
            p.kind = PrimitiveKind::Polygon;
            // Polygon points share one array across all primitives, and out may already hold other
            // shapes. The start index has to be taken before the points are pushed.
            p.firstPoint = uint32_t(out.points.size());
            p.pointCount = uint32_t(att->points.size());
            for (const glm::vec2& v : att->points) out.points.push_back(map(bone.LocalToWorld(v)));
            break;
        }
        out.primitives.push_back(p);
    }
}

} // namespace engine
