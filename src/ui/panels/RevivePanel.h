#pragma once
// The revive panel, shown when the player dies: restart the level, revive at the last
// checkpoint for a rewarded video, or, after NUMBER_DIE_SKIP_VIDEO deaths in the level, skip
// it for a rewarded video. Every opening counts one death of the level.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace slowshot {

class RevivePanel : public engine::Component {
public:
    engine::Ref<engine::ui::Button> buttonRestart, buttonRevive, buttonAdsSkipLevel;
    std::string audioRevivePanel = "Audio/Lose";
    std::string snapOtherSound = "OtherSound";

    static void Reflect(engine::TypeBuilder<RevivePanel>& t) {
        t.Field("buttonRestart", &RevivePanel::buttonRestart)
            .Field("buttonRevive", &RevivePanel::buttonRevive)
            .Field("buttonAdsSkipLevel", &RevivePanel::buttonAdsSkipLevel)
            .Field("audioRevivePanel", &RevivePanel::audioRevivePanel)
            .Field("snapOtherSound", &RevivePanel::snapOtherSound);
    }

    void OnclickButtonRestart();
    void OnclickButtonRevive();
    void OnclickButtonAdsSkipLevel();

    void Awake() override;
    void OnEnable() override;
};

} // namespace slowshot
