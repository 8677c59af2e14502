#pragma once
// A float function of one float, stored as keys with in- and out-tangents.
//
// Between two keys the curve is the cubic Hermite segment of their values and
// tangents; before the first key and after the last it holds the end value.
// Used for time-scale shapes, aim and camera progress, body tilt and easing.
//
// Template form (field type "curve"), any of:
//   [[0, 0], [0.5, 1, 0, 2], {"time": 1, "value": 0, "in": 0, "out": 0}]
//       a list of keys: [time, value], [time, value, inTangent, outTangent] or an object
//       with "time", "value" and optional "in"/"out" (missing tangents are 0);
//   {"keys": [...]}                        the same list, wrapped;
//   {"linear": [t0, v0, t1, v1]}           a straight line between two keys;
//   {"constant": [t0, t1, v]}              two keys of value v with flat tangents.
// Keys must be finite and strictly increasing in time; a curve needs at least one key.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  ///< slope arriving at this key (value units per time unit)
    float outTangent = 0.0f; ///< slope leaving this key
};

class KeyframeCurve {
public:
    /// A curve without keys; evaluates to 0 everywhere.
    KeyframeCurve() = default;
    /// Keys are sorted by time (stable, so equal times keep their order).
    explicit KeyframeCurve(std::vector<Keyframe> keys);

    /// Two keys whose tangents all equal the slope between them: a straight line.
    static KeyframeCurve Linear(float t0, float v0, float t1, float v1);
    /// Two keys of value v with zero tangents.
    static KeyframeCurve Constant(float t0, float t1, float v);
    /// A key given as time and value alone: zero tangents (smoothstep between two such keys).
    static Keyframe Key(float time, float value) { return Keyframe{time, value, 0.0f, 0.0f}; }

    /// The value at t: Hermite between the surrounding keys, the end value outside them.
    float Evaluate(float t) const;
    float operator()(float t) const { return Evaluate(t); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    /// Time of the first / last key (0 without keys).
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    /// Inserts a key at its place in time order (after keys of the same time).
    void AddKey(const Keyframe& key);

    /// Reads the template form described above; on failure returns false with `error` set.
    static bool FromJson(const nlohmann::json& v, KeyframeCurve& out, std::string& error);

private:
    std::vector<Keyframe> keys_;
};

template <> struct FieldTraits<KeyframeCurve> {
    static const char* Name() { return "curve"; }
    static bool Read(const nlohmann::json& v, KeyframeCurve& out, FieldContext& c) {
        return KeyframeCurve::FromJson(v, out, c.error);
    }
};

} // namespace engine
