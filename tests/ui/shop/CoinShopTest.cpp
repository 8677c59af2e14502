// The coin shop: entries pop in from scale 0 at every opening, the back button uncovers what
// was under it, and a video pack counts watched videos in the store and pays at its target.
#include "ShopFixture.h"
#include "engine/anim/Skeleton.h"
#include "engine/storage/SettingsStore.h"
#include "ui/panels/PlayerUI.h"
#include "ui/panels/PopupReward.h"
#include "ui/shop/ShopPanel.h"

using namespace slowshot;

using shoptest::ShopWorld;

namespace {

// Runs the coin shop in a ShopWorld that each test builds for itself. OpenShop activates the panel
// and runs a single frame, so the caller sees the entries at the start of their pop-in. The tests
// then click pack buttons and run a few frames after each click before reading the outcome. That
// outcome is read from the label, the counter, and the coins or outfit the game manager holds,
// which have to agree.
ShopPanel& OpenShop(ShopWorld& w) {
    w.ui().SetActiveShopPanel(true);
    w.Frames(1);
    return *w.ui().shopPanel->GetComponent<ShopPanel>();
}

TEST(CoinShop, EveryOpeningPopsTheEntriesInAgainInOrder) {
    ShopWorld w;
    ShopPanel& shop = OpenShop(w);
    ASSERT_EQ(shop.listTransformEnable.size(), 4u);
    // Only a size below full is required, so this holds whether the first entry is still at 0 or
    // already growing after one frame.
    EXPECT_LT(shop.listTransformEnable[0]->localScale.x, 1.0f);
    EXPECT_EQ(shop.listTransformEnable[3]->localScale.x, 0.0f); // waits for the ones before
    w.Seconds(1.0f);
    for (auto& t : shop.listTransformEnable) EXPECT_FLOAT_EQ(t->localScale.x, 1.0f);
    EXPECT_EQ(shop.textNumberPackCoin2->text, "+5000");
    w.ui().SetActiveShopPanel(false);
    // The reference from the first opening is read again after this one, so the panel has to be
    // hidden and shown, not rebuilt. Its last entry stood at 1 before closing, so finding 0 proves
    // a reset.
    OpenShop(w);
    EXPECT_EQ(shop.listTransformEnable[3]->localScale.x, 0.0f);
}

TEST(CoinShop, VideoPacksPayOnTheirLastVideoAndStartAgain) {
    struct Case { ShopPanel::Pack pack; int videos; int coins; const char* key; };
    const Case cases[] = {{ShopPanel::Pack::Coin1, 2, 1000, "adsPackCoin1"},
                          {ShopPanel::Pack::Coin2, 3, 5000, "adsPackCoin2"},
                          {ShopPanel::Pack::Coin3, 4, 16000, "adsPackCoin3"}};
    ShopWorld w;
    ShopPanel& shop = OpenShop(w);
    // The pack's enum value indexes this array, so the order here must follow Coin1, Coin2, Coin3
    // as 0, 1, 2.
    ButtonAds* buttons[] = {shop.buttonAdsPackCoin1.Get(), shop.buttonAdsPackCoin2.Get(), shop.buttonAdsPackCoin3.Get()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ButtonAds& b = *buttons[int(c.pack)];
        // One world serves all three packs, so the coins of the pack before are cleared to compare
        // each payout alone.
        w.SetCoins(0);
        EXPECT_EQ(b.textAds->text, "0/" + std::to_string(c.videos));
        // Covers the videos before the last one. For Coin2 with 3 videos, v is 1 then 2, the label
        // reads "1/3" then "2/3" and the coins stay 0; the click after the loop is the third and
        // pays 5000.
        for (int v = 1; v < c.videos; ++v) {
            b.button->Click();
            w.Frames(5);
            EXPECT_EQ(w.gm().GetMoneyCurrent(), 0);
            EXPECT_EQ(w.shell.engine.settings().GetInt(c.key), v);
            EXPECT_EQ(b.textAds->text, std::to_string(v) + "/" + std::to_string(c.videos));
        }
        b.button->Click();
        w.Frames(5);
        EXPECT_EQ(w.gm().GetMoneyCurrent(), c.coins);
        // The counter returns to 0 instead of resting at its target, which lets the same pack be
        // earned again.
        EXPECT_EQ(w.shell.engine.settings().GetInt(c.key), 0);
        EXPECT_EQ(b.textAds->text, "0/" + std::to_string(c.videos));
    }
}

TEST(CoinShop, AmazingPackPaysItsCoinsPutsOnOutfit6AndLeavesTheList) {
    ShopWorld w;
    w.SetCoins(0);
    ShopPanel& shop = OpenShop(w);
    for (int v = 0; v < 5; ++v) {
        // Checked before each click, so the entry has to survive the first four videos and may go
        // only with the fifth.
        EXPECT_TRUE(ShopWorld::Shown(shop.entryPackAmazing));
        shop.buttonAdsPackAmazing->button->Click();
        w.Frames(5);
    }
    EXPECT_EQ(w.gm().GetMoneyCurrent(), ShopPanel::COIN_PACK_AMAZING);
    EXPECT_EQ(w.gm().GetIDCurrentOutfit(), ShopPanel::ID_OUTFIT_PACK_AMAZING);
    EXPECT_FALSE(ShopWorld::Shown(shop.entryPackAmazing));
    EXPECT_EQ(shop.Counter(ShopPanel::Pack::Amazing), 0);
}

TEST(CoinShop, AmazingPackShowsOutfit6InTheRewardPopupOverTheShop) {
    ShopWorld w;
    ShopPanel& shop = OpenShop(w);
    w.Seconds(1.0f); // the entries have popped in
    PopupReward* popup = w.ui().GetPopupReward();
    ASSERT_NE(popup, nullptr);
    // An earlier caller's coin callbacks: the outfit popup must not pay them.
    int stale = 0;
    popup->noThankAction = [&] { ++stale; };
    popup->claimX2Action = [&] { ++stale; };
    for (int v = 0; v < 4; ++v) {
        shop.buttonAdsPackAmazing->button->Click();
        w.Frames(5);
        EXPECT_FALSE(ShopWorld::Shown(w.ui().popupReward)) << "after video " << v + 1;
    }
    shop.buttonAdsPackAmazing->button->Click();
    w.Frames(5);
    ASSERT_TRUE(ShopWorld::Shown(w.ui().popupReward));
    EXPECT_TRUE(ShopWorld::Shown(w.ui().shopPanel)) << "the popup opens over the shop, which stays";
    EXPECT_TRUE(ShopWorld::Shown(popup->buttonGet));
    EXPECT_TRUE(ShopWorld::Shown(popup->skeleton));
    for (const auto* hidden : {&popup->buttonX2Reward, &popup->buttonNoThanks})
        EXPECT_FALSE(ShopWorld::Shown(*hidden));
    EXPECT_FALSE(ShopWorld::Shown(popup->imageCoin));
    EXPECT_FALSE(ShopWorld::Shown(popup->gun));
    engine::SkeletonAnimation* figure = popup->skeleton->skeletonAnimation.Get();
    // The skin's name is read through this chain of pointers, so a missing link must end the test
    // here.
    ASSERT_TRUE(figure && figure->skeleton() && figure->skeleton()->skin());
    EXPECT_EQ(figure->skeleton()->skin()->name, "pk_6");
    // Empty callbacks show that opening the popup for an outfit drops them; stale, checked at the
    // end, also catches one that ran on the way.
    EXPECT_FALSE(popup->noThankAction);
    EXPECT_FALSE(popup->claimX2Action);
    w.Seconds(2.5f);
    EXPECT_FALSE(ShopWorld::Shown(popup->buttonNoThanks)) << "an outfit is taken with Get only";

    // The popup is drawn and pressed above the shop: a tap on Get reaches it, not the list.
    const int coins = w.gm().GetMoneyCurrent();
    w.shell.Tap(w.ui().popupReward.Get(), "Board/Get");
    w.Frames(2);
    EXPECT_FALSE(ShopWorld::Shown(w.ui().popupReward));
    EXPECT_TRUE(ShopWorld::Shown(w.ui().shopPanel));
    EXPECT_FALSE(ShopWorld::Shown(shop.entryPackAmazing));
    // The balance was taken after the fifth video had paid, so this measures the tap on Get alone.
    EXPECT_EQ(w.gm().GetMoneyCurrent(), coins) << "Get pays nothing more";
    EXPECT_EQ(w.gm().GetIDCurrentOutfit(), ShopPanel::ID_OUTFIT_PACK_AMAZING);
    EXPECT_EQ(stale, 0);
}

TEST(CoinShop, NoVideoCountsNothing) {
    ShopWorld w({"--ads-latency=0", "--ads-fill=0", "--headless"});
    ShopPanel& shop = OpenShop(w);
    shop.buttonAdsPackCoin1->button->Click();
    // Far more frames than the 5 that suffice for a watched video, so a late count would show up
    // too.
    w.Frames(60);
    EXPECT_EQ(shop.Counter(ShopPanel::Pack::Coin1), 0);
    EXPECT_EQ(shop.buttonAdsPackCoin1->textAds->text, "0/2");
}

} // namespace
