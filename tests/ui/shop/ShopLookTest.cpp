// With SLOWSHOT_SCREENSHOT_DIR set, the gun shop, a lucky draw (one chest open), the skin
// spin, the coin shop and the amazing pack's reward popup over it are written there as PNGs (scripts/shop-screenshots does this).
#include <cstdlib>

#include "ShopFixture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "ui/shop/LuckyGunShop.h"
#include "ui/shop/LuckyOutfitShop.h"
#include "ui/shop/ShopGunsPanel.h"
#include "ui/shop/ShopPanel.h"

using namespace slowshot;

namespace {

TEST(ShopLook, EveryButtonIsAtLeastAThumbWide) {
    shoptest::ShopWorld w;
    for (auto* panel : {w.ui().shopGunsPanel.Get(), w.ui().luckyGunShop.Get(), w.ui().luckyOutfitShop.Get(),
                        w.ui().spinSkinGunPanel.Get(), w.ui().shopPanel.Get()}) {
        std::vector<engine::ui::Button*> buttons;
        panel->GetComponentsInChildren(buttons, true);
        EXPECT_FALSE(buttons.empty()) << panel->name();
        for (engine::ui::Button* b : buttons) {
            glm::vec2 size = b->gameObject()->GetComponent<engine::ui::RectTransform>()->sizeDelta;
            EXPECT_GE(size.x, 120.0f) << panel->name() << "/" << b->gameObject()->name();
            EXPECT_GE(size.y, 120.0f) << panel->name() << "/" << b->gameObject()->name();
        }
    }
}

TEST(ShopLook, Screenshots) {
    const char* out = std::getenv("SLOWSHOT_SCREENSHOT_DIR");
    if (!out) GTEST_SKIP() << "set SLOWSHOT_SCREENSHOT_DIR to write the screenshots";
    const std::filesystem::path dir(out);
    shelltest::ProfileDir profile;
    shelltest::Shell shell(profile.path, {540, 960}, engine::VideoMode::Software);
    slowshot::PlatformServices::Instance()->ApplyArguments(std::vector<std::string_view>{"--ads-latency=0", "--headless"});
    MaxAds::Instance();
    UIManager& ui = *shell.manager;
    GameManager& gm = *GameManager::Instance();
    engine::Renderer& r = shell.engine.platform().renderer();
    auto shoot = [&](const char* name) {
        r.RequestScreenshot(dir / name);
        shell.Frame();
        EXPECT_TRUE(r.lastScreenshotOk()) << name;
    };
    gm.AddMoneyTween(450);
    gm.SetMap(12);
    ui.SetActiveShopGunsPanel(true);
    shell.Frame(150);
    shoot("shop-gun-shop.png");
    ui.SetActiveShopGunsPanel(false);

    gm.SetMap(gm.listLevel.at(1));
    ui.SetActiveLuckyGunsPanel(true);
    shell.Frame(30);
    ui.luckyGunShop->GetComponent<LuckyGunShop>()->listRewardUI[1]->button->Click();
    shell.Frame(150);
    shoot("shop-lucky-gun.png");
    ui.SetActiveLuckyGunsPanel(false);

    gm.SetMap(gm.listLevelActiveLuckyOutfit.at(0));
    ui.SetActiveLuckyOutfitPanel(true);
    shell.Frame(30);
    ui.luckyOutfitShop->GetComponent<LuckyOutfitShop>()->listRewardUI[0]->button->Click();
    shell.Frame(150);
    shoot("shop-lucky-outfit.png");
    ui.SetActiveLuckyOutfitPanel(false);

    gm.SetMap(gm.GetFirstLevelSpinSkinGun());
    ui.SetActiveSpinSkinPanel(true);
    shell.Frame(60);
    shoot("shop-skin-spin.png");
    ui.SetActiveSpinSkinPanel(false);

    ui.SetActiveShopPanel(true);
    shell.Frame(90);
    shoot("shop-coin-shop.png");

    // The amazing pack's last video: the outfit it gives, in the popup over the shop.
    auto* shop = ui.shopPanel->GetComponent<ShopPanel>();
    for (int v = 0; v < shop->videoPackAmazing; ++v) {
        shop->buttonAdsPackAmazing->button->Click();
        shell.Frame(5);
    }
    shell.Frame(90);
    shoot("shop-amazing-pack.png");
}

} // namespace
