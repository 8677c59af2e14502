// The look of the end panels. With SLOWSHOT_SCREENSHOT_DIR set, the win panel mid count-up,
// the revive panel, the coin popup and the new-outfit panel are written there as PNGs
// (scripts/ui-screenshots does this).
#include "LookHarness.h"
#include "ui/panels/NewOutfitPanel.h"

using namespace slowshot;
using namespace shelltest;

namespace {

TEST(EndPanelsLook, EveryButtonIsAtLeastAThumbWide) {
    TempDirectory dir;
    Shell shell(dir.path(), {1080, 1920});
    UIManager& ui = *shell.manager;
    ui.countDeath = [] { return 1; };
    for (auto* panel : {ui.winPanel.Get(), ui.revivePanel.Get(), ui.popupReward.Get(), ui.newOutfitPanel.Get()}) {
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        shell.Frame(150);
        ExpectButtonsAtLeastAThumb(panel, ButtonSize::LaidOut);
        panel->SetActive(false);
    }
}

TEST(EndPanelsLook, Screenshots) {
    const auto dir = ScreenshotDirectory();
    if (!dir) GTEST_SKIP() << kNoScreenshotDirectory;
    ScreenshotShell look(*dir);
    Shell& shell = look.shell;
    UIManager& ui = *shell.manager;
    GameManager& gm = *GameManager::Instance();
    ui.destroyMapCurrent = [] {};
    ui.countDeath = [] { return 1; };
    gm.SetMap(6);
    gm.AddMoneyTween(1250); // the balance in the corner, counted up before the level ends
    shell.Frame(61);
    gm.moneyCacheInMap = 150;
    shell.engine.settings().SetFloat("KEY_PROCESS_WINNING_MAP", 0.4f);
    // As at a level's end, which hides the HUD before the win panel opens.
    ui.SetActiveGamePlayPanel(false);
    ui.SetActiveWinPanel(true);
    shell.Frame(24); // coins and bar on their way up
    look.Shoot("ui-win-panel.png");
    shell.Frame(150); // x2 and No thanks
    look.Shoot("ui-win-panel-end.png");
    ui.SetActiveWinPanel(false);

    ui.SetActiveRevivePanel(true);
    shell.Frame(60);
    look.Shoot("ui-revive-panel.png");
    ui.SetActiveRevivePanel(false);

    ui.SetActivePopupReward(RewardData{RewardType::Coin, 50, 1.0f, SizeOfIcon::Small});
    shell.Frame(150);
    look.Shoot("ui-reward-popup.png");
    ui.SetActivePopupReward(false);

    ui.SetActiveNewOutfitPanel(true, 3);
    shell.Frame(200);
    look.Shoot("ui-new-outfit.png");
}

} // namespace
