// The browser's look: thumb-sized buttons, and with SLOWSHOT_SCREENSHOT_DIR set the pictures
// of docs/ui.md (scripts/browser-screenshots): both tabs on each of their pages, a locked gun
// on the board, the roulette half-way, and the main menu's free-coin tile ready and counting
// down.
#include "../LookHarness.h"
#include "BrowserFixture.h"
#include "services/ads/MaxAds.h"
#include "services/platform/PlatformServices.h"
#include "ui/panels/ButtonFreeCoin.h"

using namespace slowshot;
using namespace shelltest;

namespace {

// Portrait 1080 by 1920, unlike the fixture's default of 540 by 960. The guns tab is checked
// first, as the browser opens on it.
TEST(BrowserLook, EveryButtonIsAtLeastAThumbWide) {
    browsertest::BrowserWorld w({1080, 1920});
    w.Open();
    ExpectButtonsAtLeastAThumb(w.ui().gunsAndOutfitsPanel.Get(), ButtonSize::LaidOut);
    w.OpenOutfits();
    // A fresh profile wears outfit 0, a base outfit, so the tab opens on the base page and one
    // press of the left arrow brings up the coin page.
    w.TapButton(w.outfits().mouseDrag->buttonLeft.Get());
    // The guns tab is hidden by now, so hidden buttons are included to cover both tabs in one
    // pass.
    ExpectButtonsAtLeastAThumb(w.ui().gunsAndOutfitsPanel.Get(), ButtonSize::Given, /*includeHidden=*/true);
    ExpectButtonsAtLeastAThumb(w.ui().mainMenuPanel.Get(), ButtonSize::Given, /*includeHidden=*/true);
}

TEST(BrowserLook, Screenshots) {
    const auto dir = ScreenshotDirectory();
    if (!dir) GTEST_SKIP() << kNoScreenshotDirectory;
    ScreenshotShell look(*dir);
    Shell& shell = look.shell;
    // With no ad latency the free-coin video completes at once, so a fixed number of frames is
    // enough to reach the count-down.
    slowshot::PlatformServices::Instance()->ApplyArguments(std::vector<std::string_view>{"--ads-latency=0", "--headless"});
    MaxAds::Instance();
    UIManager& ui = *shell.manager;
    GameManager& gm = *GameManager::Instance();
    engine::Clock& clock = shell.engine.clock();
    // A fixed time keeps the free-coin count-down the same from run to run.
    clock.SetFixed(engine::DateTime::FromCivil(2026, 3, 14, 9, 30, 0), 0);
    gm.SetMap(7);
    gm.AddMoneyTween(2450);
    // A player some levels in: a few guns and outfits won, a skin of the pistol they carry.
    gm.UnlockGun(7);
    gm.UnlockGun(5);
    gm.UnlockSkinGun(5, 2);
    gm.SetIDSkinCurrentGun(2);
    // These lists hold outfit ids in table order, so coin[1] is the second coin outfit of the
    // table, not outfit 1.
    const auto coin = browsertest::OutfitsOfKind(gm, TypeOfOutfits::CoinSkin);
    const auto base = browsertest::OutfitsOfKind(gm, TypeOfOutfits::BaseSkin);
    gm.UnlockOutfit(coin[1]);
    gm.UnlockOutfit(coin[4]);
    gm.SetViewOutfit(base[1]);
    gm.SetViewOutfit(base[3]);
    gm.UnlockOutfit(base[2]);
    gm.SetIDCurrentOutfit(coin[1]);

    ui.SetActiveMainMenuPanel(true);
    shell.Frame(90);
    look.Shoot("menu-free-coins.png");
    auto* free = ui.GetMainMenu()->buttonFreeCoin.Get();
    // Runs the button's action directly, without a tap on the screen.
    free->button->Click();
    shell.Frame(70);
    look.Shoot("menu-free-coins-waiting.png");

    auto* panel = ui.gunsAndOutfitsPanel->GetComponent<GunsAndOutfitsPanel>();
    TabGuns& guns = *panel->tabGuns;
    ui.SetActiveGunsAndOutfitsPanel(true);
    shell.Frame(60);
    const char* gunShots[] = {"browser-guns-pistol.png", "browser-guns-submachine.png", "browser-guns-automatic.png",
                              "browser-guns-premium.png"};
    // The page number is cast to the category, so the file names above must keep the order of
    // TypeOfGuns: 0 is the pistols, 3 the premium guns.
    for (int page = 0; page < 4; ++page) {
        guns.ViewOtherTab(TypeOfGuns(page));
        shell.Frame(3);
        look.Shoot(gunShots[page]);
    }
    guns.ViewOtherTab(TypeOfGuns::SubmachineGuns);
    // IndexOfGun looks on the open page and is negative for a gun not shown there, so the
    // submachine page has to be opened first. Gun 9 is not among those unlocked above.
    guns.SelectButtonGuns(guns.IndexOfGun(9), false);
    shell.Frame(3);
    look.Shoot("browser-locked-gun.png");

    panel->SwitchTab(false);
    // 70 frames are about 1.17 s at 60 a second, enough for the boards to finish sliding before
    // the first outfit picture.
    shell.Frame(70);
    TabOutfits& outfits = *panel->tabOutfits;
    const char* outfitShots[] = {"browser-outfits-coin.png", "browser-outfits-base.png", "browser-outfits-premium.png"};
    for (int page = 0; page < 3; ++page) {
        outfits.ViewOtherTab(TypeOfOutfits(page));
        shell.Frame(3);
        look.Shoot(outfitShots[page]);
    }
    // The loop above ends on the premium page, while the roulette plays over the coin outfits.
    outfits.ViewOtherTab(TypeOfOutfits::CoinSkin);
    shell.Frame(3);
    outfits.RandomCoinOutfit(GameManager::MONEY_RANDOM_COIN_OUTFIT(), nullptr);
    shell.Frame(90); // half of the 3 s
    look.Shoot("browser-roulette.png");
}

} // namespace
