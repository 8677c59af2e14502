#pragma once
// The pause dialog: the game stands still while it shows (time scale 0) and goes on at the
// speed it had (slow motion included) when it closes. Home abandons the level, unpaid.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace slowshot {

class PausePanel : public engine::Component {
public:
    engine::Ref<engine::ui::Button> buttonHome, buttonResume;
    float lastTimeScale = 1.0f;

    static void Reflect(engine::TypeBuilder<PausePanel>& t) {
        t.Field("buttonHome", &PausePanel::buttonHome).Field("buttonResume", &PausePanel::buttonResume);
    }
    void OnclickButtonResume();
    void OnclickButtonHome();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace slowshot
