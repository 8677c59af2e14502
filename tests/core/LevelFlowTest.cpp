// The level lifecycle end to end on the shipped scene and levels: start-up, loading, the
// run-in, checkpoints, the level end, death and revive, and the faults mended in the flow.
#include <set>

#include "LevelTestSupport.h"
#include "core/CheckPointMap.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/FollowCamera2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "foundation/RxManager.h"
#include "ui/panels/MapPanelsUI.h"
#include "ui/panels/UIManager.h"

using namespace slowshot;

namespace {

engine::GameObject* Bullet(engine::Engine& e, const char* tag) {
    engine::GameObject* b = e.scene().CreateObject("Bullet");
    b->SetTag(tag);
    return b;
}

} // namespace

TEST_F(ShippedGame, AFreshProfileStartsLevelOneWithoutTheMenuAndWaitsForTheTap) {
    Begin(0, false);
    EXPECT_EQ(gm()->Map(), 1);
    ASSERT_TRUE(RunUntil([&] { return panels().tapPrompts > 0; })) << "the run-in never ended at the prompt";
    EXPECT_EQ(panels().mainMenus, 0);
    EXPECT_TRUE(panels().gamePlayPanel);
    EXPECT_EQ(engine->time().targetFrameRate, 60);
    ASSERT_TRUE(map() && player());
    glm::vec3 start = map()->startPoint->pointStartGame->position();
    EXPECT_NEAR(player()->transform()->position().x, start.x, 1e-4f);
    // The run-in took 10 units at 6 units a second.
    EXPECT_NEAR(now(), 10.0 / 6.0, 0.1);

    Frames(120);
    EXPECT_FALSE(player()->isPlaying);
    EXPECT_NEAR(player()->transform()->position().x, start.x, 1e-4f) << "the player moved before the tap";

    gm()->TabToPlay();
    EXPECT_TRUE(player()->isPlaying);
    Frames(30);
    EXPECT_GT(player()->transform()->position().x, start.x + 1.0f);
}

TEST_F(ShippedGame, AStoredLevelAboveOneOpensTheMenuAndPlaysFromIt) {
    Begin(3, false);
    Frames(5);
    EXPECT_EQ(panels().mainMenus, 1);
    EXPECT_EQ(map(), nullptr) << "the level must wait for the menu's play button";
    ASSERT_TRUE(gm()->CheckCanLoadMap());
    gm()->LoadMap();
    ASSERT_TRUE(RunUntil([&] { return Playing(); })) << "level 3 starts playing on arrival, no tap";
    EXPECT_EQ(panels().tapPrompts, 0);
    EXPECT_EQ(map()->currentMap, 3);
}

// The panels of a level's end and the spins draw gun pictures; their atlases are parsed and
// baked as the game's first scene loads, before its first frame, not in the frame a panel first
// draws one (nor in a level's load frames, which parse nothing on the main thread).
TEST_F(ShippedGame, TheGunPicturesAreBakedAsTheGameStarts) {
    Begin(3, true);
    engine::SpriteAtlases& atlases = engine->platform().renderer().atlases();
    for (const char* name : {"Gun", "GunSkin"}) EXPECT_TRUE(atlases.IsLoaded(name)) << name;
}

// Every shipped level plays to its end, each segment loading once and in order.
class EveryLevel : public ShippedGame, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, PlaysToTheEndLoadingEachSegmentOnceInOrder) {
    int level = GetParam();
    Begin(level, true);
    std::vector<int> segments;
    int markers = -1;
    ASSERT_TRUE(RunUntil([&] {
        if (Map* m = map()) {
            segments = m->loadedSegments();
            markers = m->NumberCheckpoints();
        }
        return gm()->IsMapFinished();
    }, 8000)) << "level " << level << " never reached its end";
    ASSERT_GE(markers, 2);
    ASSERT_LE(markers, 4);
    std::vector<int> expected;
    for (int k = 0; k <= markers; ++k) expected.push_back(k);
    EXPECT_EQ(segments, expected);
    EXPECT_EQ(engine->scene().CountObjectsOfType<CheckPointMap>(), size_t(markers + 1));
    MapRunResult r = run->RunToEnd(60);
    EXPECT_TRUE(r.completed) << r.reason;
    EXPECT_EQ(gm()->Map(), level + 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevel, ::testing::Values(1, 2, 3, 4, 5));

TEST_F(ShippedGame, TheEndFinishesTheRunAndTwoSecondsLaterEndsTheLevel) {
    Begin(1, true);
    ASSERT_TRUE(RunUntil([&] { return gm()->IsMapFinished(); }));
    double finishedAt = now();
    EXPECT_EQ(panels().winPanels, 0);
    EXPECT_EQ(gm()->Map(), 1);
    EXPECT_FALSE(gm()->followCamera->enabled()) << "the view stays where the level ended";
    ASSERT_TRUE(RunUntil([&] { return panels().winPanels > 0; }));
    EXPECT_NEAR(now() - finishedAt, 2.0, 1.5 / 60.0);
    // The win panel opens on the finished level; the counter advances right after.
    EXPECT_EQ(panels().mapWhenWinShown, 1);
    EXPECT_EQ(gm()->Map(), 2);
    EXPECT_EQ(engine->settings().GetInt("MapInGame", 0), 2);
    EXPECT_EQ(map(), nullptr) << "the level is destroyed when it ends";
}

TEST_F(ShippedGame, ALevelWithAnOfferStopsThePlayerAndOpensTheOffer) {
    Begin(4, true);
    ASSERT_TRUE(RunUntil([&] { return gm()->IsMapFinished(); }, 8000));
    EXPECT_EQ(gm()->CheckActiveShopEndMapSprite(), 1);
    EXPECT_TRUE(map()->endMap->shopGuns->activeSelf());
    EXPECT_FALSE(map()->endMap->luckyGuns->activeSelf());
    EXPECT_TRUE(player()->isFinishMap);
    EXPECT_FALSE(player()->hasActions);
    ASSERT_TRUE(RunUntil([&] { return !panels().offers.empty(); }));
    EXPECT_EQ(panels().offers.front(), MapOffer::GunShop);
}

TEST_F(ShippedGame, ALevelSharingTheBackgroundNumberKeepsTheBackground) {
    Begin(1, true);
    ASSERT_TRUE(RunUntil([&] { return map() != nullptr; }));
    engine::Ref<engine::GameObject> first = gm()->backgroundCamera->GetChild(0)->gameObject();
    EXPECT_EQ(gm()->currentBackGroundId, 1);

    // Restarting the same level keeps it too.
    gm()->RestartGame();
    ASSERT_TRUE(RunUntil([&] { return map() != nullptr; }));
    EXPECT_EQ(gm()->backgroundCamera->GetChild(0)->gameObject(), first.Get());

    // Level 2 shares background 1; level 3 has background 2.
    ASSERT_TRUE(RunUntil([&] { return map() && map()->currentMap == 2; }, 8000));
    Frames(2);
    ASSERT_TRUE(first);
    EXPECT_EQ(gm()->backgroundCamera->childCount(), 1u);
    EXPECT_EQ(gm()->backgroundCamera->GetChild(0)->gameObject(), first.Get());
    ASSERT_TRUE(RunUntil([&] { return map() && map()->currentMap == 3; }, 8000));
    Frames(2);
    EXPECT_FALSE(first) << "a new background number replaces the background";
    EXPECT_EQ(gm()->currentBackGroundId, 2);
    EXPECT_EQ(gm()->backgroundCamera->childCount(), 1u);
}

// The frame that built the level, its new background and the player, reading the sounds of the
// level, the player and its gun, was a level's longest load frame (the level bench). The level and
// the background are now built, and the sounds read, in the frame the level's load already waited
// in (a frame before it was built), and the player in the frame after, where the level was built
// and started before: the level starts in the same frame as before. Level 1 on a fresh game reads
// its sounds; level 3 has a new background, its sounds were read with level 1's.
TEST_F(ShippedGame, TheLevelItsBackgroundAndItsSoundsComeAFrameBeforeThePlayer) {
    Begin(1, true);
    const engine::AudioSystem& audio = engine->platform().audio();
    // Level 1's chimes and the offer's music, the player's landing, the first gun's shot.
    const std::vector<std::string> sounds{"Audio/Checkpoint", "Audio/MusicOffer", "Audio/Land", "Audio/Shot"};
    for (int level : {1, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        engine::Transform* bg = gm()->backgroundCamera.Get();
        ASSERT_TRUE(bg);
        auto shown = [&]() -> const engine::GameObject* {
            return bg->childCount() ? bg->GetChild(bg->childCount() - 1)->gameObject() : nullptr;
        };
        const engine::GameObject* oldLevel = gm()->currentObjectMap.Get();
        const engine::GameObject* oldBackground = shown();
        const void* oldPlayer = gm()->player.Get();
        int backgroundFrame = -1, levelFrame = -1, playerFrame = -1;
        std::vector<std::string> unread; // when the player is built
        for (int frame = 0; frame < 20000 && playerFrame < 0; ++frame) {
            std::vector<std::string> notYet;
            for (const std::string& s : sounds)
                if (!audio.ClipRead(s)) notYet.push_back(s);
            run->Step();
            if (backgroundFrame < 0 && shown() != oldBackground) backgroundFrame = frame;
            const engine::GameObject* built = gm()->currentObjectMap.Get();
            if (levelFrame < 0 && built && built != oldLevel) levelFrame = frame;
            if (levelFrame >= 0 && gm()->player.Get() && gm()->player.Get() != oldPlayer) {
                playerFrame = frame;
                unread = notYet;
                ASSERT_TRUE(map());
                EXPECT_EQ(map()->currentMap, level) << "the level starts with its player";
            }
        }
        ASSERT_GE(playerFrame, 0) << "the level never started";
        EXPECT_EQ(backgroundFrame, playerFrame - 1) << "the new background, a frame before the player";
        EXPECT_EQ(levelFrame, playerFrame - 1) << "the level, a frame before the player";
        EXPECT_TRUE(unread.empty()) << "read in the player's frame: " << ::testing::PrintToString(unread);
        if (level == 1) ASSERT_TRUE(RunUntil([&] { return gm()->Map() == 3 && !map(); }, 20000));
    }
}

TEST_F(ShippedGame, KilledInSegmentTwoTheRevivedPlayerStandsAtCheckpointTwoWithTheSegmentFresh) {
    Begin(1, false);
    run->AddShooter(/*answerPanels=*/false);
    ASSERT_TRUE(RunUntil([&] { return panels().tapPrompts > 0; }));
    gm()->TabToPlay();
    ASSERT_TRUE(ReachCheckpoint(2));
    Checkpoint* second = map()->listCheckpoint[1].Get();
    glm::vec3 spawn = second->pointSpawn->position();
    ASSERT_TRUE(RunUntil([&] { return player()->transform()->position().x > spawn.x + 2.0f; }));
    engine::Ref<engine::GameObject> segment2 = map()->listCheckpointObj.back();
    ASSERT_EQ(map()->loadedSegments().back(), 2);
    int securedBefore = gm()->moneyCacheInMap;
    int segmentBefore = gm()->moneyCacheInCurrentCheckpoint;
    gm()->AddMoneyKillEnemyInCheckpoint(); // two enemies of segment 2 shot
    gm()->AddMoneyKillEnemyInCheckpoint();
    ASSERT_EQ(gm()->moneyCacheInCurrentCheckpoint, segmentBefore + 20);

    engine::Ref<slowshot::PlayerController> dead = player();
    dead->OnHit(Bullet(*engine, "BulletEnemy"));
    EXPECT_TRUE(dead->isDie);
    ASSERT_TRUE(RunUntil([&] { return panels().revivePanels > 0; }));
    EXPECT_FALSE(gm()->gameObject()->activeSelf()) << "the level freezes behind the revive panel";

    int prompts = panels().tapPrompts;
    engine::Ref<engine::GameObject> deadObject = dead->gameObject();
    gm()->PlayerReSpawn();
    EXPECT_TRUE(gm()->gameObject()->activeSelf());
    // The level wakes without the two copies it replaces: waking them only to destroy them at
    // the end of the frame made the revive's frame the longest of a level's loads.
    ASSERT_TRUE(segment2 && deadObject);
    EXPECT_FALSE(segment2->activeInHierarchy()) << "the segment being replaced stays asleep";
    EXPECT_FALSE(deadObject->activeInHierarchy()) << "the player being replaced stays asleep";
    EXPECT_TRUE(map()->gameObject()->activeInHierarchy());
    EXPECT_TRUE(map()->listCheckpointObj.front()->activeInHierarchy()) << "the segments kept wake";
    ASSERT_TRUE(RunUntil([&] { return !map()->IsLoadingSegment(); }));
    Frames(1);
    EXPECT_FALSE(segment2) << "the segment the player died in is destroyed";
    EXPECT_FALSE(dead) << "a revive replaces the player";
    EXPECT_EQ(map()->loadedSegments(), (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(map()->listCheckpointObj.back());
    ASSERT_NE(player(), nullptr);
    EXPECT_NEAR(glm::length(player()->transform()->position() - spawn), 0.0f, 1e-4f);
    EXPECT_EQ(gm()->moneyCacheInCurrentCheckpoint, 0) << "the coins of the replayed segment are gone";
    EXPECT_EQ(gm()->moneyCacheInMap, securedBefore);
    EXPECT_EQ(panels().tapPrompts, prompts + 1);
    EXPECT_FALSE(player()->isPlaying);
    EXPECT_FALSE(player()->isRunNextMap) << "no run-in after a revive";
    EXPECT_TRUE(second->green->activeSelf()) << "reached markers stay green";

    gm()->TabToPlay();
    MapRunResult r = run->RunToEnd(60);
    EXPECT_TRUE(r.completed) << r.reason;
}

TEST_F(ShippedGame, ARestartPaysNoCoinsEarnedBeforeIt) {
    Begin(1, false);
    ASSERT_TRUE(RunUntil([&] { return panels().tapPrompts > 0; }));
    gm()->TabToPlay();
    Frames(30);
    gm()->AddMoneyKillEnemyInCheckpoint();
    player()->OnHit(Bullet(*engine, "Bullet"));
    ASSERT_TRUE(RunUntil([&] { return panels().revivePanels > 0; }));
    // Started again: the level is built a frame before its player, which comes as it starts.
    auto started = [&] { return map() != nullptr && player() != nullptr; };
    gm()->RestartGame();
    ASSERT_TRUE(RunUntil(started));
    EXPECT_EQ(gm()->moneyCacheInCurrentCheckpoint, 0);
    EXPECT_EQ(gm()->moneyCacheInMap, 0);
    EXPECT_EQ(gm()->numberDie, 0);

    // Leaving a level by the menu and playing it again does not pay them either.
    gm()->AddMoneyKillEnemyInCheckpoint();
    gm()->DestroyMapCurrent();
    gm()->LoadMap();
    ASSERT_TRUE(RunUntil(started));
    EXPECT_EQ(gm()->moneyCacheInCurrentCheckpoint, 0);
}

TEST_F(ShippedGame, ABulletAfterTheEndKillsButNoLongerFailsTheLevel) {
    Begin(1, true);
    ASSERT_TRUE(RunUntil([&] { return gm()->IsMapFinished(); }));
    player()->OnHit(Bullet(*engine, "BulletEnemy"));
    EXPECT_TRUE(player()->isDie) << "a bullet that hits after the end still kills";
    ASSERT_TRUE(RunUntil([&] { return panels().winPanels > 0; }));
    EXPECT_EQ(panels().revivePanels, 0);
    EXPECT_EQ(gm()->Map(), 2);
}

TEST_F(ShippedGame, DyingInSlowMotionLeavesTheRevivePanelAtFullSpeed) {
    Begin(1, false);
    ASSERT_TRUE(RunUntil([&] { return panels().tapPrompts > 0; }));
    gm()->TabToPlay();
    // Past the tutorial stop (time held at 0 until a touch), into the first slow-motion dip.
    ASSERT_TRUE(TouchThroughTutorialStop());
    ASSERT_TRUE(RunUntil([&] { return engine->time().timeScale < 0.5f; }));
    player()->OnHit(Bullet(*engine, "NTN"));
    float lowest = 1.0f;
    ASSERT_TRUE(RunUntil([&] {
        lowest = std::min(lowest, engine->time().timeScale);
        return panels().revivePanels > 0;
    }));
    EXPECT_GT(lowest, 0.0f) << "the death slow motion must never stop time";
    EXPECT_LT(lowest, 0.5f);
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    Frames(30);
    EXPECT_EQ(engine->time().timeScale, 1.0f);
}

TEST_F(ShippedGame, LeavingWhileTheLevelLoadsLeavesNothingBehind) {
    Begin(1, false);
    Frames(1); // the manager's first frame: the level load is under way
    ASSERT_TRUE(gm()->IsLoadingMap());
    gm()->DestroyMapCurrent(); // pause, then home
    Frames(30);
    EXPECT_EQ(engine->scene().CountObjectsOfType<Map>(), 0u);
    EXPECT_EQ(engine->scene().CountObjectsOfType<slowshot::PlayerController>(), 0u);
    EXPECT_FALSE(gm()->IsLoadingMap());

    gm()->LoadMap();
    ASSERT_TRUE(RunUntil([&] { return panels().tapPrompts > 0; }));
    EXPECT_EQ(engine->scene().CountObjectsOfType<Map>(), 1u);
    EXPECT_EQ(engine->scene().CountObjectsOfType<slowshot::PlayerController>(), 1u);
}

TEST_F(ShippedGame, SegmentsAskedForWhileOneLoadsArriveInOrder) {
    Begin(1, false);
    ASSERT_TRUE(RunUntil([&] { return panels().tapPrompts > 0 && !map()->IsLoadingSegment(); }));
    std::vector<engine::GameObject*> handed;
    // Two checkpoints reached in quick succession.
    map()->PreLoadCheckPoint(1);
    map()->PreLoadCheckPoint(2);
    ASSERT_TRUE(RunUntil([&] { return !map()->IsLoadingSegment(); }));
    EXPECT_EQ(map()->loadedSegments(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(player()->parentAction.Get(), map()->listCheckpointObj.back()->transform()->GetChild(0)->gameObject())
        << "the last requested segment's list is the player's";
}

TEST_F(ShippedGame, PlayIsRefusedPastTheLastLevel) {
    Begin(0, false);
    std::vector<std::string> notices;
    auto sub = RxManager::ActionNotice.Subscribe([&](const std::string& m) { notices.push_back(m); });
    // The last level shipped plays; the one after it and anything past the cap do not (with the
    // whole game shipped the one after the last is the one past the cap).
    auto shipped = [&](int n) { return engine->resources().Exists("Map/Map " + std::to_string(n), engine::ResourceKind::Template); };
    int last = 1;
    while (shipped(last + 1)) ++last;
    ASSERT_LE(last, GameManager::MAP_MAX);
    struct Case { int map; bool playable; };
    for (Case c : {Case{last, true}, Case{last + 1, false}, Case{GameManager::MAP_MAX + 1, false}}) {
        gm()->SetMap(c.map);
        notices.clear();
        EXPECT_EQ(gm()->CheckCanLoadMap(), c.playable) << c.map;
        EXPECT_EQ(notices, c.playable ? std::vector<std::string>{} : std::vector<std::string>{"Coming Soon!"});
    }
    sub.Dispose();
}

TEST_F(ShippedGame, BackgroundBandsPickTheFirstBandAtOrAboveTheLevel) {
    Begin(0, false);
    gm()->backGroundByLevel = {{10, 1}, {20, 2}};
    struct Case { int map, bg; };
    for (Case c : {Case{1, 1}, Case{10, 1}, Case{11, 2}, Case{20, 2}, Case{21, 1}})
        EXPECT_EQ(gm()->GetBackgroundIdByMap(c.map), c.bg) << c.map;
    gm()->backGroundByLevel.clear();
    EXPECT_EQ(gm()->GetBackgroundIdByMap(5), 1);
}

TEST_F(ShippedGame, DelayedCallsRunInGameTimeAndStopWithTheManager) {
    Begin(3, false); // at the menu: no level touches the time scale
    int byTime = 0, onFrame = 0;
    gm()->DelayOnframe([&] { ++onFrame; });
    gm()->DelayByTime(0.5f, [&] { ++byTime; });
    Frames(1);
    EXPECT_EQ(onFrame, 1);
    engine->time().timeScale = 0.5f;
    Frames(40); // 40 frames at half speed: 0.33 s of game time
    EXPECT_EQ(byTime, 0);
    Frames(30);
    EXPECT_EQ(byTime, 1);
    engine->time().timeScale = 1.0f;
    gm()->DelayByTime(0.1f, [&] { ++byTime; });
    gm()->gameObject()->SetActive(false);
    Frames(30);
    EXPECT_EQ(byTime, 1);
}

TEST_F(ShippedGame, KilledBeforeTheFirstCheckpointTheRevivedPlayerStandsAtTheStart) {
    Begin(1, false);
    ASSERT_TRUE(RunUntil([&] { return panels().tapPrompts > 0; }));
    gm()->TabToPlay();
    Frames(60);
    gm()->moneyCacheInMap = 40; // as if paid by an earlier attempt: a revive at the start drops it
    gm()->AddMoneyKillEnemyInCheckpoint();
    engine::Ref<engine::GameObject> segment0 = map()->listCheckpointObj.front();
    player()->OnHit(Bullet(*engine, "BulletEnemy"));
    ASSERT_TRUE(RunUntil([&] { return panels().revivePanels > 0; }));
    gm()->PlayerReSpawn();
    ASSERT_TRUE(RunUntil([&] { return !map()->IsLoadingSegment(); }));
    Frames(1);
    EXPECT_FALSE(segment0);
    EXPECT_EQ(map()->loadedSegments(), (std::vector<int>{0}));
    glm::vec3 start = map()->startPoint->pointStartGame->position();
    EXPECT_NEAR(glm::length(player()->transform()->position() - start), 0.0f, 1e-4f);
    EXPECT_FALSE(player()->isRunNextMap);
    EXPECT_EQ(gm()->moneyCacheInMap, 0);
    EXPECT_EQ(gm()->moneyCacheInCurrentCheckpoint, 0);
    EXPECT_EQ(player()->checkpointCache.Get(), map()->parentCheckPoint->GetChild(0)->gameObject());
}

// The menus' level calls reach the manager through the panel manager, and the level flow's
// panels are the panel manager's when nothing else was registered.
TEST_F(ShippedGame, APanelManagerInTheSceneCarriesTheLevelFlow) {
    ASSERT_NE(engine->Instantiate(MapRun::kFirstScene), nullptr);
    UIManager* ui = engine->scene().CreateObject("UIManager")->AddComponent<UIManager>();
    run->AddShooter(/*answerPanels=*/false);
    Frames(1);
    ASSERT_TRUE(ui->loadMap && ui->checkCanLoadMap && ui->tabToPlay && ui->destroyMapCurrent);
    EXPECT_NE(dynamic_cast<MapPanelsUI*>(gm()->MapPanelsOrNull()), nullptr);
    ASSERT_TRUE(RunUntil([&] { return player() && !player()->isRunNextMap && map(); }));
    Frames(30);
    EXPECT_FALSE(player()->isPlaying) << "level 1 waits for the tap";
    ui->tabToPlay();
    EXPECT_TRUE(player()->isPlaying);
    gm()->ResetNumberBulletRemain(); // what the gameplay panel does when it opens
    // No win panel in this build: the level ends back at the menu, the counter advanced.
    ASSERT_TRUE(RunUntil([&] { return gm()->Map() == 2; }, 8000));
    Frames(2);
    EXPECT_EQ(map(), nullptr);
    EXPECT_EQ(player(), nullptr);
    gm()->SetMap(101);
    EXPECT_FALSE(ui->checkCanLoadMap());
}

TEST_F(ShippedGame, ARunOfALevelThatDoesNotExistFailsAndSaysWhy) {
    engine::LogCapture log;
    // Every level of the tables' 100 is shipped: the one past them has no level file, and the
    // game does not even look for it (the counter past the cap is "Coming Soon!").
    Begin(GameManager::MAP_MAX + 1, true);
    MapRunResult r = run->RunToEnd(30);
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(r.reason, "level 101 never loaded");
    EXPECT_FALSE(log.Contains("Map/Map 101"));
}

// From the level's request to its end, the level, its background, the player and every segment
// are built without a parse on the main thread: the loader prepared with each template the
// guns, skeletons and templates its soldiers, pickups and player load when they wake. With
// that preparation off (the loads as they were) the first soldiers parse them in the frame
// their segment is built.
TEST_F(ShippedGame, APlayedLevelParsesNothingOnTheMainThread) {
    struct Case { int level; bool prepare; };
    for (Case c : {Case{1, true}, Case{4, true}, Case{10, true}, Case{100, true}, Case{4, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.prepare ? "" : ", needs not prepared"));
        run.reset();
        engine.reset();
        engine = MakeShippedGameEngine(profile.path(), audio);
        RegisterMapRunTypes(engine->types());
        run = std::make_unique<MapRun>(*engine);
        engine->resources().SetPrepareNeeds(c.prepare);
        Begin(c.level, true);
        const uint64_t before = engine->resources().mainThreadBuilds();
        ASSERT_TRUE(RunUntil([&] { return gm()->Map() > c.level; }, 20000));
        const uint64_t parsed = engine->resources().mainThreadBuilds() - before;
        if (c.prepare) EXPECT_EQ(parsed, 0u) << "the last: " << engine->resources().lastMainThreadBuild();
        else EXPECT_GT(parsed, 0u);
    }
}
