#pragma once
// Shared, immutable skeleton data: bones, slots, skins, IK constraints, events and
// animations, parsed once from a JSON resource and shared by every character that
// uses it (Skeleton and AnimationState are the cheap per-character parts).
//
// File format (resources/CharacterAnimation/..., "format": 1) is documented in
// docs/animation.md. Timeline values are relative to the setup pose: a rotate key
// of 10 turns a bone 10 degrees past its rest angle; a scale key multiplies.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"

namespace engine {

class Resources;

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;        // always lower than index: bones are stored parent first
    float length = 0.0f;
    float x = 0.0f, y = 0.0f; // rest pose, parent space
    float rotation = 0.0f;    // degrees, counter-clockwise
    float scaleX = 1.0f, scaleY = 1.0f;
    /// The scene object made for this bone starts in override mode with this weight
    /// (aim handles, IK targets); negative = it follows the bone.
    float overrideAlpha = -1.0f;
};

enum class AttachmentKind : uint8_t { Capsule, Disc, Polygon };

/// A vector shape in its bone's space.
struct Attachment {
    std::string name;
    AttachmentKind kind = AttachmentKind::Disc;
    glm::vec2 a{0.0f}, b{0.0f}; // capsule ends; disc centre in a
    float radius = 0.0f;
    std::vector<glm::vec2> points; // polygon
    Color color;                   // multiplied by the slot colour
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    int layer = 0;               // 0, 1 or 2: drawn at base order + 1, + 5, + 9
    std::string attachment;      // setup attachment name, empty = none
    Color color;
};

struct Skin {
    std::string name;
    struct Entry { int slot; std::string name; Attachment attachment; };
    std::vector<Entry> attachments;
    struct Tint { int slot; Color color; };
    std::vector<Tint> colors;
    bool hasOutline = false;
    Color outline;

    const Attachment* Find(int slot, std::string_view name) const;
    const Color* FindColor(int slot) const;
};

struct IkData {
    std::string name;
    int parent = 0;  // upper bone (upper arm)
    int child = 0;   // lower bone (forearm); its length reaches the target
    int end = -1;    // optional bone (hand) that takes the target's world rotation
    int target = 0;
    bool bendPositive = true;
};

struct EventData {
    std::string name;
};

/// Interpolation towards the next key.
struct Curve {
    enum Kind : uint8_t { Linear, Stepped, Bezier } kind = Linear;
    static constexpr int kSamples = 12;
    std::array<float, kSamples> y{}; // y at x = (i + 1) / (kSamples + 1) for Bezier
    float Apply(float t) const;      // t in [0, 1] -> eased [0, 1]
};

/// Keys of 1 to 4 floats. Sampling holds the first and last value beyond the ends.
struct FloatTimeline {
    int target = 0;      // bone or slot index
    int width = 1;       // floats per key
    std::vector<float> times;
    std::vector<float> values; // width per key
    std::vector<Curve> curves; // one per key: how to get from it to the next
    /// Writes `width` values at time t.
    void Sample(float t, float* out) const;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<std::string> names; // empty = hide
    /// Key index in effect at t (-1 before the first key).
    int KeyAt(float t) const;
};

struct AnimationEventKey {
    float time = 0.0f;
    int event = 0;
};

struct Animation {
    std::string name;
    float duration = 0.0f;
    std::vector<FloatTimeline> rotate;    // degrees relative to rest
    std::vector<FloatTimeline> translate; // units relative to rest
    std::vector<FloatTimeline> scale;     // multipliers of rest
    std::vector<FloatTimeline> color;     // slot RGBA
    std::vector<AttachmentTimeline> attachment;
    std::vector<AnimationEventKey> events; // sorted by time
};

class SkeletonData {
public:
    /// Bones in one chain from the root, the root counting as 1 (the rigs chain 8). A deeper
    /// chain is refused: every bone becomes a scene object inside its parent's.
    static constexpr int kMaxBoneDepth = 64;

    /// Parses a document; returns nullptr and sets `error` (naming `file` and the JSON path).
    static std::shared_ptr<const SkeletonData> Parse(const nlohmann::json& doc, const std::string& name,
                                                     const std::string& file, std::string& error);
    /// Loads by resource path through Resources (cached per path). Logs and returns
    /// nullptr when missing or malformed.
    static std::shared_ptr<const SkeletonData> Load(Resources& resources, std::string_view path);
    /// Reads and parses without the cache; safe on the loader thread (a ResourceNeeds builder).
    static std::shared_ptr<const SkeletonData> Read(const Resources& resources, std::string_view path,
                                                    std::string& error);

    const std::string& name() const { return name_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<Skin>& skins() const { return skins_; }
    const std::vector<IkData>& ik() const { return ik_; }
    const std::vector<EventData>& events() const { return events_; }
    const std::vector<Animation>& animations() const { return animations_; }
    const Skin& defaultSkin() const { return skins_.front(); }
    Color outline() const { return outline_; }
    float outlineWidth() const { return outlineWidth_; }
    float defaultMix() const { return defaultMix_; }

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;
    /// Mix seconds from one animation to another (pair override, else the default).
    float MixDuration(const Animation* from, const Animation* to) const;

private:
    friend class SkeletonDataParser;
    std::string name_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<Skin> skins_; // [0] = "default"
    std::vector<IkData> ik_;
    std::vector<EventData> events_;
    std::vector<Animation> animations_;
    struct MixPair { const Animation* from; const Animation* to; float seconds; };
    std::vector<MixPair> mixes_;
    Color outline_ = Color::Black();
    float outlineWidth_ = 0.0f;
    float defaultMix_ = 0.1f;
};

} // namespace engine
