// The rate prompt's rule, the version check against the remote lists, and the store page's
// address (the application id is checked before it ever reaches the opener).
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/Log.h"
#include "foundation/ProfileKeys.h"
#include "services/platform/PlatformServices.h"
#include "support/StandInOpener.h"

namespace {

/// The level flow's panels, recording the prompts they were asked for.
class RecordingPanels : public engine::Component, public MapPanels {
public:
    // Only the two prompts are recorded; the other panel calls do nothing, so the level flow can
    // run without a real interface.
    void SetActiveGamePlayPanel(bool) override {}
    void SetActiveMainMenuPanel(bool) override {}
    void ShowTapToPlay() override {}
    void SetActiveRevivePanel(bool) override {}
    void SetActiveWinPanel(bool) override {}
    void ShowOffer(MapOffer) override {}
    void ShowRate() override { ++rates; }
    void ShowUpdatePrompt(UpdatePrompt p) override { updates.push_back(p); }
    void ResetGamePlayPanel() override {}
    void ShowBossHealth(float) override {}
    void ShowTutorial(bool) override {}
    int rates = 0;
    std::vector<UpdatePrompt> updates;
};

// Gives each test a run whose manager reports to recording panels. They are created in the run's
// own scene, so the pointer is good only as long as `run`, and `dir` comes first because the run
// opens its profile there.
class PromptsTest : public ::testing::Test {
protected:
    TempDirectory dir{"slowshot-prompts"};
    CoreRun run{dir.path()};
    RecordingPanels* panels = nullptr;
    void SetUp() override {
        panels = run.engine.scene().CreateObject("panels")->AddComponent<RecordingPanels>();
        run.gm().SetMapPanels(panels);
    }
};

TEST_F(PromptsTest, TheRatePromptIsDueAtTheListedLevelsUntilRated) {
    struct Case {
        const char* list; // "LEVEL_RATE"; nullptr: the default
        int level;
        bool rated;
        bool due;
    };
    // The commas on both sides keep levels apart: ",13," does not make level 3 due, nor ",3,"
    // level 13. A stored empty list makes no level due, which differs from the missing key that
    // gives the default list.
    const std::vector<Case> cases = {
        {nullptr, 5, false, true},   {nullptr, 15, false, true}, {nullptr, 75, false, true},
        {nullptr, 4, false, false},  {nullptr, 50, false, false}, {nullptr, 5, true, false},
        {",3,", 3, false, true},     {",13,", 3, false, false},  {",3,", 13, false, false},
        {"", 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list ? c.list : "(default)") + " level " + std::to_string(c.level));
        if (c.list) run.store().SetString(ProfileKeys::LEVEL_RATE, c.list);
        else run.store().DeleteKey(ProfileKeys::LEVEL_RATE);
        // The cases share one store, so the mark left by a rated case has to be removed, or every
        // later case would count as rated.
        if (c.rated) run.gm().SetRated();
        else run.store().DeleteKey(ProfileKeys::keyrate);
        run.gm().SetMap(c.level);
        EXPECT_EQ(run.gm().CanShowRate(), c.due);
    }
}

TEST_F(PromptsTest, TheVersionTagCarriesTheDesktopsOwnLetterAndTheBuildsVersion) {
    EXPECT_EQ(run.gm().appVersion, GameManager::BuildVersion());
    // The tag is built from this field when asked for, so the tests can pose as any version
    // without a new build.
    run.gm().appVersion = "1.4";
    EXPECT_EQ(run.gm().VersionTag(), ",d_1.4,");
}

TEST_F(PromptsTest, TheVersionListsChooseThePromptOncePerRun) {
    // A forced prompt is shown only if a store page can be opened, so these cases need an opener
    // to be found.
    StandInOpener opener;
    struct Case {
        const char* name;
        const char* version;
        const char* forced;
        const char* legacy;
        std::vector<UpdatePrompt> shown;
    };
    // Every entry carries its own two commas, which is why neighbours are joined by a double one.
    // Version 1.10 gives the tag ",d_1.10,", which is not part of ",d_1.0,,d_1.1,".
    const std::vector<Case> cases = {
        {"1.1 in the forced list", "1.1", ",d_1.0,,d_1.1,", "", {UpdatePrompt::Forced}},
        {"1.10 is not 1.1: the commas delimit the tag", "1.10", ",d_1.0,,d_1.1,", "", {}},
        {"in both lists: the forced prompt only", "1.1", ",d_1.1,", ",d_1.1,", {UpdatePrompt::Forced}},
        {"in the optional list", "1.0", "", ",d_1.0,", {UpdatePrompt::Optional}},
        {"the phones' tags do not name the desktop", "1.1", ",a_1.1,,i_1.1,", ",a_1.1,", {}},
        {"empty lists (the defaults)", "1.1", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panels->updates.clear();
        run.store().SetString(ProfileKeys::FORCE_VERSION, c.forced);
        run.store().SetString(ProfileKeys::LEGACY_VERSION, c.legacy);
        run.gm().appVersion = c.version;
        // The first check clears this flag. As all cases share one run, without setting it again
        // only the first case could show a prompt.
        run.gm()._checkUpdate = true; // a fresh run
        run.gm().CheckUpdateVersion();
        run.gm().CheckUpdateVersion(); // once per run
        EXPECT_EQ(panels->updates, c.shown);
    }
}

TEST_F(PromptsTest, TheForcedPromptNeedsAStorePageThatCanOpen) {
    NoOpenerOnPath none;
    run.store().SetString(ProfileKeys::FORCE_VERSION, ",d_1.1,");
    run.gm().appVersion = "1.1";
    engine::LogCapture log;
    run.gm().CheckUpdateVersion();
    EXPECT_TRUE(panels->updates.empty()) << "a forced prompt with no store to reach would lock the player out";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no store page can be opened"));
}

/// Polls the platform services until `answer` is set (or five seconds passed).
void WaitForAnswer(CoreRun& run, const std::optional<bool>& answer) {
    // At most 500 rounds of 10 ms. The wait gives up without failing, so the caller has to check
    // the answer itself. The second test of `answer` skips the pause once the callback has run
    // during the frame.
    for (int i = 0; i < 500 && !answer; ++i) {
        run.Frames(1);
        if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST_F(PromptsTest, TheStorePageIsTheConstantBaseAndTheApplicationId) {
    StandInOpener opener;
    std::optional<bool> answer;
    // True only means the request was accepted; the result arrives later through the callback,
    // during a frame. The callback writes to `answer` by reference, so that variable has to
    // outlive the wait.
    ASSERT_TRUE(run.gm().GoToStore([&](bool ok) { answer = ok; }));
    WaitForAnswer(run, answer);
    EXPECT_EQ(answer, std::optional<bool>(true));
    // Exactly one argument is expected, so the whole address reaches the opener in one piece.
    EXPECT_EQ(opener.Arguments(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.slowshot.game"});
}

TEST_F(PromptsTest, AHostileApplicationIdNeverReachesTheOpener) {
    StandInOpener opener;
    const std::vector<std::string> hostile = {
        "com.slowshot\"game", "com.slowshot'game", "com slowshot", "com.slowshot;rm -rf ~", "$(touch pwned)",
        "`id`", "com.slowshot&x=1", "com/../../x", "com.slowshot\ngame", "", std::string(151, 'a'),
    };
    for (const std::string& id : hostile) {
        // Set directly on the manager, past any check, so CanOpenStore and GoToStore each have to
        // refuse it themselves. The 151 letters are refused for their length alone, since a single
        // "a" is accepted below.
        run.gm().applicationId = id;
        EXPECT_FALSE(GameManager::IsValidApplicationId(id)) << id;
        EXPECT_FALSE(run.gm().CanOpenStore()) << id;
        EXPECT_FALSE(run.gm().GoToStore([](bool) {})) << id;
    }
    // Gives an opener started by mistake some frames to show itself before the check that none
    // ran.
    run.Frames(5);
    EXPECT_FALSE(opener.Ran());
    for (const char* good : {"com.slowshot.game", "Slowshot_2", "a"}) EXPECT_TRUE(GameManager::IsValidApplicationId(good));
}

} // namespace
