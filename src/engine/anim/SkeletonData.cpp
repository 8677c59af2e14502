/*
 * Turns a parsed JSON document into a read-only skeleton: bones, slots, IK, skins, events,
 * animations and mix times. Load asks Resources for the skeleton and builds it through Read, which
 * finds the JSON and hands it to Parse; there SkeletonDataParser fills a new SkeletonData section
 * by section and gives up at the first error. Names are resolved to indices or pointers while
 * parsing, so a section can refer only to those read before it. The same Find methods serve the
 * parser and later callers. Timelines and curves are checked and tabulated at load, and sampling
 * relies on those checks instead of repeating them.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"

namespace engine {

using nlohmann::json;

// --- curves and timelines ------------------------------------------------------

namespace {
float BezierAt(float p1, float p2, float s) {
    float u = 1.0f - s;
    return 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s;
}

// Needs cx1 and cx2 within [0, 1]: x then never falls as s grows, and the bisection below depends
// on that. CurveValue checks it for curves given as numbers. The y values are free, so a curve may
// overshoot.
Curve MakeBezier(float cx1, float cy1, float cx2, float cy2) {
    Curve c;
    c.kind = Curve::Bezier;
    // Tabulate y(x) once so sampling is a table lookup.
    for (int i = 0; i < Curve::kSamples; ++i) {
        // The samples sit at the inner points only. The ends (0, 0) and (1, 1) are known, so they
        // take no table entry, and Apply puts them back.
        float x = float(i + 1) / float(Curve::kSamples + 1);
        float lo = 0.0f, hi = 1.0f;
        // Bisects for the s whose x(s) equals x. 24 halvings shrink the interval to about 6e-8,
        // close to what a float can resolve near 1.
        for (int it = 0; it < 24; ++it) {
            float mid = 0.5f * (lo + hi);
            (BezierAt(cx1, cx2, mid) < x ? lo : hi) = mid;
        }
        c.y[size_t(i)] = BezierAt(cy1, cy2, 0.5f * (lo + hi));
    }
    return c;
}
} // namespace

// Maps the fraction of the way between two keys to a blend weight. Sample passes values from 0 to
// 1; nothing is clamped here.
float Curve::Apply(float t) const {
    switch (kind) {
    case Linear: return t;
    // Holds the earlier key's value for the whole segment and jumps only when the next key is
    // reached.
    case Stepped: return t >= 1.0f ? 1.0f : 0.0f;
    case Bezier: break;
    }
    // Scales t to table steps; entry y[i - 1] belongs to step i. If kSamples were 9, t = 0.25
    // would give x = 2.5 and i = 2, halfway between y[1] (step 2) and y[2] (step 3).
    float x = t * float(kSamples + 1);
    int i = int(x);
    // First step: blends from the unstored start value 0 to y[0], with x itself as the fraction.
    if (i <= 0) return y[0] * x;
    // Last step: blends from the final entry to the unstored end value 1. It also keeps t = 1 from
    // indexing past the table.
    if (i >= kSamples) return y[kSamples - 1] + (1.0f - y[kSamples - 1]) * (x - float(kSamples));
    float f = x - float(i);
    return y[size_t(i - 1)] + (y[size_t(i)] - y[size_t(i - 1)]) * f;
}

// Writes width floats to out, so the caller must supply that much room. Values are stored flat,
// key i starting at i * width. There must be at least one key, since front() and back() are read
// unconditionally; the parser rejects empty key lists.
void FloatTimeline::Sample(float t, float* out) const {
    const size_t n = times.size();
    // Before the first key and after the last one the end values are held, not extrapolated. These
    // two exits also guarantee that the search below finds a key on both sides of t.
    if (t <= times.front()) {
        for (int k = 0; k < width; ++k) out[k] = values[size_t(k)];
        return;
    }
    if (t >= times.back()) {
        for (int k = 0; k < width; ++k) out[k] = values[(n - 1) * size_t(width) + size_t(k)];
        return;
    }
    // hi is the first key strictly later than t, and lo the one before it. For times {0, 1, 3} and
    // t = 2, hi is 2, lo is 1 and the fraction is 0.5. Between the ends, if several keys share a
    // time equal to t, the last of them becomes lo.
    size_t hi = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    size_t lo = hi - 1;
    float span = times[hi] - times[lo];
    // The curve belongs to the key that starts the segment, so the last key's curve has no effect
    // on the result.
    float f = span > 0.0f ? curves[lo].Apply((t - times[lo]) / span) : 1.0f;
    const float* a = &values[lo * size_t(width)];
    const float* b = &values[hi * size_t(width)];
    for (int k = 0; k < width; ++k) out[k] = a[k] + (b[k] - a[k]) * f;
}

// Index of the last key at or before t, or -1 when t lies before the first key, which callers must
// handle before indexing. For times {0.5, 1}: t = 0.2 gives -1, t = 0.5 gives 0, t = 2 gives 1.
int AttachmentTimeline::KeyAt(float t) const {
    return int(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
}

// --- lookups -------------------------------------------------------------------

const Attachment* Skin::Find(int slot, std::string_view n) const {
    // Both slot and name must match, as the same attachment name may appear under several slots.
    // The returned pointer refers into this skin's own list and lasts only as long as that list is
    // left unchanged.
    for (const Entry& e : attachments)
        if (e.slot == slot && e.name == n) return &e.attachment;
    return nullptr;
}

// Null means the skin has no tint for the slot, which differs from a tint that happens to be
// white.
const Color* Skin::FindColor(int slot) const {
    for (const Tint& t : colors)
        if (t.slot == slot) return &t.color;
    return nullptr;
}

// Returns -1 for an unknown name. The parser calls this while bones_ is still growing, so at that
// time it sees only the bones already accepted; the duplicate check and the parent order rule both
// build on this.
int SkeletonData::FindBone(std::string_view n) const {
    for (const BoneData& b : bones_)
        if (b.name == n) return b.index;
    return -1;
}
// Like FindBone, usable on a half-filled list: Slots relies on it to spot a repeated name before
// adding the new slot.
int SkeletonData::FindSlot(std::string_view n) const {
    for (const SlotData& s : slots_)
        if (s.name == n) return s.index;
    return -1;
}
const Skin* SkeletonData::FindSkin(std::string_view n) const {
    for (const Skin& s : skins_)
        if (s.name == n) return &s;
    return nullptr;
}
// The pointer refers into animations_, and the mix table stores such pointers, so the list must
// not change once mixes have been read.
const Animation* SkeletonData::FindAnimation(std::string_view n) const {
    for (const Animation& a : animations_)
        if (a.name == n) return &a;
    return nullptr;
}
// Compares pointers, not names, so both animations must come from this same skeleton. Direction
// matters: a mix from A to B says nothing about B to A. The first matching entry wins, and an
// unlisted pair gets the default.
float SkeletonData::MixDuration(const Animation* from, const Animation* to) const {
    for (const MixPair& m : mixes_)
        if (m.from == from && m.to == to) return m.seconds;
    return defaultMix_;
}

// --- parsing -------------------------------------------------------------------

/// Walks the document keeping the JSON path, so every message names the spot.
class SkeletonDataParser {
public:
    // Holds d by reference and fills it in place, so it must outlive the parser. After a failed
    // Run it is left partly filled and should be dropped, as Parse does.
    SkeletonDataParser(SkeletonData& d, std::string file) : d_(d), file_(std::move(file)) {}

    // Returns false at the first problem, with the message in error(). Sections that are absent
    // are accepted, apart from format and bones.
    bool Run(const json& doc) {
        if (!doc.is_object()) return Fail("", "expected an object");
        // contains() has to come first: operator[] on a const json has no defined result for a key
        // that isn't there.
        if (!doc.contains("format") || doc["format"] != 1) return Fail("/format", "expected 1");
        if (doc.contains("outline")) {
            const json& o = doc["outline"];
            if (!o.is_object()) return Fail("/outline", "expected an object");
            // Inside an outline object both keys are optional: the colour falls back to white and
            // the width to 0.
            if (!Colour(o, "color", "/outline", d_.outline_) || !Number(o, "width", "/outline", d_.outlineWidth_, 0.0f))
                return false;
        }
        // Without the key, defaultMix_ keeps the value it was constructed with.
        if (doc.contains("defaultMix") && !Number(doc, "defaultMix", "", d_.defaultMix_, 0.1f)) return false;
        // The order is a dependency chain. Slots and IK name bones, skins name slots, animations
        // name bones, slots and events, and mixes keep pointers to animations, so they must come
        // after the last animation has been added. The && chain stops at the first failure, which
        // keeps its message from being overwritten.
        return Bones(doc) && Slots(doc) && Ik(doc) && Skins(doc) && Events(doc) && Animations(doc) && Mixes(doc);
    }
    const std::string& error() const { return error_; }

private:
    // Returns false so that a caller can record the message and leave in one statement. An empty
    // path stands for the document root and is shown as "/".
    bool Fail(const std::string& path, const std::string& what) {
        error_ = file_ + ": " + (path.empty() ? "/" : path) + ": " + what;
        return false;
    }
    // A missing key is not an error and yields def, whereas a key that is present but unreadable
    // fails the load. Callers that need a value must therefore test the result, as the radius
    // check does.
    bool Number(const json& o, const char* key, const std::string& path, float& out, float def) {
        if (!o.contains(key)) { out = def; return true; }
        const json& v = o[key];
        if (!ReadFiniteFloat(v, out)) return Fail(path + "/" + key, "expected a number");
        return true;
    }
    bool Vec2(const json& v, const std::string& path, glm::vec2& out) {
        if (!v.is_array() || v.size() != 2 || !ReadFiniteFloat(v[0], out.x) || !ReadFiniteFloat(v[1], out.y))
            return Fail(path, "expected [x, y]");
        return true;
    }
    // Looks up an optional colour, with white when the key is absent. ColourValue is the strict
    // half, for places where the value itself must be there.
    bool Colour(const json& o, const char* key, const std::string& path, Color& out) {
        if (!o.contains(key)) { out = Color::White(); return true; }
        return ColourValue(o[key], path + "/" + key, out);
    }
    bool ColourValue(const json& v, const std::string& path, Color& out) {
        if (!v.is_string()) return Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        auto c = Color::Parse(v.get<std::string>());
        if (!c) return Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        out = *c;
        return true;
    }
    // When an optional key is absent, out is left untouched, so the caller's initial value acts as
    // the default.
    bool String(const json& o, const char* key, const std::string& path, std::string& out, bool required) {
        if (!o.contains(key)) {
            if (required) return Fail(path + "/" + key, "missing");
            return true;
        }
        if (!o[key].is_string()) return Fail(path + "/" + key, "expected a string");
        out = o[key].get<std::string>();
        return true;
    }
    // The key is mandatory here. For an optional reference the caller tests contains() first, as
    // Bones does for "parent" and Ik for "end".
    bool BoneRef(const json& o, const char* key, const std::string& path, int& out) {
        std::string n;
        if (!String(o, key, path, n, true)) return false;
        out = d_.FindBone(n);
        if (out < 0) return Fail(path + "/" + key, "unknown bone \"" + n + "\"");
        return true;
    }

    // Guarantees what later code can build on: at least one bone, unique names, index equal to
    // list position, and each parent stored before its children, so one forward pass meets parents
    // first.
    bool Bones(const json& doc) {
        if (!doc.contains("bones") || !doc["bones"].is_array() || doc["bones"].empty())
            return Fail("/bones", "expected a non-empty list");
        const json& list = doc["bones"];
        std::vector<int> depths; // each bone's place in its chain, the root's 1
        for (size_t i = 0; i < list.size(); ++i) {
            std::string p = "/bones/" + std::to_string(i);
            const json& b = list[i];
            if (!b.is_object()) return Fail(p, "expected an object");
            BoneData bd;
            bd.index = int(i);
            if (!String(b, "name", p, bd.name, true)) return false;
            // Runs before the bone is added, so it compares against earlier bones only and cannot
            // match itself.
            if (d_.FindBone(bd.name) >= 0) return Fail(p + "/name", "duplicate bone \"" + bd.name + "\"");
            if (b.contains("parent")) {
                if (!BoneRef(b, "parent", p, bd.parent)) return false; // only earlier bones resolve
            } else if (i != 0) {
                // Bone 0 cannot name a parent either, since no bone exists yet to resolve it.
                // Together the two rules give exactly one root, at index 0, and rule out cycles.
                return Fail(p, "only the first bone may have no parent");
            }
            // Scales default to 1 and offsets to 0, so a bone without these keys adds no transform
            // of its own. An absent "override" is stored as -1, outside the valid range, to tell
            // it apart from a weight of 0.
            if (!Number(b, "length", p, bd.length, 0.0f) || !Number(b, "x", p, bd.x, 0.0f) ||
                !Number(b, "y", p, bd.y, 0.0f) || !Number(b, "rotation", p, bd.rotation, 0.0f) ||
                !Number(b, "scaleX", p, bd.scaleX, 1.0f) || !Number(b, "scaleY", p, bd.scaleY, 1.0f) ||
                !Number(b, "override", p, bd.overrideAlpha, -1.0f))
                return false;
            // Tested only when the key is present, because the -1 for "absent" would fail the
            // range check.
            if (b.contains("override") && (bd.overrideAlpha < 0.0f || bd.overrideAlpha > 1.0f))
                return Fail(p + "/override", "expected a weight from 0 to 1");
            // The parent's depth is already known because parents come first. A root has depth 1,
            // its child 2, and a chain of exactly kMaxBoneDepth bones is still accepted.
            int depth = bd.parent < 0 ? 1 : depths[size_t(bd.parent)] + 1;
            if (depth > SkeletonData::kMaxBoneDepth)
                return Fail(p + "/parent", "bones chained deeper than " + std::to_string(SkeletonData::kMaxBoneDepth) +
                                               " levels");
            // Must stay in step with bones_, since depths is indexed by bone index.
            depths.push_back(depth);
            d_.bones_.push_back(std::move(bd));
        }
        return true;
    }

    // A slot's list position becomes its index. The attachment name is stored without checking
    // that a skin provides it, as skins are read later.
    bool Slots(const json& doc) {
        if (!doc.contains("slots")) return true;
        if (!doc["slots"].is_array()) return Fail("/slots", "expected a list");
        const json& list = doc["slots"];
        for (size_t i = 0; i < list.size(); ++i) {
            std::string p = "/slots/" + std::to_string(i);
            const json& s = list[i];
            if (!s.is_object()) return Fail(p, "expected an object");
            SlotData sd;
            sd.index = int(i);
            if (!String(s, "name", p, sd.name, true)) return false;
            if (d_.FindSlot(sd.name) >= 0) return Fail(p + "/name", "duplicate slot \"" + sd.name + "\"");
            if (!BoneRef(s, "bone", p, sd.bone) || !String(s, "attachment", p, sd.attachment, false) ||
                !Colour(s, "color", p, sd.color))
                return false;
            // Read as a float and compared exactly, so 1 and 1.0 pass while 1.5 is refused. The
            // conversion to int after the check therefore loses nothing.
            float layer = 0;
            if (!Number(s, "layer", p, layer, 0.0f)) return false;
            if (layer != 0.0f && layer != 1.0f && layer != 2.0f) return Fail(p + "/layer", "expected 0, 1 or 2");
            sd.layer = int(layer);
            d_.slots_.push_back(std::move(sd));
        }
        return true;
    }

    bool Ik(const json& doc) {
        if (!doc.contains("ik")) return true;
        if (!doc["ik"].is_array()) return Fail("/ik", "expected a list");
        for (size_t i = 0; i < doc["ik"].size(); ++i) {
            std::string p = "/ik/" + std::to_string(i);
            const json& k = doc["ik"][i];
            IkData ik;
            if (!k.is_object() || !String(k, "name", p, ik.name, true) || !BoneRef(k, "parent", p, ik.parent) ||
                !BoneRef(k, "child", p, ik.child) || !BoneRef(k, "target", p, ik.target))
                return error_.empty() ? Fail(p, "expected an object") : false;
            // Only a direct parent and child pair is accepted; a bone further down the chain is
            // refused even though it descends from the parent.
            if (d_.bones_[size_t(ik.child)].parent != ik.parent) return Fail(p + "/child", "must be a child of the parent bone");
            if (k.contains("end") && !BoneRef(k, "end", p, ik.end)) return false;
            if (k.contains("bendPositive")) {
                if (!k["bendPositive"].is_boolean()) return Fail(p + "/bendPositive", "expected true or false");
                ik.bendPositive = k["bendPositive"].get<bool>();
            }
            d_.ik_.push_back(std::move(ik));
        }
        return true;
    }

    // Expects a freshly made out: polygon points are appended, and optional fields that are absent
    // keep their initial values.
    bool AttachmentValue(const json& a, const std::string& p, Attachment& out) {
        if (!a.is_object()) return Fail(p, "expected an object");
        std::string type;
        if (!String(a, "type", p, type, true)) return false;
        if (!Colour(a, "color", p, out.color)) return false;
        if (type == "capsule") {
            out.kind = AttachmentKind::Capsule;
            // "length" takes precedence, and "a" and "b" are then not read. A length of 30 gives
            // the segment (0, 0) to (30, 0).
            if (a.contains("length")) { // along the bone: (0,0)-(length,0)
                float len = 0;
                if (!Number(a, "length", p, len, 0.0f)) return false;
                out.a = {0, 0};
                out.b = {len, 0};
            } else {
                if (!a.contains("a") || !a.contains("b")) return Fail(p, "a capsule needs \"length\" or \"a\" and \"b\"");
                if (!Vec2(a["a"], p + "/a", out.a) || !Vec2(a["b"], p + "/b", out.b)) return false;
            }
        } else if (type == "disc") {
            out.kind = AttachmentKind::Disc;
            // A disc keeps its centre in the same field that a capsule uses for its first end
            // point.
            if (a.contains("center") && !Vec2(a["center"], p + "/center", out.a)) return false;
        } else if (type == "polygon") {
            out.kind = AttachmentKind::Polygon;
            if (!a.contains("points") || !a["points"].is_array() || a["points"].size() < 3)
                return Fail(p + "/points", "expected at least three [x, y] points");
            for (size_t i = 0; i < a["points"].size(); ++i) {
                glm::vec2 v;
                if (!Vec2(a["points"][i], p + "/points/" + std::to_string(i), v)) return false;
                out.points.push_back(v);
            }
        } else {
            return Fail(p + "/type", "unknown attachment type \"" + type + "\" (expected capsule, disc or polygon)");
        }
        // Capsules and discs must have a radius. A missing key reads as 0 and is then caught by
        // the positive check, so no separate test for absence is needed.
        if (out.kind != AttachmentKind::Polygon) {
            if (!Number(a, "radius", p, out.radius, 0.0f)) return false;
            if (out.radius <= 0.0f) return Fail(p + "/radius", "expected a positive number");
        }
        return true;
    }

    bool Skins(const json& doc) {
        // Added before anything is read, so skins_[0] is the default skin even in a document
        // without skins.
        d_.skins_.push_back(Skin{"default", {}, {}, false, {}});
        if (!doc.contains("skins")) return true;
        if (!doc["skins"].is_object()) return Fail("/skins", "expected an object of skins by name");
        // nlohmann::json keeps object keys unique and sorted, so named skins follow the default
        // one in key order, not in the order they were written, and need no duplicate check.
        for (auto& [skinName, s] : doc["skins"].items()) {
            std::string p = "/skins/" + skinName;
            // "default" fills the skin that already exists instead of adding a second one of that
            // name.
            Skin* skin = skinName == "default" ? &d_.skins_[0] : nullptr;
            // The pointer is taken after push_back, which may move the whole list. It is used only
            // within this pass of the loop, before the next skin is added.
            if (!skin) { d_.skins_.push_back(Skin{skinName, {}, {}, false, {}}); skin = &d_.skins_.back(); }
            if (!s.is_object()) return Fail(p, "expected an object");
            if (s.contains("attachments")) {
                if (!s["attachments"].is_object()) return Fail(p + "/attachments", "expected an object of slots");
                for (auto& [slotName, byName] : s["attachments"].items()) {
                    int slot = d_.FindSlot(slotName);
                    std::string sp = p + "/attachments/" + slotName;
                    if (slot < 0) return Fail(sp, "unknown slot \"" + slotName + "\"");
                    if (!byName.is_object()) return Fail(sp, "expected an object of attachments by name");
                    for (auto& [attName, a] : byName.items()) {
                        Skin::Entry e{slot, attName, {}};
                        e.attachment.name = attName;
                        if (!AttachmentValue(a, sp + "/" + attName, e.attachment)) return false;
                        skin->attachments.push_back(std::move(e));
                    }
                }
            }
            if (s.contains("colors")) {
                if (!s["colors"].is_object()) return Fail(p + "/colors", "expected an object of slots");
                for (auto& [slotName, c] : s["colors"].items()) {
                    int slot = d_.FindSlot(slotName);
                    if (slot < 0) return Fail(p + "/colors/" + slotName, "unknown slot \"" + slotName + "\"");
                    Skin::Tint t{slot, {}};
                    if (!ColourValue(c, p + "/colors/" + slotName, t.color)) return false;
                    skin->colors.push_back(t);
                }
            }
            if (s.contains("outline")) {
                // The flag separates a skin that sets its own outline colour from one that leaves
                // it unset, which the colour alone could not show.
                skin->hasOutline = true;
                if (!ColourValue(s["outline"], p + "/outline", skin->outline)) return false;
            }
        }
        return true;
    }

    // Declares the event names. Animation keys refer to them by position in this list, so its
    // order defines the indices.
    bool Events(const json& doc) {
        if (!doc.contains("events")) return true;
        if (!doc["events"].is_array()) return Fail("/events", "expected a list of names");
        for (size_t i = 0; i < doc["events"].size(); ++i) {
            if (!doc["events"][i].is_string()) return Fail("/events/" + std::to_string(i), "expected a name");
            d_.events_.push_back({doc["events"][i].get<std::string>()});
        }
        return true;
    }

    // Reads the curve at position index of a key, right after its values. A key that ends earlier
    // gets the same default curve as "linear".
    bool CurveValue(const json& key, size_t index, const std::string& p, Curve& out) {
        if (key.size() <= index) { out = Curve{}; return true; }
        const json& c = key[index];
        if (c.is_string()) {
            std::string n = c.get<std::string>();
            if (n == "linear") out = Curve{};
            else if (n == "stepped") { out = Curve{}; out.kind = Curve::Stepped; }
            else if (n == "smooth") out = MakeBezier(0.42f, 0.0f, 0.58f, 1.0f);
            else if (n == "in") out = MakeBezier(0.42f, 0.0f, 1.0f, 1.0f);
            else if (n == "out") out = MakeBezier(0.0f, 0.0f, 0.58f, 1.0f);
            else return Fail(p, "unknown curve \"" + n + "\" (expected linear, stepped, smooth, in, out or [x1, y1, x2, y2])");
            return true;
        }
        float b[4];
        if (c.is_array() && c.size() == 4 && ReadFiniteFloat(c[0], b[0]) && ReadFiniteFloat(c[1], b[1]) &&
            ReadFiniteFloat(c[2], b[2]) && ReadFiniteFloat(c[3], b[3])) {
            // Only x is limited, because MakeBezier's search needs x to keep rising. The y values
            // may leave [0, 1] to let a value overshoot its target.
            if (b[0] < 0 || b[0] > 1 || b[2] < 0 || b[2] > 1) return Fail(p, "bezier x values must lie in [0, 1]");
            out = MakeBezier(b[0], b[1], b[2], b[3]);
            return true;
        }
        return Fail(p, "expected a curve name or [x1, y1, x2, y2]");
    }

    // Keys are [time, v1 .. vN, curve?].
    bool Timeline(const json& keys, int width, int target, const std::string& p, float& duration, FloatTimeline& out) {
        // Sample reads the first and last key without checking, so an empty list has to be refused
        // here.
        if (!keys.is_array() || keys.empty()) return Fail(p, "expected a non-empty list of keys");
        out.target = target;
        out.width = width;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string kp = p + "/" + std::to_string(i);
            const json& k = keys[i];
            if (!k.is_array() || k.size() < size_t(1 + width)) return Fail(kp, "expected [time, " + std::to_string(width) + " value(s), curve?]");
            // Room for the time and up to four values, so width must not exceed 4. Callers pass 1
            // for rotation and 2 for translation and scale.
            float key[5];
            for (int j = 0; j <= width; ++j)
                if (!ReadFiniteFloat(k[size_t(j)], key[j])) return Fail(kp + "/" + std::to_string(j), "expected a number");
            float t = key[0];
            // Sample's binary search needs sorted times. Equal times are allowed and make a jump:
            // with keys [0, 0], [1, 10], [1, 50], [2, 50] the value climbs towards 10 and is 50 at
            // time 1.
            if (t < 0 || (!out.times.empty() && t < out.times.back())) return Fail(kp + "/0", "key times must rise from 0");
            out.times.push_back(t);
            for (int j = 1; j <= width; ++j) out.values.push_back(key[j]);
            Curve c;
            if (!CurveValue(k, size_t(1 + width), kp + "/" + std::to_string(1 + width), c)) return false;
            // Each key adds one time, width values and one curve. Sample indexes all three lists
            // by key number, so they must grow together.
            out.curves.push_back(c);
            // duration is shared by all timelines of an animation and ends up as the latest key
            // time among them.
            duration = std::max(duration, t);
        }
        return true;
    }

    // Separate from Timeline because a key holds its four channels in a single string, which puts
    // the curve at position 2. The result is an ordinary timeline of width 4, so Sample blends r,
    // g, b and a independently.
    bool ColourTimeline(const json& keys, int slot, const std::string& p, float& duration, FloatTimeline& out) {
        if (!keys.is_array() || keys.empty()) return Fail(p, "expected a non-empty list of keys");
        out.target = slot;
        out.width = 4;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string kp = p + "/" + std::to_string(i);
            const json& k = keys[i];
            float t = 0;
            if (!k.is_array() || k.size() < 2 || !ReadFiniteFloat(k[0], t)) return Fail(kp, "expected [time, \"#RRGGBB\", curve?]");
            if (t < 0 || (!out.times.empty() && t < out.times.back())) return Fail(kp + "/0", "key times must rise from 0");
            Color c;
            if (!ColourValue(k[1], kp + "/1", c)) return false;
            out.times.push_back(t);
            out.values.insert(out.values.end(), {c.r, c.g, c.b, c.a});
            Curve cv;
            if (!CurveValue(k, 2, kp + "/2", cv)) return false;
            out.curves.push_back(cv);
            duration = std::max(duration, t);
        }
        return true;
    }

    // Builds each animation in a local object and adds it only when complete. Bones, slots and
    // events must already be loaded, since their names are replaced by indices here.
    bool Animations(const json& doc) {
        if (!doc.contains("animations")) return true;
        if (!doc["animations"].is_object()) return Fail("/animations", "expected an object of animations by name");
        for (auto& [animName, a] : doc["animations"].items()) {
            std::string p = "/animations/" + animName;
            if (!a.is_object()) return Fail(p, "expected an object");
            Animation anim;
            anim.name = animName;
            float duration = 0.0f;
            if (a.contains("bones")) {
                if (!a["bones"].is_object()) return Fail(p + "/bones", "expected an object of bones");
                for (auto& [boneName, tl] : a["bones"].items()) {
                    std::string bp = p + "/bones/" + boneName;
                    int bone = d_.FindBone(boneName);
                    if (bone < 0) return Fail(bp, "unknown bone \"" + boneName + "\"");
                    if (!tl.is_object()) return Fail(bp, "expected an object of timelines");
                    for (auto& [kind, keys] : tl.items()) {
                        FloatTimeline t;
                        if (kind == "rotate") {
                            if (!Timeline(keys, 1, bone, bp + "/rotate", duration, t)) return false;
                            anim.rotate.push_back(std::move(t));
                        } else if (kind == "translate") {
                            if (!Timeline(keys, 2, bone, bp + "/translate", duration, t)) return false;
                            anim.translate.push_back(std::move(t));
                        } else if (kind == "scale") {
                            if (!Timeline(keys, 2, bone, bp + "/scale", duration, t)) return false;
                            anim.scale.push_back(std::move(t));
                        } else {
                            return Fail(bp + "/" + kind, "unknown timeline (expected rotate, translate or scale)");
                        }
                    }
                }
            }
            if (a.contains("slots")) {
                if (!a["slots"].is_object()) return Fail(p + "/slots", "expected an object of slots");
                for (auto& [slotName, tl] : a["slots"].items()) {
                    std::string sp = p + "/slots/" + slotName;
                    int slot = d_.FindSlot(slotName);
                    if (slot < 0) return Fail(sp, "unknown slot \"" + slotName + "\"");
                    if (!tl.is_object()) return Fail(sp, "expected an object of timelines");
                    for (auto& [kind, keys] : tl.items()) {
                        if (kind == "color") {
                            FloatTimeline t;
                            if (!ColourTimeline(keys, slot, sp + "/color", duration, t)) return false;
                            anim.color.push_back(std::move(t));
                        } else if (kind == "attachment") {
                            AttachmentTimeline t;
                            t.slot = slot;
                            if (!keys.is_array() || keys.empty()) return Fail(sp + "/attachment", "expected a non-empty list of keys");
                            for (size_t i = 0; i < keys.size(); ++i) {
                                const json& k = keys[i];
                                std::string kp = sp + "/attachment/" + std::to_string(i);
                                float tm = 0;
                                // Exactly two elements: names cannot be blended, so there is no
                                // place for a curve. A null name is stored as an empty string.
                                if (!k.is_array() || k.size() != 2 || !ReadFiniteFloat(k[0], tm) ||
                                    !(k[1].is_string() || k[1].is_null()))
                                    return Fail(kp, "expected [time, \"name\" or null]");
                                if (tm < 0 || (!t.times.empty() && tm < t.times.back())) return Fail(kp, "key times must rise from 0");
                                t.times.push_back(tm);
                                t.names.push_back(k[1].is_null() ? std::string() : k[1].get<std::string>());
                                duration = std::max(duration, tm);
                            }
                            anim.attachment.push_back(std::move(t));
                        } else {
                            return Fail(sp + "/" + kind, "unknown timeline (expected color or attachment)");
                        }
                    }
                }
            }
            if (a.contains("events")) {
                const json& ev = a["events"];
                if (!ev.is_array()) return Fail(p + "/events", "expected a list of [time, \"name\"]");
                for (size_t i = 0; i < ev.size(); ++i) {
                    std::string ep = p + "/events/" + std::to_string(i);
                    float tm = 0;
                    if (!ev[i].is_array() || ev[i].size() != 2 || !ReadFiniteFloat(ev[i][0], tm) || !ev[i][1].is_string())
                        return Fail(ep, "expected [time, \"name\"]");
                    std::string n = ev[i][1].get<std::string>();
                    int idx = -1;
                    // The loop doesn't stop at a match, so if a name is declared twice the later
                    // declaration supplies the index.
                    for (size_t e = 0; e < d_.events_.size(); ++e)
                        if (d_.events_[e].name == n) idx = int(e);
                    if (idx < 0) return Fail(ep + "/1", "event \"" + n + "\" is not declared in /events");
                    if (tm < 0) return Fail(ep + "/0", "expected a time of 0 or more");
                    anim.events.push_back({tm, idx});
                    duration = std::max(duration, tm);
                }
                // Event keys may be written in any order, unlike timeline keys, and are sorted
                // here. Stable sorting keeps written order for equal times: a at 0.5, b at 0.2, c
                // at 0.5 becomes b, a, c.
                std::stable_sort(anim.events.begin(), anim.events.end(),
                                 [](const AnimationEventKey& x, const AnimationEventKey& y) { return x.time < y.time; });
            }
            float declared = -1.0f;
            if (!Number(a, "duration", p, declared, -1.0f)) return false;
            // A declared duration can lengthen an animation but not cut off keys. With the last
            // key at 1.5, declaring 1 gives 1.5 and declaring 2 gives 2. An absent or negative
            // value leaves the last key's time.
            anim.duration = declared >= 0.0f ? std::max(declared, duration) : duration;
            d_.animations_.push_back(std::move(anim));
        }
        return true;
    }

    // Resolves both names to pointers into animations_, the form MixDuration compares. Adding or
    // moving animations afterwards would leave these pointers dangling.
    bool Mixes(const json& doc) {
        if (!doc.contains("mixes")) return true;
        if (!doc["mixes"].is_array()) return Fail("/mixes", "expected a list of [from, to, seconds]");
        for (size_t i = 0; i < doc["mixes"].size(); ++i) {
            const json& m = doc["mixes"][i];
            std::string p = "/mixes/" + std::to_string(i);
            float seconds = 0;
            if (!m.is_array() || m.size() != 3 || !m[0].is_string() || !m[1].is_string() || !ReadFiniteFloat(m[2], seconds))
                return Fail(p, "expected [\"from\", \"to\", seconds]");
            const Animation* from = d_.FindAnimation(m[0].get<std::string>());
            const Animation* to = d_.FindAnimation(m[1].get<std::string>());
            if (!from) return Fail(p + "/0", "unknown animation \"" + m[0].get<std::string>() + "\"");
            if (!to) return Fail(p + "/1", "unknown animation \"" + m[1].get<std::string>() + "\"");
            // A negative time is raised to 0 instead of failing the load. A repeated pair is kept,
            // but lookups find the earlier one.
            d_.mixes_.push_back({from, to, std::max(0.0f, seconds)});
        }
        return true;
    }

    SkeletonData& d_;
    std::string file_;
    // Stays empty until the first failure; Ik depends on this to tell whether a message has
    // already been recorded.
    std::string error_;
};

// Returns null and sets error on failure, and leaves error alone on success. The file argument
// serves only as the prefix of messages, while name is stored in the skeleton. A partly filled
// skeleton is released on the failing paths and never reaches the caller.
std::shared_ptr<const SkeletonData> SkeletonData::Parse(const json& doc, const std::string& name,
                                                        const std::string& file, std::string& error) {
    auto data = std::make_shared<SkeletonData>();
    data->name_ = name;
    SkeletonDataParser parser(*data, file);
    // Every value is type-checked before it is read; the catch is the last line, so that no
    // exception from a reader leaves a skeleton load.
    try {
        if (!parser.Run(doc)) {
            error = parser.error();
            return nullptr;
        }
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return nullptr;
    }
    return data;
}

// Locates the file first, so that a missing skeleton gets its own message and parse errors can
// show the resolved file instead of the requested path.
std::shared_ptr<const SkeletonData> SkeletonData::Read(const Resources& resources, std::string_view path,
                                                      std::string& error) {
    auto file = resources.Locate(path, ResourceKind::Json);
    if (!file) {
        error = "Skeleton \"" + std::string(path) + "\" not found under " + resources.root().string();
        return nullptr;
    }
    std::optional<nlohmann::json> doc = resources.ReadJsonFile(path, error);
    if (!doc) return nullptr;
    auto data = Parse(*doc, std::string(path), file->string(), error);
    if (!data) error = "Skeleton \"" + std::string(path) + "\" rejected: " + error;
    return data;
}

// Wraps Read for callers that don't want the error text: the message goes to the log and the
// builder returns null. The lambda holds resources by reference, so it must not be run after that
// object is gone.
std::shared_ptr<const SkeletonData> SkeletonData::Load(Resources& resources, std::string_view path) {
    return resources.LoadDerived<SkeletonData>(path, [&resources](std::string_view p) -> std::shared_ptr<const SkeletonData> {
        std::string error;
        auto data = Read(resources, p, error);
        if (!data) Log::Error(error);
        return data;
    });
}

} // namespace engine
