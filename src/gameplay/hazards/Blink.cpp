/*
 * Wraps its clock at the period and touches the drawable only when its state must change; a period
 * of 0.5 shows it below 0.25.
 */
#include "gameplay/hazards/Blink.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Drawable.h"

namespace slowshot {

void Blink::Update() {
    if (period <= 0.0f) return;
    clock_ = std::fmod(clock_ + time().deltaTime, period);
    const bool on = clock_ < period * 0.5f;
    if (auto* d = gameObject()->GetComponent<engine::Drawable>(); d && d->enabled() != on) d->SetEnabled(on);
}

} // namespace slowshot
