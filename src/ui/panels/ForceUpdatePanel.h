#pragma once
// The forced update prompt: this version is no longer supported. Update opens the store
// page; the panel cannot be closed, but the player can always quit the game from it (a list
// that names this version by mistake must never lock anyone in).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace slowshot {

class ForceUpdatePanel : public engine::Component {
public:
    engine::Ref<engine::ui::Button> update, quit;

    static void Reflect(engine::TypeBuilder<ForceUpdatePanel>& t) {
        t.Field("update", &ForceUpdatePanel::update).Field("quit", &ForceUpdatePanel::quit);
    }

    void OnclickUpdate();
    /// Ends the game (the engine's quit: the frame loop stops after this frame).
    void OnclickQuit();

    void Awake() override;
};

} // namespace slowshot
