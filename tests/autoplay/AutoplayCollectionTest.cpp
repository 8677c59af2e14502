// The bot's visit to its collection on the real shell: what it equips and wears, by taps and
// drags on the browser, and that the menu's Play waits for it.
#include <gtest/gtest.h>

#include "autoplay/AutoplayCollection.h"
#include "ui/ShellFixture.h"
#include "ui/browser/GunsAndOutfitsPanel.h"
#include "ui/panels/ButtonFreeCoin.h"
#include "ui/panels/MainMenuPanel.h"

using namespace slowshot;

namespace {

struct Visit {
    TempDirectory dir;
    shelltest::Shell shell{dir.path()};
    AutoplayCollection* visit = nullptr;
    Visit() {
        shell.manager->SetActiveMainMenuPanel(true);
        shell.Frame(2);
    }
    GameManager& gm() { return *GameManager::Instance(); }
    /// Starts the visit and plays frames until it is over (or a minute has gone).
    void Run() {
        visit = shell.engine.scene().CreateObject("Bot")->AddComponent<AutoplayCollection>();
        visit->answerDelay = 0.25f;
        for (int f = 0; f < 3600 && (f < 2 || visit->Busy()); ++f) shell.Frame();
        shell.Frame(2); // its last tap lands
    }
};

// A coin outfit in the grid's fourth row, out of view: the bot drags the grid up to it; the
// gun with a won skin: the bot presses the gun and steps its skin arrows to that skin.
TEST(AutoplayCollectionVisit, EquipsTheNextGunInItsLastSkinAndWearsTheNextOutfitBeyondTheFold) {
    Visit v;
    v.gm().UnlockGun(5);
    v.gm().UnlockSkinGun(5, 3);
    v.gm().SetIDCurrentGun(1);
    std::vector<int> coin;
    for (const DataOutfit& o : v.gm().dataOutfits)
        if (o.typeOfOutfits == TypeOfOutfits::CoinSkin) coin.push_back(o.idOutfit);
    const int worn = coin[coin.size() - 2], next = coin.back();
    v.gm().UnlockOutfit(next);
    v.gm().UnlockOutfit(worn); // worn now
    ASSERT_EQ(v.gm().GetIDCurrentOutfit(), worn);
    v.Run();
    ASSERT_FALSE(v.visit->Busy()) << "the visit never ended";
    EXPECT_EQ(v.visit->freeCoinTaps, 1) << "a fresh profile's free coins come first";
    EXPECT_EQ(v.visit->browserVisits, 1);
    EXPECT_EQ(v.gm().GetIDCurrentGun(), 5);
    EXPECT_EQ(v.gm().GetIDSkinCurrentGun(), 3);
    EXPECT_EQ(v.visit->gunTaps, 1);
    EXPECT_EQ(v.visit->skinSteps, 2);
    EXPECT_EQ(v.gm().GetIDCurrentOutfit(), next);
    EXPECT_EQ(v.visit->outfitTaps, 1);
    EXPECT_GE(v.visit->drags, 1);
    EXPECT_FALSE(v.shell.manager->gunsAndOutfitsPanel->activeSelf()) << "closed at the end";
    EXPECT_FALSE(v.shell.manager->GetMainMenu()->buttonFreeCoin->freeDaily);
}

// With only the starting pistol and its free coins taken there is still an outfit to put on
// (the premium ones are everyone's); a second showing of the menu is a visit of its own.
TEST(AutoplayCollectionVisit, EachShowingOfTheMenuIsOneVisit) {
    Visit v;
    v.Run();
    const int first = v.gm().GetIDCurrentOutfit();
    EXPECT_NE(first, 0);
    EXPECT_EQ(v.gm().GetIDCurrentGun(), 1) << "no other gun won";
    for (int f = 0; f < 120; ++f) v.shell.Frame();
    EXPECT_EQ(v.gm().GetIDCurrentOutfit(), first) << "one visit per showing";
    v.shell.manager->SetActiveGamePlayPanel(true);
    v.shell.manager->SetActiveMainMenuPanel(false);
    v.shell.Frame(2);
    v.shell.manager->SetActiveMainMenuPanel(true);
    for (int f = 0; f < 3600 && (f < 2 || v.visit->Busy()); ++f) v.shell.Frame();
    EXPECT_NE(v.gm().GetIDCurrentOutfit(), first);
    EXPECT_EQ(v.visit->browserVisits, 2);
    EXPECT_EQ(v.visit->freeCoinTaps, 1);
}

} // namespace
