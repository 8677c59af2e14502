#pragma once
// The level's start: where the player stops after the run-in, and where a player who has
// reached no checkpoint revives.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace slowshot {

class StartPoint : public engine::Component {
public:
    engine::Ref<engine::Transform> pointStartGame;

    /// The level number is shown by the level's TextLevel labels; nothing to do here.
    void SetTextLevel(int /*level*/) {}

    static void Reflect(engine::TypeBuilder<StartPoint>& t) {
        t.Field("pointStartGame", &StartPoint::pointStartGame);
    }
};

} // namespace slowshot
