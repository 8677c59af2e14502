// The panels that close a level: the win panel's pay-out and outfit bar, the revive panel's
// three ways on, the reward popup for each kind of reward, and the new-outfit panel.
#include <cmath>

#include "EndPanelsFixture.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ProfileKeys.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/RewardedVideoOverlay.h"
#include "ui/panels/NewOutfitPanel.h"
#include "ui/panels/PopupReward.h"
#include "ui/panels/WinPanel.h"

using namespace slowshot;

using endpanels::EndPanels;

namespace {

/// Opens the win panel after level `level` with `coins` banked and progress `progress` stored.
void OpenWin(EndPanels& t, int level, int coins, float progress) {
    // Everything the panel reads on opening is set before it is activated. Opening also adds this
    // win's step to the stored progress, so `progress` is the value before the win: 0.4 is stored
    // as 0.6 one frame later at the default of 5 wins.
    t.gm->SetMap(level);
    t.gm->moneyCacheInMap = coins;
    t.store().SetFloat(WinPanel::KEY_PROCESS_WINNING_MAP, progress);
    t.ui->SetActiveWinPanel(true);
    t.Frames(1);
}

// The reference points into the panel's own component, so it must not outlive `t`; a test that
// needs a fixed list takes a copy.
const std::vector<int>& OutfitList(EndPanels& t) { return t.ui->winPanel->GetComponent<WinPanel>()->listIDRewardOutfit; }
// at() throws on an empty list, so the test fails there instead of reading past the end.
int FirstListedOutfit(EndPanels& t) { return OutfitList(t).at(0); }

TEST(WinPanel, ReadsTheOutfitListOnceWithItsHeaderSkipped) {
    // The first line is dropped as the header, "7,x" keeps the number before the comma, a line
    // without a number becomes 0, and the last line break adds no entry.
    EXPECT_EQ(WinPanel::ParseOutfitList("ID\n3\n7,x\nfoo\r\n12\n"), (std::vector<int>{3, 7, 0, 12}));
    EXPECT_EQ(WinPanel::ParseOutfitList("ID"), std::vector<int>{});
    EndPanels t;
    // The expected list is parsed from the shipped resource, so editing that file does not break
    // the test as long as it lists at least one outfit.
    const auto shipped = t.w.e().resources().LoadText(WinPanel::kOutfitListPath);
    ASSERT_TRUE(shipped.has_value());
    const std::vector<int> expected = WinPanel::ParseOutfitList(*shipped);
    ASSERT_FALSE(expected.empty());
    OpenWin(t, 2, 0, 0.0f);
    t.Seconds(1.0f);
    EXPECT_EQ(OutfitList(t), expected);
    OpenWin(t, 2, 0, 0.0f); // kept, not appended to again
    EXPECT_EQ(OutfitList(t), expected);
}

// Two balances are followed: the stored one, which has all 120 coins as soon as Next is pressed,
// and the shown one, which climbs to it within 1.2 seconds. One win at the default of 5 moves the
// bar by 0.2.
TEST(WinPanel, PaysTheLevelsCoinsOnceThroughTheCountUp) {
    EndPanels t;
    const int before = t.Coins();
    OpenWin(t, 2, 120, 0.0f);
    engine::GameObject* win = t.ui->winPanel.Get();
    // The label still has the progress from before this win, although the stored value has already
    // moved on.
    EXPECT_EQ(t.Text(win, "Board/BarBack/Percent"), "0%");
    t.Press(win, "Board/Next");
    EXPECT_EQ(t.Coins(), before + 120);
    EXPECT_LT(t.gm->GetMoneyShown(), before + 120); // counting up, not jumping
    t.Seconds(1.2f);
    EXPECT_EQ(t.gm->GetMoneyShown(), before + 120);
    EXPECT_FALSE(t.Shown(win));
    EXPECT_TRUE(t.Shown(t.ui->mainMenuPanel.Get()));
    EXPECT_EQ(t.calls, std::vector<std::string>{"DestroyMapCurrent"});
    EXPECT_FLOAT_EQ(WinPanel::StoredProgress(), 0.2f);
}

// A stored 0.8 plus 0.2 fills the bar, and the panel then leaves by itself without a button. It is
// still open 43 frames after activation and gone by frame 52, so a change to the fill time has to
// stay within that window.
TEST(WinPanel, FullBarPaysOpensTheMenuAndHandsOutTheFirstUnviewedOutfit) {
    EndPanels t;
    const int before = t.Coins();
    OpenWin(t, 3, 90, 0.8f);
    engine::GameObject* win = t.ui->winPanel.Get();
    EXPECT_EQ(t.Text(win, "Board/BarBack/Percent"), "80%");
    t.Seconds(0.7f);
    EXPECT_TRUE(t.Shown(win)); // still filling
    EXPECT_EQ(t.Coins(), before);
    t.Seconds(0.15f);
    EXPECT_FALSE(t.Shown(win));
    EXPECT_EQ(t.Coins(), before + 90);
    EXPECT_TRUE(t.Shown(t.ui->mainMenuPanel.Get()));
    ASSERT_TRUE(t.Shown(t.ui->newOutfitPanel.Get()));
    NewOutfitPanel* offer = t.ui->GetNewOutfit();
    EXPECT_EQ(offer->idOutfit, FirstListedOutfit(t));
    EXPECT_TRUE(t.Shown(t.ui->newOutfitPanel.Get(), "Board/Get"));
    // An outfit from the list is offered for good, with Get; Try belongs to the random offer made
    // once the list is used up.
    EXPECT_FALSE(t.Shown(t.ui->newOutfitPanel.Get(), "Board/Try"));
    EXPECT_TRUE(t.gm->CheckViewOutfit(offer->idOutfit));
    // A full bar starts over at 0 once its outfit has been handed out.
    EXPECT_FLOAT_EQ(WinPanel::StoredProgress(), 0.0f);
    // Two more seconds would show a second payment from an animation that is still running.
    t.Seconds(2.0f);
    EXPECT_EQ(t.Coins(), before + 90);
}

// Both the button and the end of the bar's animation lead to the pay-out. Pressing Next halfway
// must leave one payment and one DestroyMapCurrent, and the outfit earned by the full bar must not
// be lost.
TEST(WinPanel, LeavingDuringTheBarAnimationPaysOnceAndStillHandsOutTheOutfit) {
    EndPanels t;
    const int before = t.Coins();
    OpenWin(t, 3, 70, 0.8f);
    t.Seconds(0.5f); // the bar is filling
    t.Press(t.ui->winPanel.Get(), "Board/Next");
    t.Seconds(2.0f);
    EXPECT_EQ(t.Coins(), before + 70);
    EXPECT_EQ(t.calls, std::vector<std::string>{"DestroyMapCurrent"});
    EXPECT_TRUE(t.Shown(t.ui->newOutfitPanel.Get()));
    EXPECT_EQ(t.ui->GetNewOutfit()->idOutfit, FirstListedOutfit(t));
    EXPECT_FLOAT_EQ(WinPanel::StoredProgress(), 0.0f);
}

TEST(WinPanel, EachFullBarOffersTheNextOutfitThenARandomOneToTry) {
    EndPanels t;
    OpenWin(t, 2, 0, 0.0f);
    // The first win only loads the outfit list; leaving at once keeps its bar from offering
    // anything.
    t.Press(t.ui->winPanel.Get(), "Board/Next");
    // A copy, so that the loop and the final count do not depend on what later openings do to the
    // panel's list.
    const std::vector<int> list = OutfitList(t);
    ASSERT_FALSE(list.empty());
    // Showing an outfit marks it as viewed, so every further full bar moves on to the next entry
    // in list order.
    for (int id : list) {
        OpenWin(t, 2, 0, 1.0f);
        t.Seconds(1.0f);
        ASSERT_TRUE(t.Shown(t.ui->newOutfitPanel.Get()));
        EXPECT_EQ(t.ui->GetNewOutfit()->idOutfit, id);
        // The offer is hidden before the next win; left open, it would satisfy the next Shown
        // check without a new offer.
        t.ui->HideNewOutfitPanel();
    }
    // With the whole list viewed, the offer is a random outfit from outside the list, and only to
    // try.
    OpenWin(t, 2, 0, 1.0f);
    t.Seconds(1.0f);
    ASSERT_TRUE(t.Shown(t.ui->newOutfitPanel.Get()));
    EXPECT_TRUE(t.Shown(t.ui->newOutfitPanel.Get(), "Board/Try"));
    EXPECT_FALSE(t.Shown(t.ui->newOutfitPanel.Get(), "Board/Get"));
    EXPECT_EQ(std::count(list.begin(), list.end(), t.ui->GetNewOutfit()->idOutfit), 0);
}

TEST(WinPanel, ProgressStaysWithinOne) {
    // One win adds 1 / setting. 0.8 with a setting of 1 would be 1.8 and stops at 1. A stored
    // value out of range is brought into 0 to 1 before the step: 3.0 ends at 1, and -2.0 counts as
    // 0 and ends at 0.2.
    struct Case { float stored; int setting; float after; };
    // A setting of 0 is outside its range (1 to 100): the default, 5 wins, applies.
    for (const Case c : {Case{0.8f, 1, 1.0f}, Case{0.5f, 0, 0.7f}, Case{0.4f, 5, 0.6f}, Case{3.0f, 5, 1.0f}, Case{-2.0f, 5, 0.2f}}) {
        EndPanels t;
        t.store().SetInt(ProfileKeys::PROCESS_IF_WIN_MAP, c.setting);
        OpenWin(t, 2, 0, c.stored);
        // The default of -1 lies outside the valid range, so a missing entry cannot pass for a
        // result. The read comes one frame after opening, which also shows that progress is stored
        // then and not when the bar stops.
        const float stored = t.store().GetFloat(WinPanel::KEY_PROCESS_WINNING_MAP, -1.0f);
        EXPECT_NEAR(stored, c.after, 1e-5f) << c.stored << " with " << c.setting;
        EXPECT_LE(stored, 1.0f);
    }
}

// Levels 4 and 5 lie on either side of the threshold. Below it there is no double offer, and so no
// No thanks either, however long the panel stays open; Next is there in both cases.
TEST(WinPanel, X2AndNoThanksFromLevelX2Coin) {
    struct Case { int level; bool x2; };
    for (const Case c : {Case{3, false}, Case{4, false}, Case{5, true}, Case{9, true}}) {
        EndPanels t;
        OpenWin(t, c.level, 40, 0.0f);
        engine::GameObject* win = t.ui->winPanel.Get();
        EXPECT_EQ(t.Shown(win, "Board/AdsX2"), c.x2) << c.level;
        EXPECT_FALSE(t.Shown(win, "Board/NoThanks")) << c.level;
        if (c.x2) {
            EXPECT_EQ(t.Text(win, "Board/AdsX2/Amount"), "80");
        }
        // No thanks is due after two seconds, 120 frames. The checks fall on frames 115 and 127
        // after opening, one on each side.
        t.Seconds(1.9f);
        EXPECT_FALSE(t.Shown(win, "Board/NoThanks")) << c.level;
        t.Seconds(0.2f);
        EXPECT_EQ(t.Shown(win, "Board/NoThanks"), c.x2) << c.level;
        EXPECT_TRUE(t.Shown(win, "Board/Next"));
    }
}

TEST(WinPanel, NoThanksDelayStartsAgainAtEveryOpening) {
    EndPanels t;
    OpenWin(t, 6, 10, 0.0f);
    t.Seconds(2.5f);
    t.Press(t.ui->winPanel.Get(), "Board/NoThanks");
    OpenWin(t, 6, 10, 0.0f);
    // One frame after the second opening the button has to be hidden again; a timer or a visible
    // state kept from the first opening would show it.
    EXPECT_FALSE(t.Shown(t.ui->winPanel.Get(), "Board/NoThanks"));
}

// The blocks give each ad setup a world of its own, and the first is destroyed before the second
// is built. A watched video turns 60 into 120; with no ad to fill the request the panel stays
// open, unpaid, and 60 can still be taken.
TEST(WinPanel, X2PaysDoubleOnlyAfterAWatchedVideo) {
    {
        EndPanels t;
        const int before = t.Coins();
        OpenWin(t, 6, 60, 0.0f);
        t.Press(t.ui->winPanel.Get(), "Board/AdsX2");
        t.Seconds(1.5f);
        EXPECT_EQ(t.Coins(), before + 120);
        EXPECT_FALSE(t.Shown(t.ui->winPanel.Get()));
        EXPECT_TRUE(t.Shown(t.ui->mainMenuPanel.Get()));
        EXPECT_EQ(t.w.Events("Ads_Reward_Earn").size(), 1u);
    }
    {
        EndPanels t({"--ads-latency=0", "--ads-fill=0", "--headless"});
        const int before = t.Coins();
        OpenWin(t, 6, 60, 0.0f);
        t.Press(t.ui->winPanel.Get(), "Board/AdsX2");
        t.Seconds(1.0f);
        EXPECT_EQ(t.Coins(), before);
        EXPECT_TRUE(t.Shown(t.ui->winPanel.Get()));
        EXPECT_EQ(t.notices, std::vector<std::string>{GameManager::kVideoUnavailableNotice});
        // Together with the second above, this passes the delay after which No thanks can be
        // pressed.
        t.Seconds(1.5f);
        t.Press(t.ui->winPanel.Get(), "Board/NoThanks");
        EXPECT_EQ(t.Coins(), before + 60);
    }
}

// The reward of the video arrives after the panel has already paid through No thanks. The level
// must pay 60, not 120 from the late reward nor 180 from both.
TEST(WinPanel, LeavingWhileTheX2VideoPlaysPaysOnce) {
    EndPanels t({"--ads-latency=0", "--ads-video-seconds=2", "--headless"});
    const int before = t.Coins();
    OpenWin(t, 6, 60, 0.0f);
    t.Seconds(2.5f);
    t.Press(t.ui->winPanel.Get(), "Board/AdsX2");
    t.Seconds(0.5f);
    // Press calls the button's Click directly, so it reaches the panel even though the video lies
    // over it. The next test sends real taps instead.
    t.Press(t.ui->winPanel.Get(), "Board/NoThanks");
    t.Seconds(4.0f); // the video ends and is rewarded
    ASSERT_EQ(t.w.Events("Ads_Reward_Earn").size(), 1u);
    EXPECT_EQ(t.Coins(), before + 60);
    EXPECT_EQ(t.calls, std::vector<std::string>{"DestroyMapCurrent"});
}

// Taps go through the platform's input here, so they land on whatever is on top. While the video
// plays it has to keep them from the panel beneath, or Next and No thanks would pay before the
// reward.
TEST(WinPanel, TapsAllOverTheX2VideoPayDoubleOnce) {
    EndPanels t({"--ads-latency=0", "--ads-video-seconds=2", "--headless"});
    const int before = t.Coins();
    OpenWin(t, 6, 60, 0.0f);
    t.Seconds(2.5f); // No thanks is shown too
    engine::GameObject* win = t.ui->winPanel.Get();
    auto centre = [win](const char* path) {
        return win->transform()->Find(path)->gameObject()->GetComponent<engine::ui::RectTransform>()->screenRect().center();
    };
    // The positions are taken while the panel is open and laid out, before the video covers it.
    const glm::vec2 next = centre("Board/Next"), noThanks = centre("Board/NoThanks"), x2 = centre("Board/AdsX2");
    engine::Input& input = t.w.e().platform().input();
    input.Tap(x2);
    t.Frames(2);
    // The cast to a reference throws if the world runs on another ad network, so the test cannot
    // go on without a playback to watch.
    auto& network = dynamic_cast<LocalAdNetwork&>(t.w.platform->ads());
    ASSERT_TRUE(network.playback());

    // The panel's buttons first, then a grid over the whole screen but the close button (which
    // may be tapped at any time, and before the end gives up the reward).
    const auto l = RewardedVideoOverlay::LayoutFor(t.w.e().platform().screenSize());
    std::vector<glm::vec2> taps{next, noThanks, x2};
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 5; ++col) {
            // The grid has 5 columns at 0.1 to 0.9 of the width and 10 rows at 0.05 to 0.95 of the
            // height.
            const glm::vec2 p = l.screen * glm::vec2(0.1f + 0.2f * float(col), 0.05f + 0.1f * float(row));
            // The margin of half a radius keeps grid taps clear of the close button's edge.
            if (glm::distance(p, l.close) > l.closeRadius * 1.5f) taps.push_back(p);
        }
    size_t tapped = 0;
    // The playback is looked up again on each pass, since it may be gone after a frame; the loop
    // also ends when the video reaches its end card.
    while (network.playback() && network.playback()->state() == RewardedVideoPlayback::State::Playing) {
        ASSERT_EQ(t.Coins(), before) << "paid while the video plays, after " << tapped << " taps";
        // The list is gone through in a circle for as long as the video plays.
        input.Tap(taps[tapped++ % taps.size()]);
        t.Frames(2);
    }
    // Shows that the whole list was tapped at least once. At two frames a tap, at most 53 taps
    // need 106 of the roughly 120 frames in a two-second video, so a longer list needs a longer
    // video.
    EXPECT_GE(tapped, taps.size());
    ASSERT_TRUE(network.playback()) << "the video ended before its end card";
    input.Tap(l.close); // the end card's close, over the panel
    t.Seconds(3.0f);
    EXPECT_EQ(t.Coins(), before + 120);
    EXPECT_EQ(t.w.Events("Ads_Reward_Earn").size(), 1u);
    EXPECT_FALSE(t.Shown(win));
    EXPECT_TRUE(t.Shown(t.ui->mainMenuPanel.Get()));
}

// --- revive panel

TEST(RevivePanel, SkipIsOfferedFromTheNumberDieSkipVideoDeath) {
    // With a setting of 3, deaths 1 and 2 offer Revive and death 3 onwards offers SkipLevel in its
    // place; with 1 the skip is there from the first death. Restart is offered throughout.
    struct Case { int setting; std::vector<bool> reviveShown; };
    for (const Case& c : {Case{3, {true, true, false, false}}, Case{1, {false, false}}, Case{4, {true, true, true, false}}}) {
        EndPanels t;
        t.store().SetInt(ProfileKeys::NUMBER_DIE_SKIP_VIDEO, c.setting);
        engine::GameObject* revive = t.ui->revivePanel.Get();
        for (size_t death = 0; death < c.reviveShown.size(); ++death) {
            // Each opening counts one death through the fixture's countDeath hook, so the panel
            // must be opened exactly once per expected entry.
            t.ui->SetActiveRevivePanel(true);
            t.Frames(1);
            EXPECT_EQ(t.Shown(revive, "Board/Revive"), c.reviveShown[death]) << c.setting << " death " << death + 1;
            EXPECT_EQ(t.Shown(revive, "Board/SkipLevel"), !c.reviveShown[death]) << c.setting << " death " << death + 1;
            EXPECT_TRUE(t.Shown(revive, "Board/Restart"));
            t.ui->SetActiveRevivePanel(false);
        }
        // Fails if an opening counted its death twice or not at all.
        EXPECT_EQ(t.numberDie, int(c.reviveShown.size()));
    }
}

// Keeps only the events whose name begins with "Lv_", so that ad events logged on the way do not
// upset the comparisons.
std::vector<std::string> LevelEvents(const EndPanels& t) {
    std::vector<std::string> out;
    for (const auto& e : t.w.Events()) {
        const std::string name = e["name"];
        if (name.rfind("Lv_", 0) == 0) out.push_back(name);
    }
    return out;
}

TEST(RevivePanel, EachButtonLogsAndGoesOnBehindTheTransition) {
    struct Case { const char* button; const char* event; const char* step; bool leavesPanel; };
    for (const Case c : {Case{"Board/Restart", "Lv_Reset", "RestartGame", true},
                         Case{"Board/Revive", "Lv_Revive", "PlayerReSpawn", true}}) {
        EndPanels t;
        t.gm->SetMap(4);
        t.ui->SetActiveRevivePanel(true);
        t.Frames(1);
        t.Press(t.ui->revivePanel.Get(), c.button);
        // The hook must wait for the transition; a call at this point would change the level in
        // full view.
        EXPECT_TRUE(t.calls.empty()); // the screen fades out first
        t.Seconds(2.0f);
        EXPECT_EQ(t.calls, std::vector<std::string>{c.step}) << c.button;
        EXPECT_TRUE(t.Shown(t.ui->gamePlayPanel.Get())) << c.button;
        EXPECT_FALSE(t.Shown(t.ui->revivePanel.Get())) << c.button;
        EXPECT_EQ(LevelEvents(t), std::vector<std::string>{c.event}) << c.button;
        // The level number is logged with three digits, so map 4 has to appear as "004" in the
        // event's parameters.
        EXPECT_EQ(t.w.Events(c.event).at(0)["params"].dump().find("004") != std::string::npos, true) << c.button;
    }
}

// The fixture's actionEndMap hook adds " (game manager disabled)" to its entry when the manager is
// inactive. The plain "ActionEndMap" below therefore proves that the manager was switched on
// before the hook ran, not merely by the end of the test.
TEST(RevivePanel, SkipEndsTheLevelWithTheGameManagerRunningAgain) {
    EndPanels t;
    t.store().SetInt(ProfileKeys::NUMBER_DIE_SKIP_VIDEO, 1);
    t.gm->SetMap(4);
    t.gm->gameObject()->SetActive(false); // what the death does to the level
    t.ui->SetActiveRevivePanel(true);
    t.Frames(1);
    t.Press(t.ui->revivePanel.Get(), "Board/SkipLevel");
    t.Seconds(2.0f);
    EXPECT_EQ(t.calls, std::vector<std::string>{"ActionEndMap"});
    EXPECT_TRUE(t.gm->gameObject()->activeSelf());
    EXPECT_EQ(LevelEvents(t), std::vector<std::string>{"Lv_Skip"});
}

// Revive depends on a video. With none to show, the panel stays open, no level hook runs and the
// player gets a single notice.
TEST(RevivePanel, WithoutAVideoNothingHappens) {
    EndPanels t({"--ads-latency=0", "--ads-fill=0", "--headless"});
    t.ui->SetActiveRevivePanel(true);
    t.Frames(1);
    t.Press(t.ui->revivePanel.Get(), "Board/Revive");
    t.Seconds(2.0f);
    EXPECT_TRUE(t.calls.empty());
    EXPECT_TRUE(t.Shown(t.ui->revivePanel.Get()));
    EXPECT_EQ(t.notices, std::vector<std::string>{GameManager::kVideoUnavailableNotice});
}

// --- reward popup

/// Opens the popup the way the prize wheel does: grant what is granted at once, pay coins by the buttons.
void OpenPopup(EndPanels& t, const RewardData& reward) {
    // Both claims are made whatever the kind of reward; for coins they leave the balance alone,
    // which the coin test checks before it presses a button.
    reward.ClaimSkin();
    reward.ClaimGun();
    PopupReward* popup = t.ui->GetPopupReward();
    // The callbacks run when a button is pressed, after this function has returned, so they
    // capture the reward by value. They are set before the popup opens, so no press can find it
    // without them.
    popup->noThankAction = [reward] { reward.Claim(); };
    popup->claimX2Action = [reward] { reward.Claimx2(); };
    t.ui->SetActivePopupReward(reward);
    t.Frames(1);
}

// The popup pays nothing by itself: 50 or 100 coins arrive only through the callback of the
// pressed button. Both cases wait out the No thanks delay, so opening is also shown to pay nothing
// during that time.
TEST(PopupReward, CoinRewardShowsBothAmountsAndPaysThroughItsCallbacks) {
    struct Case { const char* button; int paid; };
    for (const Case c : {Case{"Board/NoThanks", 50}, Case{"Board/X2", 100}}) {
        EndPanels t;
        const int before = t.Coins();
        OpenPopup(t, RewardData{RewardType::Coin, 50, 1.0f, SizeOfIcon::Small});
        engine::GameObject* popup = t.ui->popupReward.Get();
        EXPECT_EQ(t.Text(popup, "Board/CoinPicture/Amount"), "+50");
        EXPECT_EQ(t.Text(popup, "Board/X2/Amount"), "+100");
        EXPECT_TRUE(t.Shown(popup, "Board/X2"));
        EXPECT_FALSE(t.Shown(popup, "Board/Get"));
        EXPECT_FALSE(t.Shown(popup, "Board/NoThanks"));
        t.Seconds(2.1f);
        EXPECT_EQ(t.Coins(), before); // nothing paid by opening
        t.Press(popup, c.button);
        t.Seconds(1.5f);
        EXPECT_EQ(t.Coins(), before + c.paid) << c.button;
        EXPECT_FALSE(t.Shown(popup));
    }
}

TEST(PopupReward, X2WithoutAVideoPaysNothingAndStays) {
    EndPanels t({"--ads-latency=0", "--ads-fill=0", "--headless"});
    const int before = t.Coins();
    OpenPopup(t, RewardData{RewardType::Coin, 50, 1.0f, SizeOfIcon::Small});
    t.Press(t.ui->popupReward.Get(), "Board/X2");
    t.Seconds(1.0f);
    EXPECT_EQ(t.Coins(), before);
    EXPECT_TRUE(t.Shown(t.ui->popupReward.Get()));
}

// Skins and guns are already granted when the popup opens, so it offers only Get, which closes it
// without touching the coins. An outfit is shown on the figure, a gun by its name and picture.
TEST(PopupReward, OutfitsAndGunsAreGrantedByTheCallerAndTakenWithGet) {
    EndPanels t;
    const int outfit = 5, gun = 7;
    // Both must start locked, or the unlock checks at the end would prove nothing.
    ASSERT_FALSE(t.gm->CheckUnlockOutfit(outfit));
    ASSERT_FALSE(t.gm->CheckUnlockGun(gun));
    struct Case { RewardData reward; bool gunShown; bool previewShown; };
    for (const Case& c : {Case{RewardData{RewardType::CoinOutfit, outfit, 1.0f, SizeOfIcon::Small}, false, true},
                          Case{RewardData{RewardType::Gun, gun, 1.0f, SizeOfIcon::Small}, true, false}}) {
        const int before = t.Coins();
        OpenPopup(t, c.reward);
        engine::GameObject* popup = t.ui->popupReward.Get();
        EXPECT_TRUE(t.Shown(popup, "Board/Get"));
        EXPECT_FALSE(t.Shown(popup, "Board/X2"));
        EXPECT_FALSE(t.Shown(popup, "Board/CoinPicture"));
        EXPECT_EQ(t.Shown(popup, "Board/GunName"), c.gunShown);
        EXPECT_EQ(t.Shown(popup, "Board/GunImage"), c.gunShown);
        EXPECT_EQ(t.Shown(popup, "Board/Figure/Character"), c.previewShown);
        t.Seconds(2.5f);
        // The wait is longer than the delay used for coins: for these rewards No thanks must not
        // come at all.
        EXPECT_FALSE(t.Shown(popup, "Board/NoThanks"));
        t.Press(popup, "Board/Get");
        t.Frames(2);
        EXPECT_FALSE(t.Shown(popup));
        EXPECT_EQ(t.Coins(), before);
    }
    EXPECT_TRUE(t.gm->CheckUnlockOutfit(outfit));
    EXPECT_TRUE(t.gm->CheckUnlockGun(gun));
    // The gun was the last case, so the popup's label still holds its name.
    EXPECT_EQ(t.Text(t.ui->popupReward.Get(), "Board/GunName"), t.gm->GetDataCurrentGunById(gun).nameGun);
}

// --- new-outfit panel

TEST(NewOutfitPanel, ExitButtonComesAfterThreeSecondsAndVideosGrantTheOutfit) {
    struct Case { bool getForm; const char* button; };
    // The form decides what the video earns. Get unlocks the outfit and puts it on; Try leaves it
    // locked and only records it as the one being tried.
    for (const Case c : {Case{true, "Board/Get"}, Case{false, "Board/Try"}}) {
        EndPanels t;
        const int outfit = 4; // a coin outfit: not owned from the start
        t.ui->SetActiveNewOutfitPanel(c.getForm, outfit);
        t.Frames(1);
        engine::GameObject* panel = t.ui->newOutfitPanel.Get();
        // Opening alone marks the outfit as viewed, whichever button follows.
        EXPECT_TRUE(t.gm->CheckViewOutfit(outfit));
        EXPECT_FALSE(t.Shown(panel, "Board/Buy"));
        // The exit is due after 180 frames; the checks fall on frames 175 and 187.
        t.Seconds(2.9f);
        EXPECT_FALSE(t.Shown(panel, "Board/NoThanks"));
        t.Seconds(0.2f);
        EXPECT_TRUE(t.Shown(panel, "Board/NoThanks"));
        t.Press(panel, c.button);
        t.Seconds(0.5f);
        // No notice means that the video was available and the panel closed because of its reward.
        EXPECT_TRUE(t.notices.empty()) << c.button;
        EXPECT_FALSE(t.Shown(panel));
        if (c.getForm) {
            EXPECT_TRUE(t.gm->CheckUnlockOutfit(outfit));
            EXPECT_EQ(t.gm->GetIDCurrentOutfit(), outfit);
        } else {
            EXPECT_FALSE(t.gm->CheckUnlockOutfit(outfit));
            EXPECT_EQ(t.gm->GetIDOutfitTrying(), outfit);
        }
    }
}

} // namespace
