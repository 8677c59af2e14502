/*
 * Reads a layer mask field from JSON. An integer is taken as the raw bits, while an array is
 * folded into a mask entry by entry, with string entries looked up in a table of layer names. The
 * target is written only after everything has passed, so a failed read leaves it as it was and
 * puts the reason in the context's error.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

namespace engine {

bool FieldTraits<LayerMask>::Read(const nlohmann::json& v, LayerMask& out, FieldContext& c) {
    if (v.is_number_integer()) {
        int64_t bits = v.get<int64_t>();
        if (bits < 0 || bits > int64_t(0xFFFFFFFF)) { c.error = "a layer bit mask must be 0-4294967295"; return false; }
        out.bits = uint32_t(bits);
        return true;
    }
    if (!v.is_array()) { c.error = "expected a list of layer names or numbers, or a bit mask"; return false; }
    // Templates read while instantiating carry no resources; the running engine's names serve then.
    const LayerNames* names = nullptr;
    if (c.resources) names = &c.resources->layers();
    else if (Engine* e = Engine::Current()) names = &e->resources().layers();
    LayerMask m;
    for (size_t i = 0; i < v.size(); ++i) {
        const nlohmann::json& l = v[i];
        int layer = -1;
        if (l.is_number_integer()) {
            int64_t n = l.get<int64_t>(); // a huge unsigned number reads as negative
            // The range is checked in 64 bits before narrowing; 4294967297 cut to an int first
            // could pass as layer 1.
            layer = n < 0 || n > 31 ? -1 : int(n);
            if (layer < 0) { c.error = "/" + std::to_string(i) + ": layer must be 0-31"; return false; }
        } else if (l.is_string()) {
            // With no name table every name counts as unknown, but numbers still work.
            layer = names ? names->Find(l.get<std::string>()) : -1;
            if (layer < 0) {
                c.error = "/" + std::to_string(i) + ": unknown layer name \"" + l.get<std::string>() + "\"";
                return false;
            }
        } else {
            c.error = "/" + std::to_string(i) + ": expected a layer name or number";
            return false;
        }
        // Entries are OR-ed together, so order and repeats do not matter: [0, 3, 3] gives 1 | 8 |
        // 8 = 9, and an empty list gives the empty mask.
        m = m.With(layer);
    }
    out = m;
    return true;
}

} // namespace engine
