// The player's own frames in a level allocate nothing: the start of a segment's actions and a
// gun taken from a pickup (the take, the pickup's destruction at the end of that frame, and the
// swap when the running animation completes). What they need is made while the level loads.
#include "../PlayerFixture.h"

#include "gameplay/enemies/TriggerEvent.h"
#include "gameplay/hazards/GunItem.h"

#include "support/AllocationCounter.h"

namespace {

/// A run of `count` actions under an inactive root, ready to be handed to the player.
engine::GameObject* Actions(engine::Engine& e, int count) {
    engine::GameObject* root = e.scene().CreateObject("Actions");
    root->SetActive(false);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* g = e.scene().CreateObject("Action", root->transform());
        g->transform()->SetPosition({6.0f * float(i), 0.0f, 0.0f});
        g->AddComponent<slowshot::RunAction>()->endPoint = {6.0f * float(i + 1), 0.0f};
    }
    root->SetActive(true);
    return root;
}

class PlayerFrameTest : public PlayerTest {};

// A segment's actions are handed over as it is built (a load frame); the player collects them
// when the player starts them, in a level frame (the tap to play, the next segment reached).
TEST_F(PlayerFrameTest, StartingASegmentsActionsAllocatesNothing) {
    struct Case { const char* what; int actions; };
    for (Case c : {Case{"one action", 1}, Case{"a long segment", 24}}) {
        SCOPED_TRACE(c.what);
        FreshPlayer();
        engine::GameObject* root = Actions(*e, c.actions);
        player->SetParrentAction(root);
        ASSERT_TRUE(CounterSeesAnAllocation());
        const long before = allocations.load();
        player->PlayGame();
        EXPECT_EQ(allocations.load() - before, 0);
        EXPECT_EQ(player->actions.size(), size_t(c.actions));
    }
}

// A pickup is built with its segment while the level loads; the frames from the shot that takes
// it to the frame after its gun is in the player's hands allocate nothing. Levels place a second
// pickup of the same gun further on: taken with that gun in the hands, it changes nothing either.
TEST_F(PlayerFrameTest, TakingAGunPickupAndSwappingItInAllocatesNothing) {
    gm->player = player;
    player->SetParrentAction(Actions(*e, 10));
    player->PlayGame();
    Frames(3);
    const int equipped = player->refCharacter->gunR->idGun;
    engine::GameObject* shot = e->scene().CreateObject("BulletPlayer");
    shot->SetTag("BulletPlayer");
    for (const char* what : {"a new gun", "the gun held already"}) {
        SCOPED_TRACE(what);
        engine::GameObject* g = e->Instantiate("Prefabs/Hazards/GunItem", nullptr, glm::vec3(30.0f, 6.0f, 0.0f));
        ASSERT_NE(g, nullptr);
        const int picked = g->GetComponent<slowshot::GunItem>()->gunId;
        ASSERT_NE(picked, equipped) << "the pickup must bring another gun";
        Frames(2);
        ASSERT_TRUE(CounterSeesAnAllocation());
        long before = allocations.load();
        Frames(20);
        ASSERT_EQ(allocations.load() - before, 0) << "the run's own frames allocate: nothing below can be told apart";

        engine::Ref<engine::GameObject> pickup(g);
        engine::Ref<slowshot::GunController> held(player->refCharacter->gunR.Get());
        before = allocations.load();
        g->GetComponent<slowshot::TriggerEvent>()->OnEnter(shot);
        int frames = 0;
        for (; frames < 180 && player->onCompleteCurrentAnimation; ++frames) Frames(1);
        Frames(2);
        const long n = allocations.load() - before;
        ASSERT_FALSE(player->onCompleteCurrentAnimation) << "the swap was made";
        ASSERT_EQ(player->refCharacter->gunR->idGun, picked) << "the gun is in the hands";
        EXPECT_FALSE(pickup) << "the taken pickup is gone";
        EXPECT_GT(frames, 0);
        EXPECT_EQ(n, 0) << "over the " << frames + 2 << " frames of the take and the swap";
        if (slowshot::GunController* h = held.Get(); h && h->idGun == picked)
            EXPECT_EQ(player->refCharacter->gunR.Get(), h) << "the same gun stays";
    }
}

} // namespace
