// The game as a player meets it, headless: the first scene with its real shell, a real
// settings store in a profile folder of its own, and pointer taps on the real buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/GameTypes.h"
#include "autoplay/MapRun.h"
#include "core/GameManager.h"
#include "core/Map.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/RxManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/actions/ActionTypes.h"
#include "gameplay/player/CameraUtilityTypes.h"
#include "gameplay/player/PlayerController.h"
#include "services/ServiceTypes.h"
#include "ui/UiTypes.h"
#include "ui/panels/GamePlayPanel.h"
#include "ui/panels/LevelChildUI.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/WinPanel.h"
#include "ui/panels/WinPanel.h"

#include "support/EngineConfigIn.h"
#include "support/TempDirectory.h"

using namespace slowshot;

namespace {

engine::EngineConfig Config(const std::filesystem::path& profile) {
    engine::EngineConfig c = ConfigIn(profile);
    c.platform.audio = engine::AudioMode::Dummy;
    return c;
}

/// The game of the executable in a profile: the first scene and its shell, nobody playing.
class Game {
public:
    explicit Game(const std::filesystem::path& profile, int level = 0) : engine(Config(profile)), run(engine) {
        slowshot::RegisterServiceTypes(engine.types());
        RegisterGameTypes(engine.types());
        slowshot::RegisterActionTypes(engine.types());
        slowshot::RegisterCameraUtilityTypes(engine.types());
        RegisterUiTypes(engine.types(), false);
        RegisterMapRunTypes(engine.types());
        run.shell = true;
        std::string error;
        started = run.Begin(level, /*autoPlay=*/false, error);
        EXPECT_TRUE(started) << error;
        // The bot shoots the soldiers; the panels are the test's to press.
        if (started) run.AddShooter(/*answerPanels=*/false);
    }
    engine::Engine engine;
    MapRun run;
    bool started = false;

    UIManager& ui() { return *UIManager::Instance(); }
    GameManager& gm() { return *GameManager::Instance(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) run.Step();
    }
    /// Steps until `ready` holds; false after `maxFrames`.
    template <class F> bool StepUntil(F ready, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (ready()) return true;
            run.Step();
        }
        return ready();
    }
    /// A pointer tap on the centre of an object's rectangle, and the frame that takes it.
    void Tap(engine::GameObject* target) {
        ASSERT_NE(target, nullptr);
        auto* rect = target->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rect, nullptr);
        engine.platform().input().Tap(rect->screenRect().center());
        run.Step();
    }
    void Tap(engine::GameObject* panel, const std::string& path) {
        ASSERT_NE(panel, nullptr);
        engine::Transform* t = panel->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        Tap(t->gameObject());
    }
    bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    engine::GameObject* Prompt() { return ui().GetGamePlay()->tapToPlay.Get(); }
    /// The strip entry marked current, by its number.
    int CurrentOnStrip() {
        engine::Transform* strip = ui().GetMainMenu()->listChildUILevel.Get();
        int current = 0;
        for (size_t i = 0; i < strip->childCount(); ++i) {
            auto* e = strip->GetChild(i)->gameObject()->GetComponent<LevelChildUI>();
            if (e->current->activeSelf()) {
                EXPECT_EQ(current, 0) << "two levels marked current";
                current = std::stoi(e->textLevel->text);
            }
        }
        return current;
    }
};

TEST(ShellEndToEnd, AFreshProfilePlaysLevelOneWithoutAMenuThenTheMenuShowsLevelTwo) {
    TempDirectory dir;
    Game g(dir.path());
    ASSERT_TRUE(g.started);
    g.Frames(1);
    EXPECT_FALSE(g.Shown(g.ui().mainMenuPanel));
    EXPECT_TRUE(g.Shown(g.ui().gamePlayPanel));
    EXPECT_EQ(g.gm().Map(), 1);

    // The run-in ends at the tap-to-play prompt; the player waits for the tap.
    ASSERT_TRUE(g.StepUntil([&] { return g.Prompt()->activeInHierarchy(); }, 600));
    g.Frames(30);
    ASSERT_NE(g.gm().player.Get(), nullptr);
    EXPECT_FALSE(slowshot::PlayerController::Of(&g.gm())->isPlaying);
    g.Tap(g.Prompt());
    g.Frames(1);
    EXPECT_FALSE(g.Prompt()->activeInHierarchy());
    EXPECT_TRUE(slowshot::PlayerController::Of(&g.gm())->isPlaying);
    EXPECT_FALSE(g.Shown(g.ui().mainMenuPanel));

    // The first gunman comes with the tutorial stop: time stands still, the hint shows, and
    // nothing moves until a touch; the touch gives back the time scale the stop took.
    engine::GameObject* hint = g.ui().GetGamePlay()->tutorial.Get();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(g.StepUntil([&] { return hint->activeInHierarchy(); }, 600)) << "level 1 never stopped for its tutorial";
    EXPECT_EQ(g.engine.time().timeScale, 0.0f);
    glm::vec3 stoppedAt = g.gm().player->transform()->position();
    g.Frames(20); // the test's own touch comes before the bot's (half a second)
    EXPECT_EQ(g.gm().player->transform()->position(), stoppedAt) << "the player moved during the tutorial stop";
    g.Tap(hint);
    EXPECT_FALSE(hint->activeInHierarchy());
    EXPECT_GT(g.engine.time().timeScale, 0.0f);
    g.Frames(10);
    EXPECT_NE(g.gm().player->transform()->position(), stoppedAt);

    MapRunResult r = g.run.RunToEnd();
    ASSERT_TRUE(r.completed) << r.reason;
    EXPECT_EQ(g.gm().Map(), 2);
    // The win panel opens over the finished level; its Next button leaves for the menu.
    ASSERT_TRUE(g.StepUntil([&] { return g.Shown(g.ui().winPanel); }, 600));
    auto* win = g.ui().winPanel->GetComponent<WinPanel>();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(g.StepUntil([&] { return win->buttonNext && win->buttonNext->gameObject()->activeInHierarchy(); }, 600));
    g.Frames(30);
    g.Tap(win->buttonNext->gameObject());
    ASSERT_TRUE(g.StepUntil([&] { return g.Shown(g.ui().mainMenuPanel); }, 600));
    g.Frames(2);
    ASSERT_TRUE(g.Shown(g.ui().mainMenuPanel));
    EXPECT_FALSE(g.Shown(g.ui().gamePlayPanel));
    EXPECT_EQ(g.CurrentOnStrip(), 2);
    EXPECT_EQ(g.gm().currentMap.Get(), nullptr);
}

// A level counter the profile file holds out of range (or as text) is corrected as the game
// starts, logged once with both values: the game starts on a sound level, never on a menu whose
// Play finds no level file, and the level strip never counts past the largest int.
TEST(ShellEndToEnd, ABadStoredLevelCounterStartsTheGameOnASoundLevel) {
    struct Case {
        const char* what;
        void (*write)(engine::SettingsStore&);
        int level;           // where the game starts
        const char* logged;  // the correction, naming the key and both values
    };
    const Case cases[] = {
        {"0", [](engine::SettingsStore& s) { s.SetInt("MapInGame", 0); }, 1, "MapInGame held 0, outside 1 to 101; corrected to 1"},
        {"-5", [](engine::SettingsStore& s) { s.SetInt("MapInGame", -5); }, 1, "MapInGame held -5, outside 1 to 101; corrected to 1"},
        {"text", [](engine::SettingsStore& s) { s.SetString("MapInGame", "level 9"); }, 1,
         "MapInGame held the text \"level 9\", outside 1 to 101; corrected to 1"},
        {"INT_MAX", [](engine::SettingsStore& s) { s.SetInt("MapInGame", 2147483647); }, GameManager::MAP_MAX + 1,
         "MapInGame held 2147483647, outside 1 to 101; corrected to 101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory dir;
        {
            auto file = engine::SettingsStore::Open(dir.path() / "profile.db");
            c.write(*file);
            ASSERT_TRUE(file->Save());
        }
        engine::LogCapture log;
        Game g(dir.path()); // level 0: the game plays what the profile holds
        ASSERT_TRUE(g.started);
        g.Frames(2);
        EXPECT_EQ(g.gm().Map(), c.level);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.logged));
        EXPECT_EQ(engine::SettingsStore::Open(dir.path() / "profile.db")->GetInt("MapInGame", -1), c.level)
            << "the correction is saved";
        if (c.level == 1) {
            // The first level starts at once, from its tap-to-play prompt.
            EXPECT_FALSE(g.Shown(g.ui().mainMenuPanel));
            ASSERT_TRUE(g.StepUntil([&] { return g.gm().currentMap.Get() != nullptr; }, 600));
        } else {
            // Past the last level: the menu, its strip from 101, and Play says "Coming Soon!".
            ASSERT_TRUE(g.Shown(g.ui().mainMenuPanel));
            EXPECT_EQ(g.CurrentOnStrip(), c.level);
            std::vector<std::string> notices;
            auto sub = RxManager::ActionNotice.Subscribe([&](const std::string& m) { notices.push_back(m); });
            g.Tap(g.ui().mainMenuPanel.Get(), "Play");
            g.Frames(60);
            sub.Dispose();
            EXPECT_EQ(notices, std::vector<std::string>{"Coming Soon!"});
            EXPECT_EQ(g.gm().currentMap.Get(), nullptr);
        }
        EXPECT_FALSE(log.Contains("has no level file")) << "the menu looked for a level that is not there";
    }
}

TEST(ShellEndToEnd, PlayStartsLevelTwoBehindTheTransitionAndPauseHomeReturnsWithoutPaying) {
    TempDirectory dir;
    Game g(dir.path(), 2);
    ASSERT_TRUE(g.started);
    g.Frames(2);
    ASSERT_TRUE(g.Shown(g.ui().mainMenuPanel));
    EXPECT_FALSE(g.Shown(g.ui().gamePlayPanel));
    EXPECT_EQ(g.CurrentOnStrip(), 2);
    EXPECT_EQ(g.gm().currentMap.Get(), nullptr);
    EXPECT_FALSE(g.gm().IsLoadingMap());
    int coins = g.gm().GetMoneyCurrent();

    g.Tap(g.ui().mainMenuPanel.Get(), "Play");
    ASSERT_TRUE(g.Shown(g.ui().transitionPanel));
    // The menu stays up behind the cover until its midpoint; then the level loads.
    EXPECT_TRUE(g.Shown(g.ui().mainMenuPanel));
    EXPECT_FALSE(g.gm().IsLoadingMap());
    ASSERT_TRUE(g.StepUntil([&] { return !g.Shown(g.ui().mainMenuPanel); }, 120));
    EXPECT_TRUE(g.Shown(g.ui().transitionPanel));
    EXPECT_TRUE(g.Shown(g.ui().gamePlayPanel));
    ASSERT_TRUE(g.StepUntil([&] { return g.gm().currentMap.Get() != nullptr; }, 300));
    EXPECT_EQ(g.gm().Map(), 2);
    ASSERT_TRUE(g.StepUntil([&] { return !g.Shown(g.ui().transitionPanel); }, 300));

    // Past the first level the player runs on from the run-in, with no prompt.
    ASSERT_TRUE(g.StepUntil([&] { return g.gm().player && slowshot::PlayerController::Of(&g.gm())->isPlaying; }, 600));
    EXPECT_FALSE(g.Prompt()->activeInHierarchy());
    g.Frames(300);
    ASSERT_NE(g.gm().currentMap.Get(), nullptr);
    // Two more enemies down in this segment: their coins wait in the level's cache until the
    // level is won.
    g.gm().AddMoneyKillEnemyInCheckpoint();
    g.gm().AddMoneyKillEnemyInCheckpoint();
    int cached = g.gm().moneyCacheInMap + g.gm().moneyCacheInCurrentCheckpoint;
    ASSERT_GT(cached, 0);

    g.Tap(g.ui().gamePlayPanel.Get(), "Pause");
    ASSERT_TRUE(g.Shown(g.ui().pausePanel));
    EXPECT_EQ(g.engine.time().timeScale, 0.0f);
    g.Frames(10);
    g.Tap(g.ui().pausePanel.Get(), "Board/Home");
    EXPECT_TRUE(g.Shown(g.ui().mainMenuPanel));
    EXPECT_FALSE(g.Shown(g.ui().gamePlayPanel));
    EXPECT_FALSE(g.Shown(g.ui().pausePanel));
    EXPECT_EQ(g.gm().currentMap.Get(), nullptr);
    EXPECT_EQ(g.gm().player.Get(), nullptr);
    g.Frames(180);
    EXPECT_FLOAT_EQ(g.engine.time().timeScale, 1.0f);
    EXPECT_EQ(g.gm().Map(), 2);
    EXPECT_EQ(g.CurrentOnStrip(), 2);
    EXPECT_EQ(g.gm().GetMoneyCurrent(), coins) << "the level's " << cached << " coins were paid";
    EXPECT_EQ(g.gm().currentMap.Get(), nullptr) << "a level came back behind the menu";

    // The next play starts the level afresh: the abandoned attempt's coins are gone.
    g.Tap(g.ui().mainMenuPanel.Get(), "Play");
    ASSERT_TRUE(g.StepUntil([&] { return g.gm().player && slowshot::PlayerController::Of(&g.gm())->isPlaying; }, 900));
    EXPECT_EQ(g.gm().moneyCacheInMap + g.gm().moneyCacheInCurrentCheckpoint, 0);
    EXPECT_EQ(g.gm().GetMoneyCurrent(), coins);
}

} // namespace
