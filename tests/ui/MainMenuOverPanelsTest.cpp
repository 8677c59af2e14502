// What showing the main menu hides: the eleven main panels a level or a dialog leaves open.
// The end-of-level offers, the input blocker and the reward popup are left as they are: an
// open popup still holds a reward the player has not taken.
#include "EndPanelsFixture.h"
#include "ui/panels/PopupReward.h"

using namespace slowshot;

using endpanels::EndPanels;

namespace {

using Slot = engine::Ref<engine::GameObject> UIManager::*;

TEST(MainMenuOverPanels, ShowingTheMenuHidesTheElevenMainPanelsOnly) {
    EndPanels t;
    // A row pairs a panel's member pointer with the state expected once the menu shows, so one
    // loop can open and check every panel through the same manager.
    struct Case { const char* name; Slot slot; bool hidden; };
    const Case cases[] = {
        {"coin shop", &UIManager::shopPanel, true},
        {"settings", &UIManager::settingPanel, true},
        {"daily missions", &UIManager::dailyMissionsPanel, true},
        {"pause", &UIManager::pausePanel, true},
        {"revive", &UIManager::revivePanel, true},
        {"win", &UIManager::winPanel, true},
        {"gameplay", &UIManager::gamePlayPanel, true},
        {"new outfit", &UIManager::newOutfitPanel, true},
        {"gun shop", &UIManager::shopGunsPanel, false},
        {"lucky gun", &UIManager::luckyGunShop, false},
        {"lucky outfit", &UIManager::luckyOutfitShop, false},
        {"gun skin spin", &UIManager::spinSkinGunPanel, false},
        {"input blocker", &UIManager::invisiblePanel, false},
        {"reward popup", &UIManager::popupReward, false},
    };
    t.gm->SetMap(2);
    // Every panel is opened first; otherwise a row expecting true could fail, and one expecting
    // hidden could pass, merely because the panel was never open. The assertion stops the test
    // before an empty slot is dereferenced.
    for (const Case& c : cases) {
        ASSERT_TRUE(UIManager::Has(t.ui->*c.slot)) << c.name;
        (t.ui->*c.slot)->SetActive(true);
    }
    t.Frames(1);
    t.ui->SetActiveMainMenuPanel(true);
    EXPECT_TRUE(t.Shown(t.ui->mainMenuPanel.Get()));
    // activeSelf reads the panel's own flag: settings must now read false, the gun shop still
    // true.
    for (const Case& c : cases) EXPECT_EQ((t.ui->*c.slot)->activeSelf(), !c.hidden) << c.name;
    // Hiding the menu touches nothing else.
    t.ui->SetActiveMainMenuPanel(false);
    EXPECT_FALSE(t.Shown(t.ui->mainMenuPanel.Get()));
    // The same table must hold again: hiding the menu neither reopens the panels it closed nor
    // closes those it left open.
    for (const Case& c : cases) EXPECT_EQ((t.ui->*c.slot)->activeSelf(), !c.hidden) << c.name;
}

TEST(MainMenuOverPanels, ACoinPopupOpenWhenTheMenuOpensStaysOnTopAndStillPays) {
    EndPanels t;
    const int before = t.Coins();
    const RewardData coins{RewardType::Coin, 50, 1.0f, SizeOfIcon::Small};
    PopupReward* popup = t.ui->GetPopupReward();
    ASSERT_NE(popup, nullptr);
    // The payout lives in these callbacks, each holding its own copy of the reward, so opening the
    // menu must leave them in place.
    popup->noThankAction = [coins] { coins.Claim(); };
    popup->claimX2Action = [coins] { coins.Claimx2(); };
    t.ui->SetActivePopupReward(coins);
    t.Frames(1);
    t.ui->SetActiveMainMenuPanel(true);
    t.Frames(1);
    ASSERT_TRUE(t.Shown(t.ui->popupReward.Get()));
    // Among siblings the higher index draws later, hence on top.
    EXPECT_GT(t.ui->popupReward->transform()->GetSiblingIndex(), t.ui->mainMenuPanel->transform()->GetSiblingIndex())
        << "the popup draws over the menu";
    t.Seconds(2.1f);
    t.Press(t.ui->popupReward.Get(), "Board/NoThanks");
    t.Seconds(1.2f);
    // Exactly one payout: a lost callback would leave the balance at before, a repeated one would
    // give before + 100.
    EXPECT_EQ(t.Coins(), before + 50);
    EXPECT_FALSE(t.Shown(t.ui->popupReward.Get()));
    EXPECT_TRUE(t.Shown(t.ui->mainMenuPanel.Get()));
}

} // namespace
