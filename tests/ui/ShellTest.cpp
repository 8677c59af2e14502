// The panel manager, main menu, transition, notice, pause panel, HUD and settings.
#include "ShellFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/RxManager.h"
#include "services/SettingPanel.h"
#include "ui/panels/ButtonMoneyView.h"
#include "ui/panels/GamePlayPanel.h"
#include "ui/panels/LevelChildUI.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/Notice.h"
#include "ui/panels/PausePanel.h"
#include "ui/panels/UIBulletChild.h"

using namespace slowshot;

using shelltest::Shell;

namespace {

// Gives each test a started shell on a profile folder of its own, so coins, levels and switches
// saved by one test cannot reach another. Tests act through the manager's calls, published events
// or taps, then run frames of 1/60 s and read the panels' state. Frame counts therefore stand for
// exact times: 30 frames are 0.5 s.
class ShellTest : public ::testing::Test {
protected:
    // Declared before the shell, because members are built in order and destroyed in reverse: the
    // folder exists before the shell opens its profile and is removed after the shell has gone.
    TempDirectory dir;
    std::unique_ptr<Shell> shell = std::make_unique<Shell>(dir.path());
    UIManager& ui() { return *shell->manager; }
    GameManager& gm() { return *GameManager::Instance(); }
    void SetUp() override {
        // The accessor dereferences the manager without a check, so a missing one has to stop the
        // test here. The frame after it lets the panels start, and until then some of them miss
        // events.
        ASSERT_NE(shell->manager, nullptr);
        shell->Frame();
    }
};

TEST_F(ShellTest, EveryPanelOfTheBuildHasItsPlace) {
    using Slot = engine::Ref<engine::GameObject> UIManager::*;
    // Pointers to members let one loop read the slots from the live manager, so a slot left empty
    // fails its own check.
    for (Slot p : {&UIManager::mainMenuPanel, &UIManager::gamePlayPanel, &UIManager::pausePanel, &UIManager::settingPanel,
                   &UIManager::notice, &UIManager::invisiblePanel, &UIManager::transitionPanel, &UIManager::shopPanel,
                   &UIManager::shopGunsPanel, &UIManager::luckyGunShop, &UIManager::luckyOutfitShop,
                   &UIManager::spinSkinGunPanel, &UIManager::gunsAndOutfitsPanel, &UIManager::spinPanel,
                   &UIManager::dailyMissionsPanel, &UIManager::ratePanel, &UIManager::forceUpdatePanel,
                   &UIManager::legacyUpdatePanel})
        EXPECT_TRUE(UIManager::Has(ui().*p));
    // The blocker and the transition hide themselves until their events come.
    EXPECT_FALSE(ui().invisiblePanel->activeSelf());
    EXPECT_FALSE(ui().transitionPanel->activeSelf());
}

TEST_F(ShellTest, ShowingTheMainMenuHidesTheMainPanelsFirst) {
    ui().SetActiveGamePlayPanel(true);
    ui().SetActiveDailyPausePanel(true);
    ui().SetActiveSettingPanel(true);
    // The blocker is raised through its event and must outlast the few calls below, so that its
    // staying up shows the menu left it alone.
    RxManager::ActiveInvisiblePanel.Publish(5.0f);
    shell->Frame();
    ui().SetActiveMainMenuPanel(true);
    EXPECT_TRUE(ui().mainMenuPanel->activeSelf());
    EXPECT_FALSE(ui().gamePlayPanel->activeSelf());
    EXPECT_FALSE(ui().pausePanel->activeSelf());
    EXPECT_FALSE(ui().settingPanel->activeSelf());
    EXPECT_TRUE(ui().invisiblePanel->activeSelf()); // not one of the eleven
    ui().SetActiveMainMenuPanel(false);
    EXPECT_FALSE(ui().mainMenuPanel->activeSelf());
}

TEST_F(ShellTest, TheTransitionRunsItsCallbackOnceAtItsMidpoint) {
    int calls = 0;
    int frameOfCall = -1;
    int frame = 0;
    // The callback reads the loop's counter by reference, which is why the counter is declared
    // outside the loop. It so records the frame in which it was called.
    RxManager::ActionTranstion.Publish([&] { ++calls; frameOfCall = frame; });
    EXPECT_TRUE(ui().transitionPanel->activeSelf());
    for (frame = 1; frame <= 120; ++frame) shell->Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(frameOfCall, 30, 1); // 0.5 s at 60 frames per second
    EXPECT_FALSE(ui().transitionPanel->activeSelf()); // gone after 1.5 s
    // A request without a callback runs the last one again.
    RxManager::ActionTranstion.Publish(nullptr);
    // 40 frames are enough to pass the midpoint at about frame 30, so the remembered callback has
    // run by then.
    shell->Frame(40);
    EXPECT_EQ(calls, 2);
}

TEST_F(ShellTest, TheTransitionRunsOnGameTime) {
    int calls = 0;
    shell->time().timeScale = 0.5f;
    RxManager::ActionTranstion.Publish([&] { ++calls; });
    // At half speed 45 frames are 0.375 s of game time, short of the 0.5 s midpoint, though 0.75 s
    // of unscaled time has passed. The 20 frames after them bring it to about 0.54 s, beyond the
    // midpoint.
    shell->Frame(45);
    EXPECT_EQ(calls, 0);
    shell->Frame(20);
    EXPECT_EQ(calls, 1);
}

TEST(NoticeTest, AMessageSentBeforeTheNoticeStartedIsLost) {
    TempDirectory dir;
    // Builds its own shell instead of using the fixture, whose set-up already runs a frame and
    // would start the notice before the early message is sent.
    Shell shell(dir.path());
    auto* notice = shell.manager->notice->GetComponent<Notice>();
    ASSERT_NE(notice, nullptr);
    RxManager::ActionNotice.Publish("Too early");
    shell.Frame();
    EXPECT_EQ(notice->textNotice->text, "");
    RxManager::ActionNotice.Publish("Coming Soon!");
    // No frame runs between the message and these checks: a started notice sets its text and
    // starts its animation while the event is being published.
    EXPECT_EQ(notice->textNotice->text, "Coming Soon!");
    EXPECT_TRUE(notice->animatorNotice->isPlaying());
    shell.Frame(150);
    EXPECT_FALSE(notice->animatorNotice->isPlaying());
    EXPECT_EQ(notice->animatorNotice->alpha(), 0.0f); // popped up, then faded away
}

TEST_F(ShellTest, PauseHoldsTheGameAndRestoresTheSpeedItFound) {
    ui().SetActiveGamePlayPanel(true);
    // A speed other than 1 tells restoring apart from resetting: a resume that simply set normal
    // speed would fail the last check.
    shell->time().timeScale = 0.3f; // slow motion
    shell->Frame();
    ui().SetActiveDailyPausePanel(true);
    EXPECT_EQ(shell->time().timeScale, 0.0f);
    shell->Frame(10);
    // The tap comes after ten frames at time scale 0, so the pause panel has to take input while
    // game time stands still.
    shell->Tap(ui().pausePanel.Get(), "Board/Resume");
    EXPECT_FALSE(ui().pausePanel->activeSelf());
    EXPECT_FLOAT_EQ(shell->time().timeScale, 0.3f);
}

TEST_F(ShellTest, PauseThenHomeOpensTheMenuAtNormalSpeedWithoutPaying) {
    int destroyed = 0;
    ui().destroyMapCurrent = [&] { ++destroyed; };
    // Coins gathered in the level but not yet paid out. Leaving for the menu must not add them to
    // the balance.
    gm().moneyCacheInMap = 40;
    int coins = gm().GetMoneyCurrent();
    ui().SetActiveGamePlayPanel(true);
    shell->time().timeScale = 0.2f;
    shell->Frame();
    // The pause button is on the HUD: tapping it pauses and never reaches gameplay.
    shell->Tap(ui().gamePlayPanel.Get(), "Pause");
    // Pointer-down is what gameplay would see in this frame, so it must be false once the button
    // has taken the tap.
    EXPECT_FALSE(shell->input().GetPointerDown());
    ASSERT_TRUE(ui().pausePanel->activeSelf());
    shell->Frame(5);
    shell->Tap(ui().pausePanel.Get(), "Board/Home");
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(ui().mainMenuPanel->activeSelf());
    EXPECT_FALSE(ui().gamePlayPanel->activeSelf());
    // Home resets the speed to 1 even though the level ran at 0.2, whereas Resume gives back the
    // speed it found.
    EXPECT_FLOAT_EQ(shell->time().timeScale, 1.0f);
    // A payment counts up over about 60 frames, so after 70 a wrongly paid amount would show in
    // the balance.
    shell->Frame(70);
    EXPECT_EQ(gm().GetMoneyCurrent(), coins);
}

TEST_F(ShellTest, TheLevelStripShowsTheFiveLevelsAroundTheCounter) {
    struct Case { int counter; int first; int bossAt; };
    // The strips are fixed blocks of five, starting at 5 * ((counter - 1) / 5) + 1 in whole
    // numbers: 7 gives 6 and 25 gives 21. A boss at -1 matches no level, so levels 5, 10 and 105,
    // last in their strips, are expected to be ordinary ones.
    const Case cases[] = {{1, 1, -1}, {7, 6, -1}, {25, 21, 25}, {101, 101, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        gm().SetMap(c.counter);
        ui().SetActiveMainMenuPanel(true);
        shell->Frame();
        auto* menu = ui().GetMainMenu();
        ASSERT_NE(menu, nullptr);
        engine::Transform* strip = menu->listChildUILevel.Get();
        ASSERT_EQ(strip->childCount(), 5u);
        // With the counter at 7 the strip is 6 to 10: 6 is finished and carries the line leading
        // to the current level, 7 is current, and 8 to 10 are neither. When the counter is the
        // first of its block, as with 1 and 101, no entry has the line.
        for (size_t i = 0; i < 5; ++i) {
            int n = c.first + int(i);
            auto* e = strip->GetChild(i)->gameObject()->GetComponent<LevelChildUI>();
            EXPECT_EQ(e->textLevel->text, std::to_string(n));
            EXPECT_EQ(e->finish->activeSelf(), n < c.counter);
            EXPECT_EQ(e->current->activeSelf(), n == c.counter);
            EXPECT_EQ(e->imageLine->activeSelf(), n + 1 == c.counter);
            EXPECT_EQ(e->imageBoss->activeSelf(), n == c.bossAt);
            // The boss picture takes the place of the number, so exactly one of the two is active.
            // The number's text is set all the same, as the check above expects.
            EXPECT_EQ(e->textLevel->gameObject()->activeSelf(), n != c.bossAt);
            if (n == c.bossAt) {
                EXPECT_TRUE(e->unFinish->activeSelf());
            }
        }
        ui().SetActiveMainMenuPanel(false);
        // The entries must leave the strip on closing, or the next opening would add five more to
        // them and the count of five would fail.
        EXPECT_EQ(strip->childCount(), 0u); // back to the pool
    }
}

TEST_F(ShellTest, TheShowcaseWrapsAroundTheOutfits) {
    ui().SetActiveMainMenuPanel(true);
    shell->Frame();
    MainMenuPanel* menu = ui().GetMainMenu();
    int last = int(gm().dataOutfits.size()) - 1;
    // At least two outfits are needed, since with a single one wrapping round could not be told
    // from standing still.
    ASSERT_GT(last, 0);
    menu->SetUIOutfitInmain(last);
    // From the last outfit a step right lands on 0, and from there a step left goes back to the
    // last, so both ends are crossed.
    shell->Tap(ui().mainMenuPanel.Get(), "Showcase/Right");
    EXPECT_EQ(menu->idCurrentViewOutfit, 0);
    shell->Tap(ui().mainMenuPanel.Get(), "Showcase/Left");
    EXPECT_EQ(menu->idCurrentViewOutfit, last);
    // Outfit 0 is owned: browsing onto it selects it.
    gm().SetIDCurrentOutfit(0);
    menu->SetUIOutfitInmain(0);
    EXPECT_FALSE(menu->buttonTrySkin->gameObject()->activeSelf());
}

// An outfit won while the menu is up (the new-outfit panel after the fifth win, a coin pack)
// is owned and worn: the showcase turns to it instead of keeping the locked one it showed.
TEST_F(ShellTest, AnOutfitWonOverTheMenuIsTheOneItsShowcaseShows) {
    ui().SetActiveMainMenuPanel(true);
    shell->Frame();
    MainMenuPanel* menu = ui().GetMainMenu();
    // Kept as a copy, because the menu's own value is expected to change once the outfit is won.
    const int shown = menu->idCurrentViewOutfit;
    ASSERT_FALSE(gm().CheckUnlockOutfit(shown)) << "a fresh profile's menu shows a locked outfit";
    int won = -1;
    // Finds the lowest locked outfit other than the one on show. Taking the one on show would pass
    // without the showcase turning, and -1 left at the end means there was no other to win.
    for (int id = 0; id < int(gm().dataOutfits.size()) && won < 0; ++id)
        if (id != shown && !gm().CheckUnlockOutfit(id)) won = id;
    ASSERT_GE(won, 0);
    gm().UnlockOutfit(won); // what the new-outfit panel's Get and the coin pack do
    // The menu is not closed or reopened here, so it has to notice the new outfit by itself within
    // one frame.
    shell->Frame();
    EXPECT_EQ(menu->idCurrentViewOutfit, won);
    EXPECT_EQ(gm().GetIDCurrentOutfit(), won);
    EXPECT_NE(menu->textOutfit->text.find(gm().GetDataOutfitById(won).name), std::string::npos) << menu->textOutfit->text;
    EXPECT_NE(menu->textOutfit->text.find("OWNED"), std::string::npos) << menu->textOutfit->text;
    EXPECT_FALSE(menu->buttonTrySkin->gameObject()->activeSelf());
}

// The balance shows on every panel where coins are spent or earned: the menu, the gun shop,
// the coin shop and the win panel. Each counter shows the profile's coins when its panel
// opens, counts a payment up as the menu's does, and covers none of its panel's buttons and
// labels.
TEST_F(ShellTest, ThePanelsOfCoinsShowTheBalanceAndCountPaymentsUp) {
    using Slot = engine::Ref<engine::GameObject> UIManager::*;
    using Show = void (UIManager::*)(bool);
    struct Case {
        const char* panel;
        Slot slot;
        Show show;
    };
    const Case cases[] = {
        {"main menu", &UIManager::mainMenuPanel, &UIManager::SetActiveMainMenuPanel},
        {"gun shop", &UIManager::shopGunsPanel, &UIManager::SetActiveShopGunsPanel},
        {"coin shop", &UIManager::shopPanel, &UIManager::SetActiveShopPanel},
        {"win panel", &UIManager::winPanel, &UIManager::SetActiveWinPanel},
    };
    auto rectOf = [](const engine::Component* c) {
        return c->gameObject()->GetComponent<engine::ui::RectTransform>()->screenRect();
    };
    int coins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // The expected balance is kept by hand over the whole loop and starts from a fresh
        // profile's 0. The first panel opens at 1234 and ends at 1734, so the second opens at
        // 2968.
        const int before = coins += 1234;
        gm().AddMoneyTween(1234);
        shell->Frame(61); // the count-up is over before the panel opens
        (ui().*c.show)(true);
        shell->Frame(30);
        engine::GameObject* panel = (ui().*c.slot).Get();
        ASSERT_TRUE(panel && panel->activeInHierarchy());
        auto* view = panel->GetComponentInChildren<ButtonMoneyView>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->label.Get(), nullptr);
        EXPECT_TRUE(view->label->gameObject()->activeInHierarchy());
        EXPECT_EQ(view->label->text, std::to_string(before));

        gm().AddMoneyTween(500);
        coins += 500;
        // The count-up lasts about a second, so after 30 frames the label must lie strictly
        // between the old and the new balance. A label that jumped straight to the total would
        // fail here, and 31 more frames finish the count.
        shell->Frame(30);
        const int halfway = std::stoi(view->label->text);
        EXPECT_GT(halfway, before);
        EXPECT_LT(halfway, coins);
        shell->Frame(31);
        EXPECT_EQ(view->label->text, std::to_string(coins));

        // On the screen, clear of every other button and label of the panel.
        const engine::ui::UiRect counter = rectOf(view);
        const engine::ui::UiRect screen = panel->GetComponent<engine::ui::RectTransform>()->screenRect();
        // Clipping the counter to the panel's rectangle must not shrink it, which holds only if it
        // lies wholly inside.
        EXPECT_EQ(counter.Intersect(screen).size(), counter.size());
        auto expectClear = [&](const engine::Component* other) {
            // Walks up through the parents so that the counter itself and whatever sits inside it,
            // such as its own label, are left out. These overlap the counter by design.
            for (const engine::GameObject* g = other->gameObject(); g; g = g->parentObject())
                if (g == view->gameObject()) return; // the counter's own parts
            // Two rectangles overlap only when their common part has size in both directions, so
            // touching edges count as clear.
            const glm::vec2 common = counter.Intersect(rectOf(other)).size();
            EXPECT_TRUE(common.x <= 0.0f || common.y <= 0.0f) << other->gameObject()->name();
        };
        for (engine::ui::Button* b : panel->GetComponentsInChildren<engine::ui::Button>()) expectClear(b);
        for (engine::ui::Text* t : panel->GetComponentsInChildren<engine::ui::Text>()) expectClear(t);
        (ui().*c.show)(false);
    }
}

TEST_F(ShellTest, EveryMenuTileOpensItsPanelAndATileWithoutOneShowsDisabled) {
    ui().SetActiveMainMenuPanel(true);
    shell->Frame();
    MainMenuPanel* menu = ui().GetMainMenu();
    for (auto* b : {menu->buttonSetting.Get(), menu->buttonTapToPlay.Get(), menu->buttonShop.Get(), menu->buttonSpin.Get(),
                    menu->buttonMission.Get(), menu->buttonGunsAndOutfits.Get()})
        EXPECT_TRUE(b->interactable) << b->gameObject()->name();
    shell->Tap(ui().mainMenuPanel.Get(), "Spin");
    EXPECT_TRUE(ui().spinPanel->activeSelf());
    ui().SetActiveMainMenuPanel(true);
    shell->Tap(ui().mainMenuPanel.Get(), "Setting");
    EXPECT_TRUE(ui().settingPanel->activeSelf());
    // A build without the wheel's screen: its tile shows, disabled.
    shell->engine.scene().DestroyImmediate(ui().spinPanel.Get());
    ui().SetActiveMainMenuPanel(true);
    shell->Frame();
    EXPECT_FALSE(menu->buttonSpin->interactable);
    EXPECT_TRUE(menu->buttonSpin->gameObject()->activeSelf());
}

TEST_F(ShellTest, TheHudChargesEachShotToTheMagazine) {
    ui().SetActiveGamePlayPanel(true);
    shell->Frame();
    GamePlayPanel* hud = ui().GetGamePlay();
    engine::Transform* row = hud->parrentListUIBullet.Get();
    int magazine = gm().GetNumberBulletCurrentGun();
    ASSERT_GT(magazine, 0);
    ASSERT_EQ(int(row->childCount()), magazine);
    EXPECT_EQ(gm().GetNumberBulletRemain(), magazine);
    // Two shots more than the magazine holds: with 6 bullets 8 shots are published, and the
    // remainder must stop at 0 instead of reaching -2.
    for (int shot = 0; shot < magazine + 2; ++shot) RxManager::ShotInGame.Publish(true);
    EXPECT_EQ(gm().GetNumberBulletRemain(), 0); // not below what the icons allow
    for (engine::Transform* c : row->children()) EXPECT_TRUE(c->gameObject()->GetComponent<UIBulletChild>()->CheckOutBullet());
    // Resetting refills the icons in place, without closing the HUD. Closing it is what empties
    // the row.
    hud->ReSetUI();
    EXPECT_FALSE(row->GetChild(0)->gameObject()->GetComponent<UIBulletChild>()->CheckOutBullet());
    ui().SetActiveGamePlayPanel(false);
    EXPECT_EQ(row->childCount(), 0u);
}

TEST_F(ShellTest, TheTapToPlayPromptTakesItsTapAndStartsTheRun) {
    int taps = 0;
    ui().tabToPlay = [&] { ++taps; };
    ui().SetActiveGamePlayPanel(true);
    ui().GetGamePlay()->ShowTapToPlay();
    shell->Frame();
    // The same point is tapped twice in this test, with the prompt up and with it gone, so the
    // different outcome comes from the prompt and not from the position.
    shell->input().Tap({270, 700});
    shell->Frame();
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(shell->input().GetPointerDown());
    EXPECT_FALSE(ui().GetGamePlay()->tapToPlay->activeSelf());
    // With the prompt gone, a tap on the open screen is gameplay's.
    shell->input().Tap({270, 700});
    shell->Frame();
    EXPECT_TRUE(shell->input().GetPointerDown());
}

TEST(SettingsTest, TheSwitchesSurviveARestartOfTheGame) {
    TempDirectory dir;
    {
        // The block destroys the first shell before the second opens the same folder, so the
        // second can know the switches only from the saved settings.
        Shell shell(dir.path());
        shell.Frame();
        EXPECT_TRUE(AudioManager::IsMusicOn());
        EXPECT_TRUE(AudioManager::IsSoundOn());
        EXPECT_TRUE(AudioManager::IsVibrationOn());
        shell.manager->SetActiveSettingPanel(true);
        shell.Frame(130); // the dialog has come in
        shell.Tap(shell.manager->settingPanel.Get(), "Board/MusicRow/Switch");
        shell.Tap(shell.manager->settingPanel.Get(), "Board/VibrationRow/Switch");
        // A key's presence means the switch is off, and its absence is the default, on. The sound
        // switch was not touched, so it must have no key.
        EXPECT_TRUE(shell.engine.settings().HasKey("MUSIC"));
        EXPECT_FALSE(shell.engine.settings().HasKey("SOUND"));
        EXPECT_TRUE(shell.engine.settings().HasKey("VIBRATION"));
        float db = 0;
        shell.engine.platform().audio().mixer().GetFloat("Music", db);
        EXPECT_NEAR(db, -60.0f, 1e-3f);
    }
    {
        Shell shell(dir.path());
        shell.Frame();
        EXPECT_FALSE(AudioManager::IsMusicOn());
        EXPECT_TRUE(AudioManager::IsSoundOn());
        EXPECT_FALSE(AudioManager::IsVibrationOn());
        float db = 0;
        shell.engine.platform().audio().mixer().GetFloat("Music", db);
        EXPECT_NEAR(db, -60.0f, 1e-3f); // muted from the start
        shell.manager->SetActiveSettingPanel(true);
        shell.Frame(130);
        auto* panel = shell.manager->settingPanel->GetComponent<SettingPanel>();
        EXPECT_TRUE(panel->offMusic->activeSelf());
        EXPECT_FALSE(panel->onMusic->activeSelf());
        // The knob is compared with the panel's own off and on positions, so moving the layout
        // does not break the check.
        EXPECT_NEAR(panel->dotMusic->anchoredPosition.x, panel->knobOffX, 1e-3f);
        EXPECT_NEAR(panel->dotSound->anchoredPosition.x, panel->knobOnX, 1e-3f);
        // A switch that was off at start looks like one just switched off, its knob's dot too.
        EXPECT_TRUE(panel->offDotMusic->activeSelf());
        EXPECT_TRUE(panel->offDotVibration->activeSelf());
        EXPECT_FALSE(panel->offDotSound->activeSelf());
        // Twice more: back where a fresh install starts, with no key left.
        shell.Tap(shell.manager->settingPanel.Get(), "Board/MusicRow/Switch");
        EXPECT_FALSE(shell.engine.settings().HasKey("MUSIC"));
        shell.Tap(shell.manager->settingPanel.Get(), "Close");
        shell.Frame(120);
        EXPECT_FALSE(shell.manager->settingPanel->activeSelf()); // closed after its animation
    }
}

TEST(AudioTest, LevelMusicCyclesThroughTheClips) {
    TempDirectory dir;
    Shell shell(dir.path());
    AudioManager* audio = AudioManager::Instance();
    // The clip is picked by the level's remainder on division by the number of clips, so the names
    // expected below hold only with three of them.
    ASSERT_EQ(audio->clipGamePlays.size(), 3u);
    EXPECT_EQ(audio->ClipForLevel(7), "Audio/Music2"); // 7 mod 3 = 1
    EXPECT_EQ(audio->ClipForLevel(3), "Audio/Music1");
    // Volume 0 must give the floor of -60 dB, since a plain logarithm of zero has no finite value.
    // Volume 1 is 0 dB, which leaves the sound unchanged.
    audio->SetAudio("Sound", 0.0f);
    float db = 0;
    shell.engine.platform().audio().mixer().GetFloat("Sound", db);
    EXPECT_NEAR(db, -60.0f, 1e-3f);
    audio->SetAudio("Sound", 1.0f);
    shell.engine.platform().audio().mixer().GetFloat("Sound", db);
    EXPECT_NEAR(db, 0.0f, 1e-3f);
}

} // namespace

namespace {

TEST_F(ShellTest, PlayStartsTheLevelBehindTheTransition) {
    int loads = 0;
    bool canLoad = false;
    // These hooks stand in for the level loader. The first reads the flag by reference, so
    // changing the flag later changes the answer without setting the hook again.
    ui().checkCanLoadMap = [&] { return canLoad; };
    ui().loadMap = [&] { ++loads; };
    ui().SetActiveMainMenuPanel(true);
    shell->Frame();
    shell->Tap(ui().mainMenuPanel.Get(), "Play");
    // 100 frames go beyond both the 0.5 s midpoint and the 1.5 s end of a transition, so a load
    // wrongly started by the tap would have been counted by now.
    shell->Frame(100);
    EXPECT_EQ(loads, 0); // no level to start: the menu stays
    EXPECT_TRUE(ui().mainMenuPanel->activeSelf());
    canLoad = true;
    shell->Tap(ui().mainMenuPanel.Get(), "Play");
    EXPECT_TRUE(ui().transitionPanel->activeSelf());
    // The tap ran one frame itself, so this is frame 21, before the midpoint at about 30. The next
    // 20 reach 41, after it, so the load and the change of panels must happen between the two
    // checks.
    shell->Frame(20);
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(ui().mainMenuPanel->activeSelf()); // still behind the cover
    shell->Frame(20);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(ui().mainMenuPanel->activeSelf());
    EXPECT_TRUE(ui().gamePlayPanel->activeSelf());
    // Brings the count to about 2 s, past the transition's end, to show that the load is not
    // repeated when the cover goes.
    shell->Frame(80);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(ui().transitionPanel->activeSelf());
}

} // namespace
