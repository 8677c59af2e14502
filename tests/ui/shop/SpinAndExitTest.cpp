// The gun-skin spin (free at the first listed level, a video after, the skin it stops on is
// granted) and the shared exit of the offer panels (shown after 2 s, ends the level once).
#include "ShopFixture.h"
#include "ui/panels/MapPanelsUI.h"
#include "ui/shop/SpinSkinGunPanel.h"

using namespace slowshot;

using shoptest::ShopWorld;

namespace {

SpinSkinGunPanel& OpenSpin(ShopWorld& w, int level) {
    w.gm().SetMap(level);
    w.ui().SetActiveSpinSkinPanel(true);
    w.Frames(1);
    return *w.ui().spinSkinGunPanel->GetComponent<SpinSkinGunPanel>();
}

TEST(SkinSpin, FreeAtTheFirstLevelAndStopsOnTheSkinItGrants) {
    ShopWorld w;
    SpinSkinGunPanel& spin = OpenSpin(w, w.gm().GetFirstLevelSpinSkinGun());
    EXPECT_EQ(spin.textInButtonSpin->text, "FREE");
    EXPECT_FALSE(ShopWorld::Shown(spin.iconAds));
    ASSERT_TRUE(spin.dataReward);
    const ReturnRandomIDSkinOfRandomGun prize = *spin.dataReward;
    ASSERT_FALSE(w.gm().CheckUnlockSkinGun(prize.idGun, prize.idSKin));
    engine::Transform* strip = spin.content->transform();
    const size_t n = strip->childCount();
    const SkinGunCard* marked = strip->GetChild(n - 2)->gameObject()->GetComponent<SkinGunCard>();
    EXPECT_EQ(marked->skin.idGun, prize.idGun);
    EXPECT_EQ(marked->skin.idSKin, prize.idSKin);
    EXPECT_FALSE(ShopWorld::Shown(spin.textPrize));
    EXPECT_EQ(spin.textExit->text, "NO, THANKS");

    spin.buttonSpin->Click();
    EXPECT_FALSE(ShopWorld::Shown(spin.buttonSpin));
    EXPECT_EQ(w.blocks, std::vector<float>{3.0f});
    // Granted as the spin starts, and on the disk before the next frame: a game killed
    // during the roll keeps the skin. The roll only reveals it.
    EXPECT_TRUE(w.gm().CheckUnlockSkinGun(prize.idGun, prize.idSKin));
    const std::string onDisk = engine::SettingsStore::Open(w.shell.engine.settings().file())->GetString(std::to_string(prize.idGun));
    EXPECT_NE(onDisk.find("," + std::to_string(prize.idSKin) + ","), std::string::npos) << onDisk;
    w.Seconds(2.5f);
    EXPECT_FALSE(ShopWorld::Shown(spin.textPrize)); // still rolling
    w.Seconds(0.6f);
    EXPECT_TRUE(w.gm().CheckUnlockSkinGun(prize.idGun, prize.idSKin));
    // The card that carries the prize sits where the first card started: under the marker.
    auto* card = strip->GetChild(n - 2)->gameObject()->GetComponent<engine::ui::RectTransform>();
    EXPECT_NEAR(spin.content->anchoredPosition.y + card->anchoredPosition.y, 0.0f, 0.5f);
    // The prize is revealed by name, and leaving is no longer a refusal.
    ASSERT_TRUE(ShopWorld::Shown(spin.textPrize));
    const std::string won = w.gm().GetDataCurrentGunById(prize.idGun).nameGun + " - Skin " + std::to_string(prize.idSKin);
    EXPECT_NE(spin.textPrize->text.find(won), std::string::npos) << spin.textPrize->text;
    EXPECT_EQ(spin.textExit->text, "CONTINUE");
    // The next showing starts as a fresh offer again.
    spin.gameObject()->SetActive(false);
    spin.gameObject()->SetActive(true);
    EXPECT_FALSE(ShopWorld::Shown(spin.textPrize));
    EXPECT_EQ(spin.textExit->text, "NO, THANKS");
}

// A skin won for the gun the player holds is put on at once, so the next level shows it; one
// won for another of his guns is only owned, and the gun in hand keeps its skin.
TEST(SkinSpin, ASkinWonForTheGunInHandIsPutOn) {
    for (const bool inHand : {true, false}) {
        SCOPED_TRACE(inHand ? "the gun in hand" : "another owned gun");
        ShopWorld w;
        const int held = w.gm().GetIDCurrentGun();
        int other = -1;
        for (const DataGuns& g : w.gm().dataGuns)
            if (g.idGun != held && g.numberSkin > 1 && !g.isPremium) other = g.idGun;
        ASSERT_GE(other, 0);
        w.gm().UnlockGun(other);  // owned, and selected...
        w.gm().SetIDCurrentGun(held); // ...so take the first gun back in hand
        SpinSkinGunPanel& spin = OpenSpin(w, w.gm().GetFirstLevelSpinSkinGun());
        const int gun = inHand ? held : other;
        spin.dataReward = ReturnRandomIDSkinOfRandomGun{gun, 2};
        ASSERT_FALSE(w.gm().CheckUnlockSkinGun(gun, 2));
        spin.buttonSpin->Click();
        w.Seconds(3.2f);
        EXPECT_TRUE(w.gm().CheckUnlockSkinGun(gun, 2));
        EXPECT_EQ(w.gm().GetIDCurrentGun(), held);
        EXPECT_EQ(w.gm().GetIDSkinCurrentGun(), inHand ? 2 : 1);
    }
}

TEST(SkinSpin, LaterLevelsSpinOnlyAfterAWatchedVideo) {
    {
        ShopWorld w({"--ads-latency=0", "--ads-fill=0", "--headless"});
        SpinSkinGunPanel& spin = OpenSpin(w, w.gm().listLevelActiveSpinSkinGun.at(1));
        EXPECT_EQ(spin.textInButtonSpin->text, "SPIN");
        EXPECT_TRUE(ShopWorld::Shown(spin.iconAds));
        const auto prize = *spin.dataReward;
        spin.buttonSpin->Click();
        w.Seconds(4.0f);
        EXPECT_FALSE(w.gm().CheckUnlockSkinGun(prize.idGun, prize.idSKin));
        EXPECT_FALSE(ShopWorld::Shown(spin.buttonSpin)); // one try per showing
    }
    {
        ShopWorld w;
        SpinSkinGunPanel& spin = OpenSpin(w, w.gm().listLevelActiveSpinSkinGun.at(1));
        const auto prize = *spin.dataReward;
        spin.buttonSpin->Click();
        w.Seconds(4.0f);
        EXPECT_TRUE(w.gm().CheckUnlockSkinGun(prize.idGun, prize.idSKin));
    }
}

TEST(SkinSpin, NoLockedSkinLeftOffersCoinsInstead) {
    ShopWorld w;
    w.SetCoins(0);
    for (const DataGuns& g : w.gm().dataGuns)
        if (w.gm().CheckUnlockGun(g.idGun))
            for (int s = 1; s <= g.numberSkin; ++s) w.gm().UnlockSkinGun(g.idGun, s);
    SpinSkinGunPanel& spin = OpenSpin(w, w.gm().GetFirstLevelSpinSkinGun());
    EXPECT_FALSE(spin.dataReward);
    EXPECT_TRUE(ShopWorld::Shown(spin.coinGift));
    EXPECT_FALSE(ShopWorld::Shown(spin.content));
    spin.buttonSpin->Click();
    EXPECT_EQ(w.gm().GetMoneyCurrent(), GameManager::MONEY_REPLACE_IF_FULL_GUNS_IN_SHOP_GUNS);
}

// The gun shop and the lucky draws hold their exit back for 2 s; the skin spin offers it at once.
TEST(OfferExit, ShowsAfterItsDelayAndEndsTheLevelOnce) {
    struct Case { const char* name; void (UIManager::*show)(bool); engine::Ref<engine::GameObject> UIManager::*panel; bool delayed; };
    const Case cases[] = {{"gun shop", &UIManager::SetActiveShopGunsPanel, &UIManager::shopGunsPanel, true},
                          {"lucky gun", &UIManager::SetActiveLuckyGunsPanel, &UIManager::luckyGunShop, true},
                          {"lucky outfit", &UIManager::SetActiveLuckyOutfitPanel, &UIManager::luckyOutfitShop, true},
                          {"skin spin", &UIManager::SetActiveSpinSkinPanel, &UIManager::spinSkinGunPanel, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopWorld w;
        const int coins = w.gm().GetMoneyCurrent();
        w.gm().SetMap(12);
        (w.ui().*c.show)(true);
        engine::GameObject* panel = (w.ui().*c.panel).Get();
        engine::Transform* exit = panel->transform()->Find("Board/Exit");
        ASSERT_NE(exit, nullptr);
        w.Frames(1);
        EXPECT_EQ(exit->gameObject()->activeInHierarchy(), !c.delayed);
        w.Seconds(1.9f);
        EXPECT_EQ(exit->gameObject()->activeInHierarchy(), !c.delayed);
        w.Seconds(0.2f);
        ASSERT_TRUE(exit->gameObject()->activeInHierarchy());
        w.shell.Tap(panel, "Board/Exit");
        EXPECT_FALSE(panel->activeSelf());
        w.Frames(10);
        EXPECT_EQ(w.gm().Map(), 13); // the level ended once: the counter moved on by one
        EXPECT_EQ(w.gm().GetMoneyCurrent(), coins); // leaving pays nothing
    }
}

} // namespace

namespace {

// The level's end opens the offer its level lists; leaving it ends the level once.
TEST(OfferExit, TheWinningLevelOpensItsOfferAndItsExitMovesOn) {
    struct Case { int level; engine::Ref<engine::GameObject> UIManager::*panel; };
    const Case cases[] = {{12, &UIManager::shopGunsPanel},
                          {7, &UIManager::luckyGunShop},
                          {10, &UIManager::luckyOutfitShop},
                          {14, &UIManager::spinSkinGunPanel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ShopWorld w;
        // As the game scene's manager connects itself to the panel manager at start.
        w.gm().SetMapPanels(w.ui().gameObject()->AddComponent<MapPanelsUI>());
        w.gm().SetMap(c.level);
        w.gm().PlayerWinningMap();
        w.Frames(1);
        engine::GameObject* panel = (w.ui().*c.panel).Get();
        ASSERT_TRUE(panel->activeSelf());
        EXPECT_EQ(w.gm().Map(), c.level); // waits for the player
        w.Seconds(2.2f);
        w.shell.Tap(panel, "Board/Exit");
        w.Frames(5);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(w.gm().Map(), c.level + 1);
    }
}

} // namespace
