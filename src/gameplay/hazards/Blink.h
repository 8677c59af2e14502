#pragma once
// Blinks the drawables on its object (a mine's lamp): on for half of each period, off for
// the other half, in game time.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace slowshot {

class Blink : public engine::Component {
public:
    /// Seconds of one on-off cycle.
    float period = 0.5f;

    void Update() override;

    static void Reflect(engine::TypeBuilder<Blink>& t) { t.Field("period", &Blink::period); }

private:
    float clock_ = 0.0f;
};

} // namespace slowshot
