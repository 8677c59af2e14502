#pragma once
// The gameplay scene's touch input: a press fires the player's gun once (DownShoot), a hold
// keeps an automatic gun firing (EnterShotting). It reads the primary pointer as gameplay
// sees it, so a press that lands on a UI button (claimed by the UI) never fires.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace slowshot {

class GameInput : public engine::Component {
public:
    void Update() override;

    static void Reflect(engine::TypeBuilder<GameInput>&) {}
};

} // namespace slowshot
