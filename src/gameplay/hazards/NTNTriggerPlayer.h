#pragma once
// Marks a blast-sensitive part of the player for scene data: it holds the player and does
// nothing by itself.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace slowshot {

class NTNTriggerPlayer : public engine::Component {
public:
    /// The player controller's object (the controller itself lands with the player).
    engine::Ref<engine::GameObject> playerControl;

    static void Reflect(engine::TypeBuilder<NTNTriggerPlayer>& t) {
        t.Field("playerControl", &NTNTriggerPlayer::playerControl);
    }
};

} // namespace slowshot
