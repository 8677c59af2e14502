/*
 * Evaluates a value over time from a list of keys, joining neighbours with cubic Hermite segments,
 * and reads such curves from JSON. Evaluate relies on keys_ being in time order, which the
 * constructor establishes by sorting and AddKey preserves by inserting in place. FromJson accepts
 * several forms, checks them more strictly than the constructor does, and builds its result
 * through the same constructor and factories.
 */
#include "engine/core/KeyframeCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

KeyframeCurve::KeyframeCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys with equal times in the order given, which matters because such a
    // pair forms a step in the curve.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

KeyframeCurve KeyframeCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at one time have no slope between them; flat tangents keep the curve finite.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    // The slope serves as both tangents, which makes the cubic a straight line: from (0, 0) to (2,
    // 10) it is 5. Reversed times also work, since the slope comes out the same and the
    // constructor sorts the keys.
    return KeyframeCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

KeyframeCurve KeyframeCurve::Constant(float t0, float t1, float v) {
    return KeyframeCurve({Key(t0, v), Key(t1, v)});
}

void KeyframeCurve::AddKey(const Keyframe& key) {
    // upper_bound places the new key after existing ones with the same time, so from that time
    // onward the newest one starts the following segment.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

float KeyframeCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    // Outside the keys the curve holds its end values. A single key therefore never reaches the
    // segment code, which needs two.
    if (!(t > keys_.front().time)) return keys_.front().value; // also catches NaN
    if (t >= keys_.back().time) return keys_.back().value;
    // First key strictly after t; the segment starts at the key before it, so d > 0.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    float d = k1.time - k0.time;
    // s runs from 0 to 1 across the segment, whatever its length in time.
    float s = (t - k0.time) / d;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are in value per unit of time, so they are scaled by d to match s. For the line
    // from (0, 0) to (2, 10) at t = 0.5, s is 0.25 and the terms are 0 + 1.40625 + 1.5625 -
    // 0.46875 = 2.5. With flat tangents only 1.5625 remains, an eased start.
    return h00 * k0.value + h10 * d * k0.outTangent + h01 * k1.value + h11 * d * k1.inTangent;
}

namespace {

bool ReadNumber(const nlohmann::json& v, float& out) { return ReadFiniteFloat(v, out); }

// Entries are written as they are read, so out may be partly filled on failure; the callers pass
// local arrays for that reason.
bool ReadNumbers(const nlohmann::json& v, size_t n, float* out, const char* what, std::string& error) {
    if (!v.is_array() || v.size() != n) {
        error = std::string("\"") + what + "\" expects an array of " + std::to_string(n) + " numbers";
        return false;
    }
    for (size_t i = 0; i < n; ++i)
        if (!ReadNumber(v[i], out[i])) {
            error = std::string("\"") + what + "\" expects finite numbers";
            return false;
        }
    return true;
}

bool ReadKey(const nlohmann::json& v, Keyframe& k, std::string& error) {
    if (v.is_array()) {
        if (v.size() != 2 && v.size() != 4) {
            error = "expected a key [time, value] or [time, value, inTangent, outTangent]";
            return false;
        }
        // The short form [time, value] leaves both tangents at zero, so the curve is flat at that
        // key.
        float n[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < v.size(); ++i)
            if (!ReadNumber(v[i], n[i])) { error = "key entries must be finite numbers"; return false; }
        k = Keyframe{n[0], n[1], n[2], n[3]};
        return true;
    }
    if (v.is_object()) {
        // Unknown fields are refused instead of ignored, so a misspelt tangent name is reported
        // and does not silently flatten the key.
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "time" && it.key() != "value" && it.key() != "in" && it.key() != "out") {
                error = "unknown key field \"" + it.key() + "\" (expected time, value, in, out)";
                return false;
            }
        if (!v.contains("time") || !v.contains("value")) { error = "a key needs \"time\" and \"value\""; return false; }
        k = Keyframe{};
        const char* names[4] = {"time", "value", "in", "out"};
        float* fields[4] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
        for (int i = 0; i < 4; ++i)
            if (v.contains(names[i]) && !ReadNumber(v[names[i]], *fields[i])) {
                error = std::string("key field \"") + names[i] + "\" must be a finite number";
                return false;
            }
        return true;
    }
    error = "expected a key [time, value], [time, value, in, out] or {\"time\", \"value\", \"in\", \"out\"}";
    return false;
}

bool ReadKeyList(const nlohmann::json& v, KeyframeCurve& out, std::string& error) {
    if (v.empty()) { error = "a curve needs at least one key"; return false; }
    std::vector<Keyframe> keys;
    keys.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        Keyframe k;
        // The key's index goes in front of the message, so a problem in the third key starts with
        // "/2: ".
        if (!ReadKey(v[i], k, error)) { error = "/" + std::to_string(i) + ": " + error; return false; }
        // Equal times are refused here although AddKey and the constructor accept them, so a curve
        // read from JSON has no steps of zero length.
        if (!keys.empty() && !(k.time > keys.back().time)) {
            error = "/" + std::to_string(i) + ": key times must increase (" + std::to_string(k.time) +
                    " does not come after " + std::to_string(keys.back().time) + ")";
            return false;
        }
        keys.push_back(k);
    }
    // out is assigned only once every key has passed, so a failed read leaves the caller's curve
    // as it was.
    out = KeyframeCurve(std::move(keys));
    return true;
}

} // namespace

bool KeyframeCurve::FromJson(const nlohmann::json& v, KeyframeCurve& out, std::string& error) {
    if (v.is_array()) return ReadKeyList(v, out, error);
    // Exactly one member is allowed, so an object cannot mix two forms, and the final error can
    // name the first member without an empty check.
    if (!v.is_object() || v.size() != 1) {
        error = "expected a curve: a list of keys, {\"keys\": [...]}, {\"linear\": [t0, v0, t1, v1]} or "
                "{\"constant\": [t0, t1, v]}";
        return false;
    }
    if (v.contains("keys")) {
        if (!v["keys"].is_array()) { error = "\"keys\" expects a list of keys"; return false; }
        if (!ReadKeyList(v["keys"], out, error)) { error = "/keys" + error; return false; }
        return true;
    }
    if (v.contains("linear")) {
        float n[4];
        if (!ReadNumbers(v["linear"], 4, n, "linear", error)) return false;
        // Requiring increasing times means the zero-length case in Linear cannot arise from JSON.
        if (!(n[2] > n[0])) { error = "\"linear\" needs t1 greater than t0"; return false; }
        out = Linear(n[0], n[1], n[2], n[3]);
        return true;
    }
    if (v.contains("constant")) {
        float n[3];
        if (!ReadNumbers(v["constant"], 3, n, "constant", error)) return false;
        if (!(n[1] > n[0])) { error = "\"constant\" needs t1 greater than t0"; return false; }
        out = Constant(n[0], n[1], n[2]);
        return true;
    }
    error = "unknown curve form \"" + v.begin().key() + "\" (expected keys, linear or constant)";
    return false;
}

} // namespace engine
