/*
 * Sets up default physics settings and overlays a JSON document on them. Parse wraps ParseChecked,
 * which checks the keys and the format, then fills a local settings object and returns it only
 * when every section has passed, so a caller never gets half-read settings. Layer names are read
 * before the ignored pairs because ReadLayer resolves the pairs' names against them.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>

namespace engine {

using nlohmann::json;

// A default LayerMask is empty, so without the fill no layer would touch another. Parsing relies
// on this full matrix, since it only ever clears bits.
PhysicsSettings::PhysicsSettings() {
    matrix.fill(LayerMask::All());
    layers.names[0] = "Default";
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    // Layers outside 0-31 are ignored silently; they would index past the matrix or shift by 32 or
    // more, which is undefined.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int row, int col) {
        uint32_t bit = 1u << col;
        matrix[size_t(row)].bits = collide ? matrix[size_t(row)].bits | bit : matrix[size_t(row)].bits & ~bit;
    };
    set(a, b);
    set(b, a);
}

namespace {

// A layer named in the settings file: its number or one of the names declared above it.
bool ReadLayer(const json& v, const LayerNames& names, int& out, std::string& what) {
    if (v.is_number_integer()) {
        int64_t n = v.get<int64_t>(); // a huge unsigned number reads as negative
        if (n < 0 || n > 31) { what = "layer must be 0-31"; return false; }
        out = int(n);
        return true;
    }
    if (v.is_string()) {
        // On an unknown name the output is left negative, so callers must test the return value
        // before using it.
        out = names.Find(v.get<std::string>());
        if (out < 0) { what = "unknown layer name \"" + v.get<std::string>() + "\""; return false; }
        return true;
    }
    what = "expected a layer name or number";
    return false;
}

} // namespace

std::optional<PhysicsSettings> PhysicsSettings::Parse(const json& doc, const std::string& file, std::string& error) {
    // Every value is type-checked before it is read; the catch is the last line, so that no
    // exception from a reader leaves the settings load.
    try {
        return ParseChecked(doc, file, error);
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return std::nullopt;
    }
}

std::optional<PhysicsSettings> PhysicsSettings::ParseChecked(const json& doc, const std::string& file,
                                                             std::string& error) {
    auto fail = [&](const std::string& ptr, const std::string& what) -> std::optional<PhysicsSettings> {
        error = file + ": " + ptr + ": " + what;
        return std::nullopt;
    };
    if (!doc.is_object()) return fail("/", "expected an object");
    // Unknown keys are errors, so a misspelt "gravty" is reported instead of quietly leaving the
    // default gravity.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        if (k != "format" && k != "gravity" && k != "layers" && k != "ignoreCollisions" &&
            k != "velocityIterations" && k != "positionIterations")
            return fail("/" + k, "unknown key");
    }
    // The presence test must come first, because operator[] on a const json object is undefined
    // for a missing key.
    if (!doc.contains("format") || !doc["format"].is_number_integer()) return fail("/format", "expected the format number");
    int64_t format = doc["format"].get<int64_t>();
    if (format < 1 || format > kFormat)
        return fail("/format", "format " + std::to_string(format) + " is not readable by this game (reads 1-" +
                                   std::to_string(kFormat) + ")");

    // Starts from the defaults, so each optional section left out of the document keeps its
    // default values.
    PhysicsSettings s;
    if (doc.contains("gravity")) {
        const json& g = doc["gravity"];
        if (!g.is_array() || g.size() != 2 || !ReadFiniteFloat(g[0], s.gravity.x) || !ReadFiniteFloat(g[1], s.gravity.y))
            return fail("/gravity", "expected [x, y] of finite numbers");
    }
    for (const char* key : {"velocityIterations", "positionIterations"}) {
        if (!doc.contains(key)) continue;
        const json& v = doc[key];
        // Values are compared as 64-bit integers, so the narrowing to int below only sees 1-100.
        if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 100)
            return fail(std::string("/") + key, "expected an integer 1-100");
        (std::string(key) == "velocityIterations" ? s.velocityIterations : s.positionIterations) = int(v.get<int64_t>());
    }
    if (doc.contains("layers")) {
        const json& l = doc["layers"];
        if (!l.is_object()) return fail("/layers", "expected an object of layer number to name");
        // nlohmann::json keeps object keys sorted as text, so "10" is visited before "7". If both
        // are named "Wall", the error is reported at /layers/7 and says the name is already layer
        // 10.
        for (auto it = l.begin(); it != l.end(); ++it) {
            std::string ptr = "/layers/" + it.key();
            size_t used = 0;
            int n = -1;
            // stoi throws on text without a number and on overflow, and it stops at the first
            // stray character. "7a" gives 7 with one character used out of two, so comparing the
            // count with the key's size rejects it.
            try { n = std::stoi(it.key(), &used); } catch (...) { used = 0; }
            if (used == 0 || used != it.key().size() || n < 0 || n > 31) return fail(ptr, "layer number must be 0-31");
            if (!it.value().is_string() || it.value().get<std::string>().empty())
                return fail(ptr, "expected a layer name");
            std::string name = it.value().get<std::string>();
            int existing = s.layers.Find(name);
            // Giving a layer the name it already has is allowed, as with "0": "Default". A
            // document holding only "5": "Default" fails, because layer 0 has that name from the
            // constructor.
            if (existing >= 0 && existing != n)
                return fail(ptr, "layer name \"" + name + "\" is already layer " + std::to_string(existing));
            s.layers.names[size_t(n)] = name;
        }
    }
    if (doc.contains("ignoreCollisions")) {
        const json& ig = doc["ignoreCollisions"];
        if (!ig.is_array()) return fail("/ignoreCollisions", "expected a list of [layer, layer] pairs");
        for (size_t i = 0; i < ig.size(); ++i) {
            std::string ptr = "/ignoreCollisions/" + std::to_string(i);
            if (!ig[i].is_array() || ig[i].size() != 2) return fail(ptr, "expected a pair [layer, layer]");
            int a = -1, b = -1;
            std::string what;
            if (!ReadLayer(ig[i][0], s.layers, a, what)) return fail(ptr + "/0", what);
            if (!ReadLayer(ig[i][1], s.layers, b, what)) return fail(ptr + "/1", what);
            // Both numbers are within 0-31 here, so the call cannot be ignored. Listing a pair
            // twice or reversed changes nothing more, and a pair such as [8, 8] stops layer 8 from
            // touching itself.
            s.SetLayersCollide(a, b, false);
        }
    }
    return s;
}

} // namespace engine
