/*
 * Works out world poses for a tree of local poses and edits that tree. Reads climb the parent
 * chain through World and WorldRotation, which keep their last result beside a stamp; a child
 * multiplies again when its parent's stamp differs from the one it last saw. World-space setters
 * convert into the parent's space and write just the local fields, so moving a parent needs no
 * visit to its children. Re-parenting moves the object between a parent's child list and the
 * scene's root list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// T * R * S written out: the rotation's columns scaled, the translation in the last column
// (this runs for every bone of every rig each frame; three full products cost three times more).
glm::mat4 LocalMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    glm::mat3 r = glm::mat3_cast(rotation);
    return glm::mat4(glm::vec4(r[0] * scale.x, 0.0f), glm::vec4(r[1] * scale.y, 0.0f), glm::vec4(r[2] * scale.z, 0.0f),
                     glm::vec4(position, 1.0f));
}

// A NaN equals itself here, so a NaN pose is kept like another; with == it would be rebuilt at
// each read.
template <class T> bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

} // namespace

const glm::mat4& Transform::World(uint64_t pass) const {
    if (pass != 0 && pass_ == pass) return world_;
    const glm::mat4* up = parent_ ? &parent_->World(pass) : nullptr;
    // Must follow the recursive call, which may raise the parent's stamp. If the parent moves and
    // goes from 4 to 5, a child that remembers 4 rebuilds and raises its own stamp, and so the
    // change reaches its children in turn.
    const uint64_t upStamp = parent_ ? parent_->worldStamp_ : 0;
    // Compared bit for bit: -0 and +0 differ in what follows from them.
    if (!worldKnown_ || upStamp != worldParentStamp_ || !SameBits(localPosition, worldFromPosition_) ||
        !SameBits(localRotation, worldFromRotation_) || !SameBits(localScale, worldFromScale_)) {
        const glm::mat4 local = LocalMatrix(localPosition, localRotation, localScale);
        world_ = up ? *up * local : local;
        worldFromPosition_ = localPosition;
        worldFromRotation_ = localRotation;
        worldFromScale_ = localScale;
        worldParentStamp_ = upStamp;
        worldKnown_ = true;
        ++worldStamp_;
    }
    if (pass != 0) pass_ = pass;
    return world_;
}

// Works like World but with its own stamps, so moving or scaling a parent does not rebuild the
// rotations below it.
const glm::quat& Transform::WorldRotation(uint64_t pass) const {
    if (pass != 0 && rotationPass_ == pass) return rotation_;
    const glm::quat* up = parent_ ? &parent_->WorldRotation(pass) : nullptr;
    const uint64_t upStamp = parent_ ? parent_->rotationStamp_ : 0;
    if (!rotationKnown_ || upStamp != rotationParentStamp_ || !SameBits(localRotation, rotationFrom_)) {
        rotation_ = up ? *up * localRotation : localRotation;
        rotationFrom_ = localRotation;
        rotationParentStamp_ = upStamp;
        rotationKnown_ = true;
        ++rotationStamp_;
    }
    if (pass != 0) rotationPass_ = pass;
    return rotation_;
}

glm::mat4 Transform::LocalToWorldBelow(const Transform& ancestor, const glm::mat4& ancestorToWorld) const {
    if (this == &ancestor) return ancestorToWorld;
    glm::mat4 local = LocalMatrix(localPosition, localRotation, localScale);
    return parent_ ? parent_->LocalToWorldBelow(ancestor, ancestorToWorld) * local : local;
}

glm::quat Transform::RotationBelow(const Transform& ancestor, const glm::quat& ancestorRotation) const {
    if (this == &ancestor) return ancestorRotation;
    return parent_ ? parent_->RotationBelow(ancestor, ancestorRotation) * localRotation : localRotation;
}

// An object's own rotation and scale do not shift its origin, so the parent's matrix is enough and
// its own is not built.
glm::vec3 Transform::position() const {
    if (!parent_) return localPosition;
    return glm::vec3(parent_->World(0) * glm::vec4(localPosition, 1.0f));
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition = parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const { return WorldRotation(0); }

void Transform::SetRotation(const glm::quat& world) {
    // With the parent at yaw 90, a world yaw of 120 is stored as local yaw 30. Normalizing removes
    // the length error the product picks up.
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->WorldRotation(0)) * world) : world;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a turned
// child sits under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

// Euler angles apply z (roll) first, then x (pitch), then y (yaw): R = Ry * Rx * Rz. With this
// order a figure turned round about y reads back as yaw 180, not as pitch 180 plus roll 180.
glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Reads the angles off the matrix of Ry * Rx * Rz, where R(1,2) is -sin(x) and the other elements
// used carry a factor cos(x) that atan2 cancels.
glm::vec3 Transform::ToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; }; // glm is column-major
    // Rounding can push the sine just past 1, for which asin gives NaN.
    float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else { // looking straight up or down: put all the turn into y
        // Here cos(x) is near zero and y and z turn about the same axis. At pitch 90, yaw 50 with
        // roll 20 reads back as yaw 30.
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    // Brings each angle into 0 up to 360, so -90 becomes 270; values within 0.0001 of either end
    // become exactly 0.
    for (int i = 0; i < 3; ++i) {
        d[i] = std::fmod(d[i], 360.0f);
        if (d[i] < 0.0f) d[i] += 360.0f;
        if (std::fabs(d[i] - 360.0f) < 1e-4f || std::fabs(d[i]) < 1e-4f) d[i] = 0.0f;
    }
    return d;
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = FromEuler(degrees); }

// Counts the transform as its own child, which lets SetParent refuse an object as its own parent.
// A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Cannot parent '" + gameObject()->name() + "' under its own descendant '" +
                   newParent->gameObject()->name() + "'");
        return;
    }
    // Read before the links change, since afterwards these getters would go through the new
    // parent.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    Scene& scene = gameObject()->scene();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        scene.SetRoot(gameObject(), false);
    }
    parent_ = newParent;
    // Stamps are counted per transform, so the new parent's could happen to equal the old one's
    // and leave a stale matrix in use.
    ForgetWorld();
    if (parent_) parent_->children_.push_back(this);
    else scene.SetRoot(gameObject(), true);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // World scale 3 under a parent scale of 2 gives local 1.5. An axis the parent scales to
        // zero can't be divided, so it takes the world scale.
        for (int i = 0; i < 3; ++i) localScale[i] = ps[i] != 0.0f ? worldScale[i] / ps[i] : worldScale[i];
    }
    GameObject* g = gameObject();
    bool parentActive = !parent_ || parent_->gameObject()->activeInHierarchy();
    // Refreshes only on a real change, such as an active object moved under an inactive parent.
    if (g->activeInHierarchy() != (g->activeSelf() && parentActive)) g->RefreshActive(parentActive);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return it == parent_->children_.end() ? -1 : int(it - parent_->children_.begin());
    }
    const auto& roots = gameObject()->scene().roots();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? -1 : int(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        gameObject()->scene().SetRoot(gameObject(), false);
        gameObject()->scene().SetRoot(gameObject(), true, index);
        return;
    }
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts the list without this object: moving A to 2 in A, B, C gives B, C, A.
    // SetAsLastSibling relies on the clamp.
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// Matches one name per level among direct children. The first match wins, and a later sibling of
// the same name is not tried if the rest of the path fails.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part) { next = c; break; }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

} // namespace engine
