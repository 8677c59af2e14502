#pragma once
// The label that pops up where an enemy was killed through a head box. Each time it is
// enabled it grows from nothing to full size while rising 2 units (both 0.3 s, OutBack),
// then hides by dropping to zero scale. Its text and look are template data; returning it
// to the pool is left to the template's DeSpawnByTime.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace slowshot {

class TextHeadShot : public engine::Component {
public:
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kRise = 2.0f;

    /// The label's delayed routine: pop, rise, wait, hide.
    engine::Routine DelayDeSpawn();

    void OnEnable() override;
};

} // namespace slowshot
