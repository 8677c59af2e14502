// The parts of a level on their own: segment roots kept inside a level, checkpoint
// markers and who may trigger them, the end's offer signs and the level label.
#include "LevelTestSupport.h"
#include "core/CheckPointMap.h"
#include "core/TextLevel.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/TextRenderer.h"

using namespace slowshot;

// Both objects carry a CheckPointMap; what differs is that one is created directly in the scene
// and the other comes from engine->Instantiate.
TEST_F(ShippedGame, SegmentCopiesKeptInALevelRemoveThemselvesButLoadedSegmentsStay) {
    Begin(3, false);
    engine::GameObject* kept = engine->scene().CreateObject("Check Point 0");
    kept->AddComponent<CheckPointMap>();
    engine::GameObject* loaded = engine->Instantiate("Checkpoint/Map 1/Check Point 0");
    ASSERT_NE(loaded, nullptr);
    // Taken before the frame runs: a Ref turns false once its object is destroyed, while the raw
    // pointer `kept` would dangle.
    engine::Ref<engine::GameObject> keptRef = kept, loadedRef = loaded;
    Frames(1);
    EXPECT_FALSE(keptRef);
    EXPECT_TRUE(loadedRef);
}

TEST_F(ShippedGame, OnlyThePlayerTriggersACheckpointAndOnlyOnce) {
    Begin(0, false);
    ASSERT_TRUE(RunUntil([&] { return panels().tapPrompts > 0; }));
    Checkpoint* first = map()->parentCheckPoint->GetChild(0)->gameObject()->GetComponent<Checkpoint>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->red->activeSelf());
    EXPECT_FALSE(first->green->activeSelf());

    struct Case { const char* tag; bool counts; };
    // The cases share one checkpoint, so their order matters: the two enemy tags must leave it
    // unspent for the first Player, and the second Player must find it spent.
    for (Case c : {Case{"Enemy", false}, Case{"BulletEnemy", false}, Case{"Player", true}, Case{"Player", false}}) {
        SCOPED_TRACE(c.tag);
        engine::GameObject* g = engine->scene().CreateObject("Visitor");
        g->SetTag(c.tag);
        auto* box = g->AddComponent<engine::BoxCollider2D>();
        size_t before = map()->listCheckpoint.size();
        // Refilled on every pass so that a repeated payout would show: the first Player moves 30
        // into moneyCacheInMap, the second must add 0 although 30 is waiting again.
        gm()->moneyCacheInCurrentCheckpoint = 30;
        int secured = gm()->moneyCacheInMap;
        // Called directly, without a physics step, so a disabled trigger box cannot hide a repeat;
        // the handler itself has to refuse it.
        first->OnTriggerEnter2D(box);
        EXPECT_EQ(map()->listCheckpoint.size(), before + (c.counts ? 1 : 0));
        EXPECT_EQ(gm()->moneyCacheInMap, secured + (c.counts ? 30 : 0));
        engine->scene().DestroyImmediate(g);
    }
    EXPECT_TRUE(first->green->activeSelf());
    EXPECT_FALSE(first->red->activeSelf());
    EXPECT_FALSE(first->boxTrigger->enabled());
    // The next target is marker 2; segment 1 is on its way.
    EXPECT_EQ(player()->checkpointCache.Get(), map()->parentCheckPoint->GetChild(1)->gameObject());
    ASSERT_TRUE(RunUntil([&] { return !map()->IsLoadingSegment(); }));
    EXPECT_EQ(map()->loadedSegments(), (std::vector<int>{0, 1}));
}

TEST_F(ShippedGame, TheEndShowsTheSignOfTheLevelsOffer) {
    Begin(3, false);
    // The shipped tables: level 4 opens the gun shop, 7 a lucky gun draw, 10 a gun-skin spin.
    struct Case { int level, sign; };
    for (Case c : {Case{1, 0}, Case{4, 1}, Case{7, 2}, Case{10, 2}, Case{14, 3}}) {
        SCOPED_TRACE(c.level);
        // The counter is set before the level is created; the same map is used for every case, so
        // only the counter can change the sign.
        gm()->SetMap(c.level);
        EXPECT_EQ(gm()->CheckActiveShopEndMapSprite(), c.sign);
        engine::GameObject* level = engine->Instantiate("Map/Map 1");
        Frames(1);
        EndMap* end = level->GetComponent<Map>()->endMap.Get();
        EXPECT_EQ(end->indexShop, c.sign);
        // At most one sign is active: level 4 gives 1 and shows shopGuns alone, level 1 gives 0
        // and hides all three.
        EXPECT_EQ(end->shopGuns->activeSelf(), c.sign == 1);
        EXPECT_EQ(end->luckyGuns->activeSelf(), c.sign == 2);
        EXPECT_EQ(end->spinSkinGuns->activeSelf(), c.sign == 3);
        engine->scene().DestroyImmediate(level);
    }
}

TEST_F(ShippedGame, TheLevelLabelNamesTheLevelCounter) {
    Begin(3, false);
    gm()->SetMap(42);
    engine::GameObject* g = engine->scene().CreateObject("Label");
    // Kept inactive while the components are added, so that TextLevel wakes with the TextRenderer
    // already beside it. No frame is stepped afterwards: activation alone must write the text.
    g->SetActive(false);
    auto* text = g->AddComponent<engine::TextRenderer>();
    g->AddComponent<TextLevel>();
    g->SetActive(true);
    EXPECT_EQ(text->text, "LEVEL 42");
}
