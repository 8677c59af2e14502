// The look of the shell: touch targets big enough for a thumb, and the screenshots in docs/.
// With SLOWSHOT_SCREENSHOT_DIR set, the main menu, the HUD in play, the pause panel and the
// settings dialog, the daily missions (a row to claim) and the claim's reward popup are written
// there as PNGs (scripts/ui-screenshots does this).
#include "LookHarness.h"
#include "core/DailyMissions.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "foundation/ProfileKeys.h"
#include "foundation/RxManager.h"
#include "ui/panels/GamePlayPanel.h"
#include "ui/panels/MainMenuPanel.h"

using namespace slowshot;
using namespace shelltest;

namespace {

TEST(Look, EveryButtonIsAtLeastAThumbWide) {
    TempDirectory dir;
    Shell shell(dir.path(), {1080, 1920});
    UIManager& ui = *shell.manager;
    ui.SetActiveGamePlayPanel(true);
    ui.GetGamePlay()->ShowTapToPlay();
    for (auto* panel : {ui.mainMenuPanel.Get(), ui.gamePlayPanel.Get(), ui.pausePanel.Get(), ui.settingPanel.Get(),
                        ui.dailyMissionsPanel.Get()}) {
        panel->SetActive(true);
        shell.Frame(150); // past every opening animation
        ExpectButtonsAtLeastAThumb(panel, ButtonSize::LaidOut);
    }
}

// A stand-in for the level behind the HUD: dusk sky, far rooftops, the play surface.
void AddWorld(engine::Engine& e) {
    engine::GameObject* cam = e.scene().CreateObject("WorldCamera");
    auto* c = cam->AddComponent<engine::Camera>();
    c->orthographicSize = 8.0f;
    c->cullingMask = ~(1 << 5);
    c->backgroundColor = engine::Color::Hex(0x2B3157);
    auto shape = [&](const char* name, glm::vec2 at, glm::vec2 size, uint32_t color, uint32_t top, int order) {
        engine::GameObject* g = e.scene().CreateObject(name);
        g->transform()->localPosition = glm::vec3(at, 0);
        auto* s = g->AddComponent<engine::ShapeRenderer>();
        s->shape.kind = engine::ShapeKind::Rect;
        s->shape.size = size;
        s->shape.color = engine::Color::Hex(color);
        s->shape.gradient = top != color;
        s->shape.gradientColor = engine::Color::Hex(top);
        s->sortingOrder = order;
    };
    shape("Sky", {0, 2}, {12, 14}, 0xE08A5B, 0x3A3F73, 0);
    for (int i = 0; i < 7; ++i)
        shape("Roof", {-4.5f + 1.5f * float(i), -2.0f + 0.5f * float((i * 5) % 3)}, {1.3f, 4.0f + float((i * 7) % 4)}, 0x4B4470, 0x4B4470, 1);
    shape("Surface", {0, -6.5f}, {12, 5}, 0x1A1526, 0x2A2238, 2);
}

TEST(Look, Screenshots) {
    const auto dir = ScreenshotDirectory();
    if (!dir) GTEST_SKIP() << kNoScreenshotDirectory;
    ScreenshotShell look(*dir);
    Shell& shell = look.shell;
    UIManager& ui = *shell.manager;
    GameManager& gm = *GameManager::Instance();
    gm.SetMap(7);
    gm.AddMoneyTween(1250);
    ui.SetActiveMainMenuPanel(true);
    shell.Frame(90);
    look.Shoot("ui-main-menu.png");

    ui.SetActiveSettingPanel(true);
    shell.Frame(150);
    look.Shoot("ui-settings.png");

    ui.SetActiveSettingPanel(false);
    // Today's missions: one to claim, one under way, one claimed.
    gm.SetMissionCounter(TypeOfMission::KillEnemy, 26);
    gm.SetMissionCounter(TypeOfMission::Headshot, 4);
    gm.SetMissionCounter(TypeOfMission::OpenNewGun, 1);
    DataLocalMissions today{{{TypeOfMission::KillEnemy, 20, 100, 0, false},
                             {TypeOfMission::Headshot, 10, 150, 0, false},
                             {TypeOfMission::OpenNewGun, 1, 150, 0, true}}};
    shell.engine.settings().SetString(ProfileKeys::KEY_DATA_MISSIONS, engine::ToJson(today));
    gm.SetCanCreateNewDailyMission();
    ui.SetActiveMainMenuPanel(true);
    shell.Frame(30);
    look.Shoot("ui-main-menu-mission-badge.png");
    ui.SetActiveDailyMissionsPanel(true);
    shell.Frame(90);
    look.Shoot("ui-daily-missions.png");
    shell.Tap(ui.dailyMissionsPanel.Get(), "Board/List/Mission0/Claim");
    shell.Frame(150);
    look.Shoot("ui-daily-missions-reward.png");
    ui.SetActivePopupReward(false);
    ui.SetActiveDailyMissionsPanel(false);

    ui.SetActiveGamePlayPanel(true);
    ui.SetActiveMainMenuPanel(false);
    AddWorld(shell.engine);
    shell.Frame(2);
    GamePlayPanel* hud = ui.GetGamePlay();
    hud->ActiveTutorial(true);
    hud->bossHealthBar->SetProgress(0.65f);
    RxManager::ShotInGame.Publish(true);
    RxManager::ShotInGame.Publish(true);
    shell.Frame(5);
    look.Shoot("ui-hud.png");

    ui.SetActiveDailyPausePanel(true);
    shell.Frame(5);
    look.Shoot("ui-pause.png");
}

} // namespace
