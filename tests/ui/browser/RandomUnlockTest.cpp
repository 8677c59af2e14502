// The random unlocks of the outfit pages and the video unlock of a selected base outfit: what
// makes their tiles pressable, that the choice is paid for and kept before the roulette
// shows it, and that they land on the outfit they chose whatever happened to the page.
#include "BrowserFixture.h"
#include "ui/panels/NewOutfitPanel.h"

using namespace slowshot;
using browsertest::BrowserWorld;
using browsertest::OutfitsOfKind;

namespace {

/// Opens the browser on the outfits tab at the page of `kind`.
void OpenOutfitPage(BrowserWorld& w, TypeOfOutfits kind) {
    w.Open();
    w.OpenOutfits();
    while (w.outfits().currentTabOutfit != kind) {
        MouseDrag& drag = *w.outfits().mouseDrag;
        w.TapButton(int(w.outfits().currentTabOutfit) < int(kind) ? drag.buttonRight.Get() : drag.buttonLeft.Get());
    }
}

/// Owns every coin outfit but those in `left`.
void OwnCoinOutfitsBut(BrowserWorld& w, std::initializer_list<int> left) {
    for (int id : OutfitsOfKind(w.gm(), TypeOfOutfits::CoinSkin))
        if (std::find(left.begin(), left.end(), id) == left.end()) w.gm().UnlockOutfit(id);
    w.gm().SetIDCurrentOutfit(0);
}

TEST(RandomCoinOutfit, PressableExactlyWhileACoinOutfitIsLocked) {
    BrowserWorld w;
    OpenOutfitPage(w, TypeOfOutfits::CoinSkin);
    auto* tile = w.SpecialTile<ButtonRandomCoinOutfit>();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(w.outfits().parrentListOutfits->GetChild(0)->gameObject(), tile->gameObject()) << "the page's first tile";
    EXPECT_EQ(tile->textNumberCoin->text, "2000");
    EXPECT_TRUE(tile->button->interactable);
    w.TapButton(w.panel().buttonX.Get());
    OwnCoinOutfitsBut(w, {});
    OpenOutfitPage(w, TypeOfOutfits::CoinSkin);
    tile = w.SpecialTile<ButtonRandomCoinOutfit>();
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->button->interactable);
    // Even pressed in code, with nothing to win nothing is taken.
    w.SetCoins(5000);
    tile->OnclickButton();
    w.Seconds(3.5f);
    EXPECT_EQ(w.gm().GetMoneyCurrent(), 5000);
    EXPECT_TRUE(w.blocks.empty());
}

// The last locked coin outfit: the price is taken and the outfit owned and worn at the press,
// before anything moves; the highlight still runs the whole 3 s through the grid and stops on
// it, with input blocked for 3.1 s; then the tile is worn and the random tile cannot be pressed.
TEST(RandomCoinOutfit, ASingleLockedOutfitIsPaidAndKeptAtOnceAndTheRouletteLandsOnIt) {
    BrowserWorld w;
    const int last = OutfitsOfKind(w.gm(), TypeOfOutfits::CoinSkin).back();
    OwnCoinOutfitsBut(w, {last});
    w.SetCoins(2500);
    OpenOutfitPage(w, TypeOfOutfits::CoinSkin);
    auto* tile = w.SpecialTile<ButtonRandomCoinOutfit>();
    ASSERT_TRUE(tile && tile->button->interactable);
    w.TapButton(tile->button.Get());
    EXPECT_EQ(w.gm().GetMoneyCurrent(), 500);
    EXPECT_TRUE(w.gm().CheckUnlockOutfit(last));
    EXPECT_EQ(w.gm().GetIDCurrentOutfit(), last);
    // What a quit now would leave: the profile on disk holds both.
    {
        auto disk = engine::SettingsStore::Open(w.dir.path() / "profile.db");
        EXPECT_EQ(disk->GetInt("MoneyInGame"), 500);
        EXPECT_NE(disk->GetString("KEY_LIST_ID_OUTFITS_UNLOCK").find("," + std::to_string(last) + ","), std::string::npos);
    }
    ASSERT_EQ(w.blocks.size(), 1u);
    EXPECT_FLOAT_EQ(w.blocks[0], 3.1f);
    EXPECT_TRUE(w.ui().invisiblePanel->activeSelf());
    EXPECT_EQ(w.outfits().rouletteOutfit(), last);
    std::vector<int> seen;
    for (int f = 0; f < 170; ++f) { // 2.8 s
        w.Frames(1);
        ASSERT_TRUE(w.outfits().Busy()) << "frame " << f;
        seen.push_back(w.outfits().rouletteTile());
    }
    const int lastTile = w.outfits().IndexOfOutfit(last);
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0), seen.end()) << "it ran through the grid";
    w.Seconds(0.3f);
    EXPECT_FALSE(w.outfits().Busy());
    ButtonOutfitChild* won = w.OutfitTile(last);
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(w.outfits().IndexOfOutfit(last), lastTile);
    EXPECT_TRUE(won->equipped());
    EXPECT_TRUE(won->selected());
    EXPECT_FALSE(won->locked());
    tile = w.SpecialTile<ButtonRandomCoinOutfit>();
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->button->interactable);
    w.Seconds(0.2f);
    EXPECT_FALSE(w.ui().invisiblePanel->activeSelf());
}

TEST(RandomCoinOutfit, TooFewCoinsOpenTheCoinShopAndTakeNothing) {
    BrowserWorld w;
    w.SetCoins(1999);
    OpenOutfitPage(w, TypeOfOutfits::CoinSkin);
    w.TapButton(w.SpecialTile<ButtonRandomCoinOutfit>()->button.Get());
    EXPECT_TRUE(w.ui().shopPanel->activeSelf());
    EXPECT_EQ(w.gm().GetMoneyCurrent(), 1999);
    EXPECT_FALSE(w.outfits().Busy());
    EXPECT_TRUE(w.blocks.empty());
    for (int id : OutfitsOfKind(w.gm(), TypeOfOutfits::CoinSkin)) EXPECT_FALSE(w.gm().CheckUnlockOutfit(id));
}

// The roulette names its outfit by id: a page rebuilt or turned under it (here the premium
// page opened half-way) still ends on the coin page with the chosen outfit's tile worn.
TEST(RandomCoinOutfit, APageChangedDuringTheRouletteStillLandsOnTheChosenOutfit) {
    BrowserWorld w;
    const auto coin = OutfitsOfKind(w.gm(), TypeOfOutfits::CoinSkin);
    OwnCoinOutfitsBut(w, {coin[2], coin[7]});
    w.SetCoins(2000);
    OpenOutfitPage(w, TypeOfOutfits::CoinSkin);
    w.SpecialTile<ButtonRandomCoinOutfit>()->OnclickButton();
    const int chosen = w.outfits().rouletteOutfit();
    ASSERT_TRUE(chosen == coin[2] || chosen == coin[7]);
    w.Seconds(1.5f);
    w.outfits().ViewOtherTab(TypeOfOutfits::PremiumSkin);
    w.Seconds(2.0f);
    EXPECT_EQ(w.outfits().currentTabOutfit, TypeOfOutfits::CoinSkin);
    ButtonOutfitChild* won = w.OutfitTile(chosen);
    ASSERT_NE(won, nullptr);
    EXPECT_TRUE(won->equipped());
    EXPECT_EQ(w.gm().GetIDCurrentOutfit(), chosen);
    const int other = chosen == coin[2] ? coin[7] : coin[2];
    EXPECT_FALSE(w.gm().CheckUnlockOutfit(other));
    EXPECT_TRUE(w.OutfitTile(other)->locked());
}

// Declining a base outfit on the new-outfit panel makes it one the base page's random tile
// can hand out, for nothing; the fresh profile has none.
TEST(RandomBaseOutfit, ADeclinedBaseOutfitMakesItPressableAndItHandsThatOneOutForFree) {
    BrowserWorld w;
    OpenOutfitPage(w, TypeOfOutfits::BaseSkin);
    auto* tile = w.SpecialTile<ButtonAdsUnlockBaseOutfit>();
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->button->interactable);
    w.TapButton(w.panel().buttonX.Get());

    const auto base = OutfitsOfKind(w.gm(), TypeOfOutfits::BaseSkin);
    const int declined = base.at(2);
    w.ui().SetActiveNewOutfitPanel(false, declined);
    w.Seconds(3.2f);
    NewOutfitPanel& offer = *w.ui().GetNewOutfit();
    w.TapButton(offer.buttonNoThanks.Get());
    ASSERT_FALSE(w.ui().newOutfitPanel->activeSelf());
    EXPECT_FALSE(w.gm().CheckUnlockOutfit(declined));

    w.SetCoins(300);
    OpenOutfitPage(w, TypeOfOutfits::BaseSkin);
    ASSERT_NE(w.OutfitTile(declined), nullptr) << "the base page lists the outfits offered";
    tile = w.SpecialTile<ButtonAdsUnlockBaseOutfit>();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->button->interactable);
    w.TapButton(tile->button.Get());
    EXPECT_TRUE(w.gm().CheckUnlockOutfit(declined));
    w.Seconds(3.2f);
    EXPECT_EQ(w.gm().GetMoneyCurrent(), 300);
    EXPECT_EQ(w.gm().GetIDCurrentOutfit(), declined);
    EXPECT_TRUE(w.OutfitTile(declined)->equipped());
    EXPECT_FALSE(w.SpecialTile<ButtonAdsUnlockBaseOutfit>()->button->interactable);
}

TEST(BaseOutfitVideo, ASelectedLockedBaseOutfitIsUnlockedAndWornForAVideo) {
    BrowserWorld w;
    const int offered = OutfitsOfKind(w.gm(), TypeOfOutfits::BaseSkin).at(3);
    w.gm().SetViewOutfit(offered);
    OpenOutfitPage(w, TypeOfOutfits::BaseSkin);
    EXPECT_FALSE(BrowserWorld::Shown(w.outfits().buttonWatchAds)); // the worn outfit is selected
    w.TapButton(w.OutfitTile(offered)->button.Get());
    ASSERT_TRUE(BrowserWorld::Shown(w.outfits().buttonWatchAds));
    w.TapButton(w.outfits().buttonWatchAds.Get());
    w.Seconds(0.5f);
    EXPECT_TRUE(w.gm().CheckUnlockOutfit(offered));
    EXPECT_EQ(w.gm().GetIDCurrentOutfit(), offered);
    ASSERT_NE(w.OutfitTile(offered), nullptr);
    EXPECT_TRUE(w.OutfitTile(offered)->equipped());
    EXPECT_FALSE(BrowserWorld::Shown(w.outfits().buttonWatchAds));
}

TEST(BaseOutfitVideo, WithoutAVideoNothingIsUnlocked) {
    BrowserWorld w({540, 960}, "--ads-fill=0");
    const int offered = OutfitsOfKind(w.gm(), TypeOfOutfits::BaseSkin).at(3);
    w.gm().SetViewOutfit(offered);
    OpenOutfitPage(w, TypeOfOutfits::BaseSkin);
    w.TapButton(w.OutfitTile(offered)->button.Get());
    w.TapButton(w.outfits().buttonWatchAds.Get());
    w.Seconds(0.5f);
    EXPECT_FALSE(w.gm().CheckUnlockOutfit(offered));
    EXPECT_EQ(w.gm().GetIDCurrentOutfit(), 0);
}

} // namespace
