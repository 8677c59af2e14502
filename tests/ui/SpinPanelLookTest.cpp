// The look of the prize wheel. With SLOWSHOT_SCREENSHOT_DIR set, the wheel before a spin, while
// it turns, once it stopped, with the reward popup over it, and while it waits for the next free
// spin are written there as PNGs (scripts/ui-screenshots does this).
#include "LookHarness.h"
#include "core/SpinWheel.h"
#include "ui/panels/SpinPanel.h"

using namespace slowshot;
using namespace shelltest;

namespace {

TEST(SpinPanelLook, EveryButtonIsAtLeastAThumbWide) {
    TempDirectory dir;
    Shell shell(dir.path(), {1080, 1920});
    engine::GameObject* panel = shell.manager->spinPanel.Get();
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    shell.Frame(30);
    ExpectButtonsAtLeastAThumb(panel, ButtonSize::LaidOut); // the free spin
    panel->SetActive(false);
    shell.engine.settings().SetString(SpinWheel::LASTTIMESPINFREE,
                                      std::to_string(shell.engine.clock().ToStamp(shell.engine.clock().UtcNow())));
    panel->SetActive(true);
    shell.Frame(30);
    ExpectButtonsAtLeastAThumb(panel, ButtonSize::LaidOut); // the coin and video spins
}

TEST(SpinPanelLook, Screenshots) {
    const auto dir = ScreenshotDirectory();
    if (!dir) GTEST_SKIP() << kNoScreenshotDirectory;
    ScreenshotShell look(*dir);
    Shell& shell = look.shell;
    UIManager& ui = *shell.manager;
    GameManager& gm = *GameManager::Instance();
    shell.engine.clock().SetFixed(engine::DateTime::FromCivil(2026, 5, 20, 10), 0);
    gm.AddMoneyTween(1250);
    ui.SetActiveMainMenuPanel(true);
    shell.Frame(61);
    look.Shoot("ui-main-menu-spin-badge.png");
    ui.SetActiveSpinPanel(true);
    shell.Frame(30);
    look.Shoot("ui-spin-wheel.png");
    auto* spin = ui.spinPanel->GetComponent<SpinPanel>();
    spin->OnclickSpinFreeButton();
    shell.Frame(50);
    look.Shoot("ui-spin-wheel-turning.png");
    shell.Frame(400); // stopped: the popup shows the prize
    look.Shoot("ui-spin-wheel-reward.png");
    ui.SetActivePopupReward(false);
    shell.Frame(60);
    look.Shoot("ui-spin-wheel-after.png");
}

} // namespace
