// With SLOWSHOT_SCREENSHOT_DIR set, the gun shop, the lucky draws (one chest open; for the
// outfit draw also the chest that gave the outfit), the skin spin, the coin shop and the
// amazing pack's reward popup over it are written there as PNGs (scripts/shop-screenshots
// does this).
#include "../LookHarness.h"
#include "ShopFixture.h"
#include "ui/shop/LuckyGunShop.h"
#include "ui/shop/LuckyOutfitShop.h"
#include "ui/shop/ShopGunsPanel.h"
#include "ui/shop/ShopPanel.h"
#include "ui/shop/SpinSkinGunPanel.h"

using namespace slowshot;
using namespace shelltest;

namespace {

TEST(ShopLook, EveryButtonIsAtLeastAThumbWide) {
    shoptest::ShopWorld w;
    for (auto* panel : {w.ui().shopGunsPanel.Get(), w.ui().luckyGunShop.Get(), w.ui().luckyOutfitShop.Get(),
                        w.ui().spinSkinGunPanel.Get(), w.ui().shopPanel.Get()}) {
        ExpectButtonsAtLeastAThumb(panel, ButtonSize::Given, /*includeHidden=*/true);
    }
}

TEST(ShopLook, Screenshots) {
    const auto dir = ScreenshotDirectory();
    if (!dir) GTEST_SKIP() << kNoScreenshotDirectory;
    ScreenshotShell look(*dir);
    Shell& shell = look.shell;
    slowshot::PlatformServices::Instance()->ApplyArguments(std::vector<std::string_view>{"--ads-latency=0", "--headless"});
    MaxAds::Instance();
    UIManager& ui = *shell.manager;
    GameManager& gm = *GameManager::Instance();
    gm.AddMoneyTween(450);
    gm.SetMap(12);
    ui.SetActiveShopGunsPanel(true);
    shell.Frame(150);
    look.Shoot("shop-gun-shop.png");
    ui.SetActiveShopGunsPanel(false);

    gm.SetMap(gm.listLevel.at(1));
    ui.SetActiveLuckyGunsPanel(true);
    shell.Frame(30);
    ui.luckyGunShop->GetComponent<LuckyGunShop>()->listRewardUI[1]->button->Click();
    shell.Frame(150);
    look.Shoot("shop-lucky-gun.png");
    ui.SetActiveLuckyGunsPanel(false);

    gm.SetMap(gm.listLevelActiveLuckyOutfit.at(0));
    ui.SetActiveLuckyOutfitPanel(true);
    shell.Frame(30);
    ui.luckyOutfitShop->GetComponent<LuckyOutfitShop>()->listRewardUI[0]->button->Click();
    shell.Frame(150);
    look.Shoot("shop-lucky-outfit.png");
    ui.SetActiveLuckyOutfitPanel(false);

    // The free chest holding the outfit: the figure wearing it, named below. The prizes are
    // drawn at every showing, so the draw is shown again until the free chest gives the outfit.
    auto* outfitDraw = ui.luckyOutfitShop->GetComponent<LuckyOutfitShop>();
    auto outfitTaken = [&] {
        for (const RewardOutfit& r : outfitDraw->rewardOutfits)
            if (r.isClaimDone && r.typeOfReward == RewardType::CoinOutfit) return true;
        return false;
    };
    for (int showing = 0; showing < 40; ++showing) {
        ui.SetActiveLuckyOutfitPanel(true);
        shell.Frame(30);
        outfitDraw->listRewardUI[1]->button->Click();
        if (outfitTaken()) break;
        ui.SetActiveLuckyOutfitPanel(false);
    }
    EXPECT_TRUE(outfitTaken());
    shell.Frame(150);
    look.Shoot("lucky-outfit-chest-opened.png");
    ui.SetActiveLuckyOutfitPanel(false);

    gm.SetMap(gm.GetFirstLevelSpinSkinGun());
    ui.SetActiveSpinSkinPanel(true);
    shell.Frame(60);
    look.Shoot("shop-skin-spin.png");
    // The free spin played out: the prize under the marker, named, and the exit to go on.
    ui.spinSkinGunPanel->GetComponent<SpinSkinGunPanel>()->buttonSpin->Click();
    shell.Frame(200);
    look.Shoot("shop-skin-spin-won.png");
    ui.SetActiveSpinSkinPanel(false);

    ui.SetActiveShopPanel(true);
    shell.Frame(90);
    look.Shoot("shop-coin-shop.png");

    // The amazing pack's last video: the outfit it gives, in the popup over the shop.
    auto* shop = ui.shopPanel->GetComponent<ShopPanel>();
    for (int v = 0; v < shop->videoPackAmazing; ++v) {
        shop->buttonAdsPackAmazing->button->Click();
        shell.Frame(5);
    }
    shell.Frame(90);
    look.Shoot("shop-amazing-pack.png");
}

} // namespace
