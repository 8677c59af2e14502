#pragma once
// A beam is a ShapeRenderer rectangle that starts at its object and runs along the
// object's right axis: setting its length keeps its thickness and its start.
#include "engine/render/ShapeRenderer.h"

namespace slowshot {

inline void SetBeamLength(engine::ShapeRenderer* beam, float length) {
    if (!beam) return;
    beam->shape.size.x = length;
    beam->shape.center.x = length * 0.5f;
}

inline float BeamLength(const engine::ShapeRenderer* beam) { return beam ? beam->shape.size.x : 0.0f; }

} // namespace slowshot
