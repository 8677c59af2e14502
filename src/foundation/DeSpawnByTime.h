#pragma once
// Returns its object to the pool `time` seconds of game time after each enable.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace slowshot {

class DeSpawnByTime : public engine::Component {
public:
    /// Seconds of scaled game time; 0 despawns on the next frame.
    float time = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<DeSpawnByTime>& t) { t.Field("time", &DeSpawnByTime::time); }

private:
    engine::Routine Countdown();
    engine::RoutineHandle countdown_;
};

} // namespace slowshot
