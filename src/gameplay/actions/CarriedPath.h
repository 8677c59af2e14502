#pragma once
// The curve-driven path that swings and move-to-target actions share: progress along a
// straight displacement given by a curve, with an optional target object carried along.
#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/Transform.h"
#include "gameplay/actions/CarriedBody.h"

namespace slowshot {

/// The point at progress clamp01(progress(t)) from `from` to `to`. Moves the carried body
/// there when there is one, else the target object (at z = 0), else nothing.
inline glm::vec2 CarryAlongPath(glm::vec2 from, glm::vec2 to, const engine::KeyframeCurve& progress, float t,
                                engine::GameObject* target, CarriedBody* body) {
    float a = std::clamp(progress.Evaluate(t), 0.0f, 1.0f);
    glm::vec2 p = glm::mix(from, to, a);
    if (body) body->SetBodyPosition(p);
    else if (target) target->transform()->SetPosition({p.x, p.y, 0.0f});
    return p;
}

} // namespace slowshot
