// The guns and outfits browser: its pages and tiles, the stat board and the skin browser,
// equipping from it, the opening and tab-switch animations, and its pager.
#include "BrowserFixture.h"
#include "engine/anim/Skeleton.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/player/GunController.h"

using namespace slowshot;
using browsertest::BrowserWorld;

namespace {

TEST(Browser, TheMenuTileOpensItOnTheEquippedGunsPage) {
    BrowserWorld w;
    EXPECT_TRUE(UIManager::Has(w.ui().gunsAndOutfitsPanel));
    EXPECT_TRUE(w.menu().buttonGunsAndOutfits->interactable);
    w.Open();
    EXPECT_TRUE(w.ui().gunsAndOutfitsPanel->activeSelf());
    EXPECT_TRUE(w.panel().gunsTabShown());
    EXPECT_EQ(w.guns().currentTabGun, TypeOfGuns::Pistols); // gun 1, the starting pistol
    ButtonGunChild* equipped = w.GunTile(1);
    ASSERT_NE(equipped, nullptr);
    EXPECT_TRUE(equipped->equipped());
    EXPECT_EQ(w.guns().textNameGun->text, "Service Pistol");
    EXPECT_EQ(w.guns().textIDSkinCurrent->text, "Skin 1");
    EXPECT_FALSE(BrowserWorld::Shown(w.guns().imageLock));
    w.TapButton(w.panel().buttonX.Get());
    EXPECT_FALSE(w.ui().gunsAndOutfitsPanel->activeSelf());
}

// Every page by its arrows: its title, its dot, its tiles (a short page filled up to the
// page's count with empty tiles), the arrows it shows.
TEST(Browser, EachPageHasItsTitleDotAndTiles) {
    struct Page { const char* title; int dot; int guns; bool back, forward; };
    const Page gunPages[] = {{"Pistol", 0, 6, false, true},
                             {"Submachine", 1, 6, true, true},
                             {"Automatic", 2, 6, true, true},
                             {"Premium", 3, 5, true, false}};
    BrowserWorld w;
    w.Open();
    TabGuns& tab = w.guns();
    EXPECT_TRUE(BrowserWorld::Shown(tab.dot4));
    for (const Page& p : gunPages) {
        SCOPED_TRACE(p.title);
        EXPECT_EQ(tab.textTypeOfGuns->text, p.title);
        for (int d = 0; d < 4; ++d) EXPECT_EQ(tab.listDotOn[size_t(d)]->activeSelf(), d != p.dot) << d;
        ASSERT_EQ(tab.listButtonCurrent.size(), size_t(TabGuns::kTilesPerPage));
        int guns = 0;
        for (auto& t : tab.listButtonCurrent) guns += !t->empty();
        EXPECT_EQ(guns, p.guns);
        EXPECT_EQ(BrowserWorld::Shown(tab.mouseDrag->buttonLeft), p.back);
        EXPECT_EQ(BrowserWorld::Shown(tab.mouseDrag->buttonRight), p.forward);
        if (p.forward) w.TapButton(tab.mouseDrag->buttonRight.Get());
    }

    struct OutfitPage { const char* title; int dot; TypeOfOutfits kind; bool special; };
    const OutfitPage outfitPages[] = {{"Coin Skin", 0, TypeOfOutfits::CoinSkin, true},
                                      {"Base Skin", 1, TypeOfOutfits::BaseSkin, true},
                                      {"Premium Skin", 2, TypeOfOutfits::PremiumSkin, false}};
    w.OpenOutfits();
    TabOutfits& outfits = w.outfits();
    EXPECT_FALSE(BrowserWorld::Shown(tab.dot4)); // three pages here
    EXPECT_EQ(outfits.currentTabOutfit, TypeOfOutfits::BaseSkin); // outfit 0 is a base outfit
    w.TapButton(outfits.mouseDrag->buttonLeft.Get());
    for (const OutfitPage& p : outfitPages) {
        SCOPED_TRACE(p.title);
        EXPECT_EQ(outfits.textTypeOfOutfit->text, p.title);
        for (int d = 0; d < 3; ++d) {
            EXPECT_EQ(outfits.listDotOn[size_t(d)]->activeSelf(), d != p.dot) << d;
            EXPECT_EQ(outfits.listbgTabOutfit[size_t(d)]->activeSelf(), d == p.dot) << d;
            EXPECT_EQ(outfits.listBGtitle[size_t(d)]->activeSelf(), d == p.dot) << d;
        }
        int listed = 0;
        for (const DataOutfit& o : w.gm().dataOutfits) listed += TabOutfits::Lists(p.kind, o);
        int shown = 0;
        for (auto& t : outfits.listButtonCurrent) {
            shown += !t->empty();
            if (!t->empty()) EXPECT_EQ(t->dataThisOutfit.typeOfOutfits, p.kind);
        }
        EXPECT_EQ(shown, listed);
        EXPECT_EQ(outfits.listButtonCurrent.size(), size_t(std::max(listed, TabOutfits::kTilesPerPage)));
        const bool special = w.SpecialTile<ButtonRandomCoinOutfit>() || w.SpecialTile<ButtonAdsUnlockBaseOutfit>();
        EXPECT_EQ(special, p.special);
        if (outfits.mouseDrag->callBackRight) w.TapButton(outfits.mouseDrag->buttonRight.Get());
    }
}

// A page with more than its count shows every one of them, with no empty tile, and its grid
// scrolls to the last one: the coin page's twelve outfits after its random tile, and a
// pistol page grown to ten guns.
TEST(Browser, APageWithMoreThanItsTilesShowsThemAllAndScrollsToTheLast) {
    BrowserWorld w;
    for (int i = 0; i < 4; ++i) {
        DataGuns extra = w.gm().dataGuns[2];
        extra.idGun = int(w.gm().dataGuns.size());
        extra.isPremium = false;
        extra.nameGun = "Extra " + std::to_string(i);
        w.gm().dataGuns.push_back(extra);
    }
    w.Open();
    ASSERT_EQ(w.guns().listButtonCurrent.size(), 10u);
    for (auto& t : w.guns().listButtonCurrent) EXPECT_FALSE(t->empty());

    w.OpenOutfits();
    w.TapButton(w.outfits().mouseDrag->buttonLeft.Get()); // to the coin page
    ASSERT_EQ(w.outfits().currentTabOutfit, TypeOfOutfits::CoinSkin);
    const auto coin = browsertest::OutfitsOfKind(w.gm(), TypeOfOutfits::CoinSkin);
    ASSERT_GT(coin.size() + 1, 8u); // more than the seven outfits and the special tile
    ASSERT_EQ(w.outfits().listButtonCurrent.size(), coin.size());
    for (auto& t : w.outfits().listButtonCurrent) EXPECT_FALSE(t->empty());

    // The last tile lies below the viewport until the grid is dragged up.
    engine::ui::ScrollView& scroll = *w.outfits().scroll;
    auto* view = scroll.gameObject()->GetComponent<engine::ui::RectTransform>();
    auto* last = w.outfits().listButtonCurrent.back()->gameObject()->GetComponent<engine::ui::RectTransform>();
    EXPECT_GT(last->screenRect().max.y, view->screenRect().max.y);
    const glm::vec2 from = view->screenRect().center() + glm::vec2(0.0f, 0.4f * view->screenRect().size().y);
    const float up = 0.8f * view->screenRect().size().y;
    w.shell.input().Press(from);
    w.Frames(1);
    for (int i = 1; i <= 20; ++i) {
        w.shell.input().Move(from - glm::vec2(0.0f, up * float(i) / 20.0f));
        w.Frames(1);
    }
    w.shell.input().Release(from - glm::vec2(0.0f, up));
    w.Seconds(2.0f);
    EXPECT_LE(last->screenRect().max.y, view->screenRect().max.y + 1.0f);
    EXPECT_EQ(w.outfits().currentTabOutfit, TypeOfOutfits::CoinSkin); // a vertical drag never pages
}

TEST(Browser, APageOfAnotherCategoryThanTheEquippedGunsShowsNoEquipMark) {
    BrowserWorld w;
    w.Open();
    w.TapButton(w.guns().mouseDrag->buttonRight.Get());
    ASSERT_EQ(w.guns().currentTabGun, TypeOfGuns::SubmachineGuns);
    for (auto& t : w.guns().listButtonCurrent) {
        EXPECT_FALSE(t->equipped()) << t->dataThisGun.nameGun;
        EXPECT_FALSE(t->selected()) << t->dataThisGun.nameGun;
    }
    EXPECT_EQ(w.gm().GetIDCurrentGun(), 1);
}

TEST(Browser, ALockedGunShowsItsStatsItsFirstSkinLockedAndKeepsTheEquippedMark) {
    BrowserWorld w;
    w.Open();
    ASSERT_FALSE(w.gm().CheckUnlockGun(0));
    ButtonGunChild* locked = w.GunTile(0);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->locked());
    w.TapButton(locked->button.Get());
    TabGuns& tab = w.guns();
    EXPECT_EQ(tab.textNameGun->text, "Golden Eagle");
    EXPECT_EQ(tab.textStatDamage->text, "45");
    EXPECT_EQ(tab.textStatMagazine->text, "7");
    EXPECT_EQ(tab.textStatMode->text, "Single");
    EXPECT_EQ(tab.textNameGun->color(), tab.colorPremium); // the first gun of its category
    EXPECT_TRUE(BrowserWorld::Shown(tab.imageBorderPremium));
    EXPECT_EQ(tab.textIDSkinCurrent->text, "Skin 1");
    EXPECT_TRUE(BrowserWorld::Shown(tab.imageLock));
    EXPECT_TRUE(locked->selected());
    EXPECT_FALSE(locked->equipped());
    EXPECT_TRUE(w.GunTile(1)->equipped());
    EXPECT_FALSE(w.GunTile(1)->selected());
    EXPECT_EQ(w.gm().GetIDCurrentGun(), 1);
    // The preview holds the locked gun all the same.
    GunController* held = w.panel().playerUIGun->gunR()->GetComponent<GunController>();
    EXPECT_EQ(held->idGun, 0);

    // A plain gun in basic colour without the border; an owned premium gun unlocked on the board.
    w.TapButton(w.GunTile(2)->button.Get());
    EXPECT_EQ(tab.textNameGun->color(), tab.colorBasic);
    EXPECT_FALSE(BrowserWorld::Shown(tab.imageBorderPremium));
    w.TapButton(tab.mouseDrag->buttonRight.Get());
    w.TapButton(tab.mouseDrag->buttonRight.Get());
    w.TapButton(tab.mouseDrag->buttonRight.Get());
    ASSERT_EQ(tab.currentTabGun, TypeOfGuns::PremiumGuns);
    w.TapButton(w.GunTile(19)->button.Get()); // premium guns are owned from the start
    EXPECT_EQ(w.gm().GetIDCurrentGun(), 19);
    EXPECT_FALSE(BrowserWorld::Shown(tab.imageLock)) << "its first skin comes with it";
}

// Pressing an owned gun equips it: the menu's showcase holds it at once, and the skin browser
// wears the skins the player owns of it (the one the next level's gun shows), while a skin
// not won shows locked and leaves the worn one.
TEST(Browser, EquippingAGunAndAnOwnedSkinChangesWhatTheMenuAndTheNextLevelUse) {
    BrowserWorld w;
    w.gm().UnlockGun(5);
    w.gm().UnlockSkinGun(5, 3);
    w.gm().SetIDCurrentGun(1);
    w.Open();
    w.TapButton(w.GunTile(5)->button.Get());
    EXPECT_EQ(w.gm().GetIDCurrentGun(), 5);
    EXPECT_TRUE(w.GunTile(5)->equipped());
    EXPECT_FALSE(w.GunTile(1)->equipped());
    EXPECT_EQ(w.guns().textIDSkinCurrent->text, "Skin 1");

    TabGuns& tab = w.guns();
    w.TapButton(tab.buttonSelectSkinRight.Get()); // skin 2: not won
    EXPECT_EQ(tab.textIDSkinCurrent->text, "Skin 2");
    EXPECT_TRUE(BrowserWorld::Shown(tab.imageLock));
    EXPECT_EQ(w.gm().GetIDSkinCurrentGun(), 1);
    w.TapButton(tab.buttonSelectSkinRight.Get()); // skin 3: won, worn
    EXPECT_FALSE(BrowserWorld::Shown(tab.imageLock));
    EXPECT_EQ(w.gm().GetIDSkinCurrentGun(), 3);
    w.Frames(2);
    auto* sprite = w.panel().playerUIGun->gunR()->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->sprite, "5_3") << "the preview shows the skin on the board";
    for (int i = 0; i < 5; ++i) w.TapButton(tab.buttonSelectSkinRight.Get());
    EXPECT_EQ(tab.textIDSkinCurrent->text, "Skin 5"); // the last one
    EXPECT_FALSE(tab.buttonSelectSkinRight->interactable);
    EXPECT_EQ(w.gm().GetIDSkinCurrentGun(), 3);

    w.TapButton(w.panel().buttonX.Get());
    w.Frames(2);
    PlayerUI& showcase = *w.menu().playerUI;
    ASSERT_NE(showcase.gunR(), nullptr);
    EXPECT_EQ(showcase.gunR()->GetComponent<GunController>()->idGun, 5);
}

TEST(Browser, PressingAnOwnedOutfitWearsItEverywhere) {
    BrowserWorld w;
    const auto coin = browsertest::OutfitsOfKind(w.gm(), TypeOfOutfits::CoinSkin);
    const int id = coin.at(0);
    w.gm().UnlockOutfit(id);
    w.gm().SetIDCurrentOutfit(0);
    w.Open();
    w.OpenOutfits();
    w.TapButton(w.outfits().mouseDrag->buttonLeft.Get());
    ASSERT_EQ(w.outfits().currentTabOutfit, TypeOfOutfits::CoinSkin);
    ButtonOutfitChild* tile = w.OutfitTile(id);
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->locked());
    w.TapButton(tile->button.Get());
    EXPECT_EQ(w.gm().GetIDCurrentOutfit(), id);
    EXPECT_TRUE(tile->equipped());
    EXPECT_EQ(w.panel().playerUIOutfits->skeletonAnimation->skeleton()->skin()->name, "pk_" + std::to_string(id));
    // The menu under the browser follows at once.
    EXPECT_EQ(w.menu().idCurrentViewOutfit, id);

    // A locked outfit is selected, not worn.
    const int locked = coin.at(1);
    w.TapButton(w.OutfitTile(locked)->button.Get());
    EXPECT_EQ(w.gm().GetIDCurrentOutfit(), id);
    EXPECT_TRUE(w.OutfitTile(locked)->selected());
    EXPECT_TRUE(tile->equipped());
    EXPECT_NE(w.outfits().textStateOutfit->text.find("LOCKED"), std::string::npos);
    EXPECT_FALSE(BrowserWorld::Shown(w.outfits().buttonWatchAds)) << "a coin outfit is not had for a video";
}

TEST(Browser, OpeningRisesTheGridAndPopsTheBoardAndTabsSlideTheBoards) {
    BrowserWorld w;
    GunsAndOutfitsPanel& p = w.panel();
    w.ui().SetActiveGunsAndOutfitsPanel(true);
    w.Frames(1);
    EXPECT_LT(p.boardBot->anchoredPosition.y, p.rootBoardBot.y);
    EXPECT_LT(p.statAndPlayer->localScale.x, 0.5f);
    EXPECT_TRUE(p.Busy());
    w.Seconds(0.7f);
    EXPECT_FLOAT_EQ(p.boardBot->anchoredPosition.y, p.rootBoardBot.y);
    EXPECT_FLOAT_EQ(p.statAndPlayer->localScale.x, 1.0f);
    EXPECT_FALSE(p.Busy());
    EXPECT_EQ(p.barButtonSelectTab->localScale.x, -1.0f);

    w.TapButton(p.buttonTabOutfits.Get());
    EXPECT_EQ(p.barButtonSelectTab->localScale.x, 1.0f);
    EXPECT_EQ(p.textTabOutfit->color(), engine::Color::Hex(0xFFD23F));
    EXPECT_FLOAT_EQ(p.textTabGun->color().a, 0.8f);
    w.Seconds(0.25f);
    EXPECT_LT(p.statGuns->anchoredPosition.x, p.rootStatboth.x); // leaving to the left
    EXPECT_TRUE(p.gunsTabShown());
    w.TapButton(p.buttonTabOutfits.Get()); // a second tap while it slides changes nothing
    w.Seconds(0.35f);
    EXPECT_FALSE(p.gunsTabShown());
    EXPECT_FALSE(p.statGuns->gameObject()->activeSelf());
    EXPECT_GT(p.statOutfits->anchoredPosition.x, p.rootStatboth.x); // coming from the right
    w.Seconds(0.5f);
    EXPECT_FLOAT_EQ(p.statOutfits->anchoredPosition.x, p.rootStatboth.x);
    EXPECT_FALSE(p.Busy());

    // Closed on the outfits tab, it opens again on the guns tab.
    w.TapButton(p.buttonX.Get());
    w.Open();
    EXPECT_TRUE(p.gunsTabShown());
    EXPECT_TRUE(p.statGuns->gameObject()->activeSelf());
    EXPECT_FALSE(p.statOutfits->gameObject()->activeSelf());
    EXPECT_FALSE(w.outfits().enabled());
    EXPECT_TRUE(BrowserWorld::Shown(w.guns().page));
    EXPECT_FALSE(BrowserWorld::Shown(w.outfits().page));

    // Back and forth: the gun board comes back from the left with its preview holding its gun.
    w.OpenOutfits();
    w.TapButton(p.buttonTabGuns.Get());
    w.Seconds(0.55f);
    EXPECT_LT(p.statGuns->anchoredPosition.x, p.rootStatboth.x);
    w.Seconds(0.6f);
    EXPECT_TRUE(p.gunsTabShown());
    EXPECT_FALSE(p.statOutfits->gameObject()->activeSelf());
    ASSERT_NE(p.playerUIGun->gunR(), nullptr);
    EXPECT_EQ(p.playerUIGun->gunR()->GetComponent<GunController>()->idGun, 1);
    EXPECT_EQ(w.GunTile(1)->equipped(), true);
}

} // namespace
