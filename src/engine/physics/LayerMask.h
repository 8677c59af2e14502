#pragma once
// A set of the 32 physics layers, for queries and the collision matrix.
// In template files a mask is a list of layer names or numbers (["Wall", "Player", 15])
// or a raw bit mask (an integer, bit n = layer n).
#include <cstdint>
#include <string>

#include "engine/core/Reflection.h"

namespace engine {

struct LayerMask {
    uint32_t bits = 0;

    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return {0u}; }
    /// The mask of one layer; an out-of-range layer gives the empty mask.
    static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    constexpr LayerMask With(int layer) const { return {bits | Of(layer).bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

template <> struct FieldTraits<LayerMask> {
    static const char* Name() { return "layer mask"; }
    static bool Read(const nlohmann::json& v, LayerMask& out, FieldContext& c);
};

} // namespace engine
