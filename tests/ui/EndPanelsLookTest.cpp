// The look of the end panels. With SLOWSHOT_SCREENSHOT_DIR set, the win panel mid count-up,
// the revive panel, the coin popup and the new-outfit panel are written there as PNGs
// (scripts/ui-screenshots does this).
#include <cstdlib>

#include "ShellFixture.h"
#include "engine/ui/Button.h"
#include "ui/panels/NewOutfitPanel.h"

using namespace slowshot;

using shelltest::ProfileDir;
using shelltest::Shell;

namespace {

TEST(EndPanelsLook, EveryButtonIsAtLeastAThumbWide) {
    ProfileDir dir;
    Shell shell(dir.path, {1080, 1920});
    UIManager& ui = *shell.manager;
    ui.countDeath = [] { return 1; };
    for (auto* panel : {ui.winPanel.Get(), ui.revivePanel.Get(), ui.popupReward.Get(), ui.newOutfitPanel.Get()}) {
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        shell.Frame(150);
        std::vector<engine::ui::Button*> buttons;
        panel->GetComponentsInChildren(buttons);
        EXPECT_FALSE(buttons.empty()) << panel->name();
        for (engine::ui::Button* b : buttons) {
            glm::vec2 size = b->gameObject()->GetComponent<engine::ui::RectTransform>()->size();
            EXPECT_GE(size.x, 120.0f) << panel->name() << "/" << b->gameObject()->name();
            EXPECT_GE(size.y, 120.0f) << panel->name() << "/" << b->gameObject()->name();
        }
        panel->SetActive(false);
    }
}

TEST(EndPanelsLook, Screenshots) {
    const char* out = std::getenv("SLOWSHOT_SCREENSHOT_DIR");
    if (!out) GTEST_SKIP() << "set SLOWSHOT_SCREENSHOT_DIR to write the screenshots";
    std::filesystem::path dir(out);
    ProfileDir profile;
    Shell shell(profile.path, {540, 960}, engine::VideoMode::Software);
    UIManager& ui = *shell.manager;
    GameManager& gm = *GameManager::Instance();
    engine::Renderer& r = shell.engine.platform().renderer();
    auto shoot = [&](const char* name) {
        r.RequestScreenshot(dir / name);
        shell.Frame();
        EXPECT_TRUE(r.lastScreenshotOk()) << name;
    };
    ui.destroyMapCurrent = [] {};
    ui.countDeath = [] { return 1; };
    gm.SetMap(6);
    gm.moneyCacheInMap = 150;
    shell.engine.settings().SetFloat("KEY_PROCESS_WINNING_MAP", 0.4f);
    ui.SetActiveGamePlayPanel(true);
    ui.SetActiveWinPanel(true);
    shell.Frame(24); // coins and bar on their way up
    shoot("ui-win-panel.png");
    shell.Frame(150); // x2 and No thanks
    shoot("ui-win-panel-end.png");
    ui.SetActiveWinPanel(false);

    ui.SetActiveRevivePanel(true);
    shell.Frame(60);
    shoot("ui-revive-panel.png");
    ui.SetActiveRevivePanel(false);

    ui.SetActivePopupReward(RewardData{RewardType::Coin, 50, 1.0f, SizeOfIcon::Small});
    shell.Frame(150);
    shoot("ui-reward-popup.png");
    ui.SetActivePopupReward(false);

    ui.SetActiveNewOutfitPanel(true, 3);
    shell.Frame(200);
    shoot("ui-new-outfit.png");
}

} // namespace
