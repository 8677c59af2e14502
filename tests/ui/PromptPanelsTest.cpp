// The rate and update prompts in the shell: the rate prompt after the listed levels until the
// player rated (remembered only when the store page opened), its maybe-later button after 2 s
// of real time, the update prompts the version lists choose, and the forced one's way out.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LookHarness.h"
#include "ShellFixture.h"
#include "engine/ui/Button.h"
#include "foundation/ProfileKeys.h"
#include "services/platform/PlatformServices.h"
#include "support/StandInOpener.h"
#include "ui/panels/ForceUpdatePanel.h"
#include "ui/panels/LegacyUpdatePanel.h"
#include "ui/panels/RatePanel.h"

using namespace slowshot;
using namespace shelltest;

namespace {

/// The shell on a profile the test keeps (a restart is a second world on it), with the
/// panel manager registered as the level flow's panels.
class PromptWorld {
public:
    // The shell is built first because its constructor instantiates the panels, so the manager
    // exists when it is registered with the game manager. The four frames that follow give the
    // panels time to start before a test opens or clicks them.
    explicit PromptWorld(const std::filesystem::path& profile) : shell(profile) {
        PlatformServices::Instance()->ApplyArguments(std::vector<std::string_view>{"--ads-latency=0", "--headless"});
        gm = GameManager::Instance();
        shell.manager->RegisterWith(*gm);
        shell.Frame(4);
    }
    UIManager& ui() { return *shell.manager; }
    engine::SettingsStore& store() { return shell.engine.settings(); }
    // An empty reference counts as not shown. A panel that is itself active but sits under a
    // hidden parent counts as not shown too, because the whole hierarchy is asked.
    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g.Get() && g->activeInHierarchy(); }
    // The same test for a component, asked of the object that carries it. A reference to a game
    // object still picks the overload above, since C++ prefers a plain function to an equally good
    // template.
    template <class T> static bool Shown(const engine::Ref<T>& c) { return c.Get() && c->gameObject()->activeInHierarchy(); }
    /// Wins `level`: the level end opens the win panel and moves the counter on.
    void Win(int level) {
        // The level must be set before the end is raised, because the prompts depend on which
        // level was won.
        gm->SetMap(level);
        gm->ActionEndMap();
    }
    RatePanel& rate() { return *ui().ratePanel->GetComponent<RatePanel>(); }
    /// Runs frames until `done` holds (the opener answers on a later frame), at most 5 s.
    template <class F> void FramesUntil(F done) {
        // The condition is tested before each frame, so one that already holds runs no frame. The
        // 10 ms sleep gives the opener real time to finish, and 500 rounds of it make the 5 s
        // limit. Running out of rounds reports nothing, so callers check the outcome themselves.
        for (int i = 0; i < 500 && !done(); ++i) {
            shell.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    Shell shell;
    GameManager* gm = nullptr;
};

TEST(RatePrompt, WinningLevel4OnAFreshProfileShowsItTwoFramesLater) {
    TempDirectory profile;
    PromptWorld w(profile.path());
    ASSERT_TRUE(UIManager::Has(w.ui().ratePanel));
    w.Win(4);
    // One frame after the win the panel must still be hidden. Two more frames bring the count to
    // three, by when it must be up.
    w.shell.Frame();
    EXPECT_FALSE(PromptWorld::Shown(w.ui().ratePanel)) << "not in the frame of the win";
    w.shell.Frame(2);
    EXPECT_TRUE(PromptWorld::Shown(w.ui().ratePanel));
}

TEST(RatePrompt, MaybeLaterShowsAfterTwoRealSecondsEvenWithTheGamePaused) {
    // Normal speed, a full pause and slow motion. Each scale gets its own profile and world, so
    // nothing carries over from the round before.
    for (float timeScale : {1.0f, 0.0f, 0.2f}) {
        SCOPED_TRACE("time scale " + std::to_string(timeScale));
        TempDirectory profile;
        PromptWorld w(profile.path());
        w.ui().SetActiveRatePanel(true);
        w.shell.time().timeScale = timeScale; // what stands behind the panel
        // 1.9 s is 114 frames and the later 0.2 s is 12 more, so the checks fall at 114 and 126
        // frames, either side of the 120 that make 2 s. The seconds are counted in ticks of 1/60
        // s, unaffected by the time scale, and not on the wall clock.
        w.shell.Frame(int(1.9f * 60));
        EXPECT_FALSE(PromptWorld::Shown(w.rate().buttonMaybeLate));
        w.shell.Frame(int(0.2f * 60));
        EXPECT_TRUE(PromptWorld::Shown(w.rate().buttonMaybeLate));
        // And it is hidden again each time the panel opens.
        w.rate().buttonMaybeLate->Click();
        EXPECT_FALSE(PromptWorld::Shown(w.ui().ratePanel));
        w.ui().SetActiveRatePanel(true);
        w.shell.Frame();
        EXPECT_FALSE(PromptWorld::Shown(w.rate().buttonMaybeLate));
    }
}

TEST(RatePrompt, TheRateButtonPulsesWhileThePanelShows) {
    TempDirectory profile;
    PromptWorld w(profile.path());
    w.ui().SetActiveRatePanel(true);
    engine::Transform* button = w.rate().buttonRate->transform();
    // The largest scale seen is kept, because the size goes up and down and the last frame can
    // fall anywhere in the pulse. The 90 frames are 1.5 s, well beyond the 0.5 s rise, and the
    // tolerance allows for a peak that falls between two frames.
    float most = 1.0f;
    for (int i = 0; i < 90; ++i) {
        w.shell.Frame();
        most = std::max(most, button->localScale.x);
    }
    EXPECT_NEAR(most, 1.2f, 0.02f) << "up to 1.2 in 0.5 s";
    w.ui().SetActiveRatePanel(false);
    // The button's transform stays valid while its panel is hidden, so the scale can still be
    // read. It must be exactly 1, which a pulse merely halted midway would not give.
    w.shell.Frame(10);
    EXPECT_FLOAT_EQ(button->localScale.x, 1.0f) << "stopped and back to its size";
}

TEST(RatePrompt, AfterRatingNoPromptAtALaterListedLevelEvenAfterARestart) {
    TempDirectory profile;
    {
        StandInOpener opener(0);
        PromptWorld w(profile.path());
        w.Win(4);
        w.shell.Frame(3);
        ASSERT_TRUE(PromptWorld::Shown(w.ui().ratePanel));
        w.rate().buttonRate->Click();
        EXPECT_FALSE(PromptWorld::Shown(w.ui().ratePanel));
        // The key is written after the opener has answered and not at the click, so the test has
        // to wait for it before reading the value.
        w.FramesUntil([&] { return w.store().HasKey(ProfileKeys::keyrate); });
        EXPECT_EQ(w.store().GetString(ProfileKeys::keyrate), "keyrate");
        EXPECT_EQ(opener.Arguments(),
                  std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.slowshot.game"});
        w.Win(14);
        w.shell.Frame(3);
        EXPECT_FALSE(PromptWorld::Shown(w.ui().ratePanel));
    }
    // The inner block has destroyed the first world by now, while the profile folder outlives
    // both. What the second world knows about the rating can therefore come only from what was
    // saved.
    PromptWorld restarted(profile.path());
    restarted.Win(29);
    restarted.shell.Frame(3);
    EXPECT_FALSE(PromptWorld::Shown(restarted.ui().ratePanel));
}

TEST(RatePrompt, AnOpenerThatFailsLeavesTheGameUnrated) {
    for (bool anOpener : {true, false}) {
        SCOPED_TRACE(anOpener ? "the opener fails" : "no opener at all");
        TempDirectory profile;
        // Exactly one of these two pointers is set in a round, and both outlive the world declared
        // after them.
        std::unique_ptr<StandInOpener> failing = anOpener ? std::make_unique<StandInOpener>(4) : nullptr;
        std::unique_ptr<NoOpenerOnPath> none = anOpener ? nullptr : std::make_unique<NoOpenerOnPath>();
        PromptWorld w(profile.path());
        w.Win(4);
        w.shell.Frame(3);
        w.rate().buttonRate->Click();
        // Without an opener there is nothing to wait for, so the condition holds at once. The 30
        // extra frames then leave time for a late answer to be handled before the key is checked.
        w.FramesUntil([&] { return !failing || failing->Ran(); });
        w.shell.Frame(30);
        EXPECT_FALSE(w.store().HasKey(ProfileKeys::keyrate));
        w.Win(14); // so it comes back at the next listed level
        w.shell.Frame(3);
        EXPECT_TRUE(PromptWorld::Shown(w.ui().ratePanel));
    }
}

TEST(UpdatePrompts, TheListsOpenTheirPanelAtStart) {
    StandInOpener opener;
    struct Case {
        const char* name;
        const char* version;
        const char* forced;
        const char* legacy;
        bool forcedShown, legacyShown;
    };
    // The second row guards against prefix matching: 1.10 begins with the listed 1.1 but is
    // another version. In the third row both lists name the version, and the forced panel must win
    // alone.
    const std::vector<Case> cases = {
        {"1.1 is listed as forced", "1.1", ",d_1.0,,d_1.1,", "", true, false},
        {"1.10 is not", "1.10", ",d_1.0,,d_1.1,", "", false, false},
        {"in both lists", "1.1", ",d_1.1,", ",d_1.1,", true, false},
        {"in the optional list", "1.0", "", ",d_1.0,", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory profile;
        PromptWorld w(profile.path());
        w.store().SetString(ProfileKeys::FORCE_VERSION, c.forced);
        w.store().SetString(ProfileKeys::LEGACY_VERSION, c.legacy);
        w.gm->appVersion = c.version;
        // The world has already run its first frames, so the check is called by hand once both
        // lists and the version are in place. Setting them afterwards would leave it deciding on
        // the old values.
        w.gm->CheckUpdateVersion();
        w.shell.Frame();
        EXPECT_EQ(PromptWorld::Shown(w.ui().forceUpdatePanel), c.forcedShown);
        EXPECT_EQ(PromptWorld::Shown(w.ui().legacyUpdatePanel), c.legacyShown);
    }
}

TEST(UpdatePrompts, TheForcedPanelStaysButThePlayerCanAlwaysQuit) {
    StandInOpener opener;
    TempDirectory profile;
    PromptWorld w(profile.path());
    w.ui().SetActiveForceUpdatePanel(true);
    auto& panel = *w.ui().forceUpdatePanel->GetComponent<ForceUpdatePanel>();
    panel.update->Click();
    w.FramesUntil([&] { return opener.Ran(); });
    EXPECT_TRUE(PromptWorld::Shown(w.ui().forceUpdatePanel)) << "updating does not close it";
    // Showing the menu hides the main panels first, and the forced prompt must not be among those
    // it hides.
    w.ui().SetActiveMainMenuPanel(true);
    EXPECT_TRUE(PromptWorld::Shown(w.ui().forceUpdatePanel)) << "the menu does not close it either";
    // Checked before the click as well, so that the request can be put down to the quit button and
    // not to the update click before it.
    EXPECT_FALSE(w.shell.engine.quitRequested());
    panel.quit->Click();
    EXPECT_TRUE(w.shell.engine.quitRequested());
}

TEST(UpdatePrompts, TheOptionalPanelClosesEitherWay) {
    StandInOpener opener;
    TempDirectory profile;
    PromptWorld w(profile.path());
    auto& panel = *w.ui().legacyUpdatePanel->GetComponent<LegacyUpdatePanel>();
    w.ui().SetActiveLegacyUpdatePanel(true);
    panel.noThank->Click();
    EXPECT_FALSE(PromptWorld::Shown(w.ui().legacyUpdatePanel));
    EXPECT_FALSE(opener.Ran());
    w.ui().SetActiveLegacyUpdatePanel(true);
    // The panel must close at the click itself, which is why it is checked before waiting for the
    // opener to run.
    panel.update->Click();
    EXPECT_FALSE(PromptWorld::Shown(w.ui().legacyUpdatePanel));
    w.FramesUntil([&] { return opener.Ran(); });
    EXPECT_TRUE(opener.Ran());
}

TEST(PromptsLook, EveryButtonIsAtLeastAThumbWide) {
    TempDirectory profile;
    PromptWorld w(profile.path());
    for (auto* panel : {w.ui().ratePanel.Get(), w.ui().forceUpdatePanel.Get(), w.ui().legacyUpdatePanel.Get()}) {
        ASSERT_NE(panel, nullptr);
        // These panels have not been opened here, and the maybe-later button stays hidden for its
        // first 2 s, so hidden buttons have to be measured too.
        ExpectButtonsAtLeastAThumb(panel, ButtonSize::Given, /*includeHidden=*/true);
    }
}

TEST(PromptsLook, Screenshots) {
    const auto dir = ScreenshotDirectory();
    // Without a screenshot directory the test is skipped, so an ordinary run writes no pictures.
    if (!dir) GTEST_SKIP() << kNoScreenshotDirectory;
    ScreenshotShell look(*dir);
    Shell& shell = look.shell;
    UIManager& ui = *shell.manager;
    ui.SetActiveMainMenuPanel(true);
    shell.Frame(30);
    ui.SetActiveRatePanel(true);
    shell.Frame(int(2.5f * 60)); // the maybe-later button is there
    look.Shoot("prompt-rate.png");
    // Each prompt is closed before the next opens, so a picture holds one prompt over the menu.
    // The 30 frames are half a second for the new panel to settle.
    ui.SetActiveRatePanel(false);
    ui.SetActiveLegacyUpdatePanel(true);
    shell.Frame(30);
    look.Shoot("prompt-legacy-update.png");
    ui.SetActiveLegacyUpdatePanel(false);
    ui.SetActiveForceUpdatePanel(true);
    shell.Frame(30);
    look.Shoot("prompt-force-update.png");
}

} // namespace
