// The player controller on the shipped player template, with paths built in the test.
#include "PlayerFixture.h"
#include "foundation/SmartPool.h"
#include "gameplay/actions/SwingAction.h"

using namespace slowshot;

namespace {

// The cases differ only in the gap between the player's start and the action. At 0.3 units the
// action begins at once; at 3 units a default run is put in front of it, so the switch lies
// between the two.
TEST_F(PlayerTest, AListStartsAtOnceNearItsFirstActionAndIsRunToOtherwise) {
    struct Case { float gap; bool runsFirst; };
    for (Case c : {Case{0.3f, false}, Case{3.0f, true}}) {
        SCOPED_TRACE(c.gap);
        FreshPlayer();
        engine::GameObject* root = Root();
        Run(root, {c.gap, 0.0f}, {6.0f, 0.0f});
        root->SetActive(true);
        player->SetParrentAction(root);
        EXPECT_FALSE(player->hasActions) << "a player not yet playing only keeps the list";
        // The scale is set away from 1 so that the later check proves the default run resets it;
        // left at 1, that check would pass by itself.
        e->time().timeScale = 0.4f;
        player->PlayGame();
        EXPECT_EQ(player->isMoveDefault, c.runsFirst);
        if (c.runsFirst) {
            EXPECT_EQ(e->time().timeScale, 1.0f);
            EXPECT_EQ(player->currentStateCharacter, StateCharacter::Run);
            Frames(31); // the first frame's delta is taken before the run begins
            // One of the 31 frames doesn't move the player, so 30 count: half a second at 6 units
            // a second is 3 units, the whole gap. The tolerance is just over one frame's step of
            // 0.1.
            EXPECT_NEAR(At().x, 3.0f, 0.11f) << "straight runs go at 6 units a second";
        } else {
            Frames(2);
            EXPECT_GT(At().x, c.gap) << "the action itself places the player";
        }
    }
}

TEST_F(PlayerTest, AtTheEndOfItsListThePlayerWaitsForTheNextListWithoutReplayingTheLast) {
    engine::GameObject* root = Root();
    Run(root, {0.0f, 0.0f}, {3.0f, 0.0f});
    root->SetActive(true);
    // The checkpoint lies 2 units past the run's end at x = 3, so x = 5 is reached only by running
    // on after the list. The 5 units take about 0.83 s, well inside the 120 frames.
    checkpoint->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    player->SetParrentAction(root);
    player->PlayGame();
    Frames(120);
    EXPECT_TRUE(player->IsWaitingForList());
    EXPECT_NEAR(At().x, 5.0f, 1e-4f);
    // A second of waiting gives an action that is still being updated time to show, as it would
    // pull x back to 3.
    Frames(60);
    EXPECT_NEAR(At().x, 5.0f, 1e-4f) << "the finished action put the player back";
    EXPECT_EQ(player->currentStateCharacter, StateCharacter::Idle);
    EXPECT_EQ(e->time().timeScale, 1.0f);

    engine::GameObject* next = Root();
    // The new list begins where the player waits, so there is no gap to run first. Since he is
    // already playing, handing over the list is enough and PlayGame isn't called again.
    Run(next, {5.0f, 0.0f}, {4.0f, 0.0f});
    next->SetActive(true);
    player->SetParrentAction(next);
    EXPECT_FALSE(player->IsWaitingForList());
    Frames(30);
    // Half a second at 6 units a second leads from 5 to about 8; the bound of 6.5 leaves room for
    // a late start.
    EXPECT_GT(At().x, 6.5f);
    EXPECT_EQ(player->currentStateCharacter, StateCharacter::Run);
}

TEST_F(PlayerTest, APausedGameFreezesThePlayerAndKeepsThePause) {
    engine::GameObject* root = Root();
    Run(root, {0.0f, 0.0f}, {12.0f, 0.0f});
    root->SetActive(true);
    player->SetParrentAction(root);
    player->PlayGame();
    Frames(10);
    glm::vec3 before = At();
    float timeLine = player->TargetAction()->timeLine;
    e->time().timeScale = 0.0f;
    Frames(30);
    // The comparison is exact on purpose: at a time scale of 0 not even a tiny step is allowed.
    EXPECT_EQ(At(), before);
    EXPECT_EQ(player->TargetAction()->timeLine, timeLine);
    EXPECT_EQ(e->time().timeScale, 0.0f) << "the action must not overwrite the pause";
}

TEST_F(PlayerTest, ALoopingListNeverRunsToTheCheckpoint) {
    engine::GameObject* root = Root();
    auto* first = Run(root, {0.0f, 0.0f}, {2.0f, 0.0f});
    // The flag on the first action is enough to loop the whole list. The second run leads back
    // from 2 to 0, so each round begins where the last one ended.
    first->isLoop = true;
    Run(root, {2.0f, 0.0f}, {-2.0f, 0.0f});
    root->SetActive(true);
    checkpoint->transform()->SetPosition({50.0f, 0.0f, 0.0f});
    player->SetParrentAction(root);
    player->PlayGame();
    // A round is 4 units, about 0.67 s, so ten seconds hold some fifteen rounds. A single run
    // towards the checkpoint at 50 would break the x limit below.
    Frames(600);
    EXPECT_FALSE(player->IsWaitingForList());
    EXPECT_LE(At().x, 2.0f + 1e-4f);
    EXPECT_TRUE(player->hasActions);
}

// A jump that lands with its landing animation straight into a swing (level 2's trolley): the
// landing plays at the end of the jump, and the hanging pose holds for the whole swing.
TEST_F(PlayerTest, AJumpLandingIntoASwingHangsForTheWholeSwing) {
    engine::GameObject* root = Root();
    auto* jump = Add<slowshot::JumpAction>(root, {0.0f, 0.0f});
    jump->angle = 90.0f; // straight up and down: the swing starts where the jump lands
    // Under a gravity of 9.8 this speed brings the jump back to its starting height after exactly
    // 1 s: 4.9 * 1 - 9.8 * 1 / 2 = 0.
    jump->speed = 4.9f;
    jump->timeTotal = 1.0f;
    jump->animEndJump = true;
    auto* swing = Add<slowshot::SwingAction>(root, {0.0f, 0.0f});
    swing->endPoint = {12.0f, 0.0f};
    swing->timeTotal = 2.0f;
    swing->stateCharacter = StateCharacter::Hangging1;
    root->SetActive(true);
    player->SetParrentAction(root);
    player->PlayGame();
    bool landed = false;
    // The landing animation has to be caught while the jump is still the current action, so every
    // frame is looked at. The limit of 120 frames is twice the jump's length.
    for (int i = 0; i < 120 && player->indexAction == 0; ++i) {
        Frames(1);
        landed = landed || BodyAnimation() == "jump_to_idle2";
    }
    ASSERT_EQ(player->indexAction, 1);
    EXPECT_TRUE(landed) << "the landing animation plays at the end of the jump";
    int swingFrames = 0;
    // Stopping at 0.95 keeps the change at the end of the swing out of the check. That is about
    // 114 frames of the 2 s swing, and the count afterwards proves the loop didn't end early.
    for (int i = 0; i < 150 && player->indexAction == 1 && swing->timeLine < 0.95f; ++i, ++swingFrames) {
        Frames(1);
        ASSERT_EQ(BodyAnimation(), "hangging") << "frame " << i << " of the swing";
    }
    EXPECT_GT(swingFrames, 60);
}

TEST_F(PlayerTest, EachJumpRestartsTheJumpAnimationFittedToItsLength) {
    engine::GameObject* root = Root();
    for (float x : {0.0f, 0.0f}) {
        auto* j = Add<slowshot::JumpAction>(root, {x, 0.0f});
        j->angle = 90.0f; // straight up and down: the second starts where the first lands
        j->speed = 4.9f;
        j->timeTotal = 1.0f;
    }
    root->SetActive(true);
    player->SetParrentAction(root);
    player->PlayGame();
    Frames(1);
    EXPECT_EQ(player->currentStateCharacter, StateCharacter::Jump);
    EXPECT_EQ(BodyAnimation(), "JUMP");
    // The fit is made through the animation state's time scale: a jump of 1 s plays at double
    // speed.
    EXPECT_FLOAT_EQ(player->skeleton->state()->timeScale, 2.0f);
    engine::TrackEntry* firstJump = player->skeleton->state()->GetCurrent(0);
    ASSERT_NE(firstJump, nullptr);
    for (int i = 0; i < 120 && player->indexAction == 0; ++i) Frames(1);
    ASSERT_EQ(player->indexAction, 1);
    Frames(2);
    engine::TrackEntry* secondJump = player->skeleton->state()->GetCurrent(0);
    ASSERT_NE(secondJump, nullptr);
    EXPECT_EQ(BodyAnimation(), "JUMP");
    // At double speed the first jump's track has run for about 2 s when it lands, while a
    // restarted one is at roughly 0.1 s after a few frames. The limit of 0.5 tells them apart.
    EXPECT_LT(secondJump->trackTime, 0.5f) << "the second jump starts its animation again";
}

TEST_F(PlayerTest, EnemyFireKillsOnceAndOtherObjectsDoNot) {
    engine::GameObject* root = Root();
    Run(root, {0.0f, 0.0f}, {30.0f, 0.0f});
    root->SetActive(true);
    player->SetParrentAction(root);
    player->PlayGame();
    Frames(5);
    struct Case { const char* tag; bool kills; };
    for (Case c : {Case{"BulletPlayer", false}, Case{"Enemy", false}, Case{"Untagged", false}}) {
        engine::GameObject* other = e->scene().CreateObject("Other");
        other->SetTag(c.tag);
        player->OnHit(other);
        EXPECT_FALSE(player->isDie) << c.tag;
    }
    engine::GameObject* bullet = e->scene().CreateObject("Bullet");
    bullet->SetTag("BulletEnemy");
    // The counter is compared with its value before the hit, so deaths counted earlier don't
    // matter.
    const int deaths = gm->GetMissionCounter(TypeOfMission::Die);
    int accepted = 0;
    // The callback runs only for a hit that counts and receives the player's object, so the number
    // of calls shows whether a hit was accepted.
    player->OnHit(bullet, [&](engine::GameObject* g) {
        EXPECT_EQ(g, player->gameObject());
        ++accepted;
    });
    EXPECT_TRUE(player->isDie);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(player->gameObject()->layer(), PlayerController::kLayerDeadBody);
    EXPECT_FALSE(player->hasActions);
    player->OnHit(bullet, [&](engine::GameObject*) { ++accepted; });
    EXPECT_EQ(accepted, 1) << "the second hit after death does nothing";
    EXPECT_EQ(gm->GetMissionCounter(TypeOfMission::Die), deaths + 1) << "one death, counted once";

    // The death slow motion follows the authored curve, then the level fails after 1 s.
    glm::vec3 where = At();
    float lowest = 1.0f;
    double diedAt = e->time().time;
    // The failed level is recognised by gm's object going inactive; the 3 s limit ends the loop if
    // that never happens.
    while (gm->gameObject()->activeSelf() && e->time().time - diedAt < 3.0) {
        Frames(1);
        lowest = std::min(lowest, e->time().timeScale);
    }
    EXPECT_FALSE(gm->gameObject()->activeSelf()) << "FailMap never came";
    EXPECT_NEAR(e->time().time - diedAt, 1.0, 2.0 / 60.0);
    EXPECT_GT(lowest, 0.0f);
    EXPECT_LT(lowest, 0.3f);
    // The 30-unit run lasts 5 s and had barely begun, so a path still in control would have moved
    // the body during this second.
    EXPECT_EQ(At(), where) << "a dead player is not moved by the path";
}

TEST_F(PlayerTest, AFinishedPlayerIdlesAndIgnoresTheTap) {
    engine::GameObject* root = Root();
    Run(root, {0.0f, 0.0f}, {30.0f, 0.0f});
    root->SetActive(true);
    player->SetParrentAction(root);
    player->PlayGame();
    Frames(10);
    player->SetActionNull();
    glm::vec3 where = At();
    Frames(10);
    EXPECT_EQ(At(), where);
    EXPECT_TRUE(player->isFinishMap);
    EXPECT_EQ(BodyAnimation(), "idle");
    // The flag is cleared by hand so that an accepted tap would show by setting it again.
    player->isPlaying = false;
    player->TapToPlay();
    EXPECT_FALSE(player->isPlaying);
}

} // namespace

namespace {

// The whole chain on the shipped templates: the soldier's zone senses the player, he aims,
// his bullet crosses the player's hit box and the player dies.
TEST_F(PlayerTest, ASoldierWhoseInnerZoneHoldsThePlayerShootsHimDead) {
    e->scene().CreateObject("SmartPool")->AddComponent<SmartPool>();
    engine::GameObject* enemy = e->Instantiate("Prefabs/Enemies/EnemyStand", nullptr, glm::vec3(4.0f, 0.0f, 0.0f));
    ASSERT_NE(enemy, nullptr);
    double from = e->time().time;
    // No list is given and PlayGame isn't called, so a player who is only standing there must be
    // hittable too. The limit of 3 s is twice the allowed time, so a late shot fails on its timing
    // and not as a missing death.
    for (int i = 0; i < 180 && !player->isDie; ++i) Frames(1);
    EXPECT_TRUE(player->isDie);
    EXPECT_LT(e->time().time - from, 1.5) << "first shot after 0.5 s, then a quarter-second flight";
    EXPECT_EQ(player->gameObject()->layer(), PlayerController::kLayerDeadBody);
}

} // namespace
