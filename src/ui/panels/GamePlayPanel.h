#pragma once
// The HUD of a level: the pause button, the magazine row (one pooled icon per bullet of the
// equipped gun, rebuilt every time the panel shows), the tap-to-play prompt, the tutorial hint
// and the boss's health bar. Each shot the player fires is charged here, one icon per shot.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "ui/panels/BossHealthBar.h"

namespace slowshot {

class GamePlayPanel : public engine::Component {
public:
    engine::Ref<engine::ui::Button> buttonPause;
    engine::Ref<engine::Transform> parrentListUIBullet;
    engine::TemplateRef bulletUIChild;
    std::string snapshotGameplay = "Gameplay";
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::GameObject> tapToPlay;
    engine::Ref<BossHealthBar> bossHealthBar;

    static void Reflect(engine::TypeBuilder<GamePlayPanel>& t) {
        t.Field("buttonPause", &GamePlayPanel::buttonPause)
            .Field("parrentListUIBullet", &GamePlayPanel::parrentListUIBullet)
            .Field("bulletUIChild", &GamePlayPanel::bulletUIChild)
            .Field("snapshotGameplay", &GamePlayPanel::snapshotGameplay)
            .Field("tutorial", &GamePlayPanel::tutorial)
            .Field("tapToPlay", &GamePlayPanel::tapToPlay)
            .Field("bossHealthBar", &GamePlayPanel::bossHealthBar);
    }

    void ShowTapToPlay();
    void OnClickTapToPlay();
    void ActiveTutorial(bool isActive);
    /// Every icon back to filled (after a reload).
    void ReSetUI();
    /// One shot: the first filled icon goes out and the magazine counter drops by one.
    void OnShot();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace slowshot
