// The flying laser mine and the gun pickup in the real physics world.
#include "HazardFixture.h"

#include "gameplay/hazards/GunItem.h"
#include "gameplay/hazards/LaserExplosion.h"
#include "gameplay/hazards/LaserExplosionChild.h"

namespace slowshot::testing {
namespace {

// A beam meets the player below: every beam swings onto it, the mine waits timeTarget,
// then closes in and blasts within 0.55 units.
TEST_F(HazardTest, LaserMineSensesThePlayerThenFliesAtItAndBlasts) {
    engine::GameObject* g = Spawn("Prefabs/Hazards/LaserMine", {0, 4});
    LaserExplosion* mine = g->GetComponent<LaserExplosion>();
    engine::GameObject* p = Player({0.0f, 0.0f});
    Frames(1);
    for (int i = 0; i < 5 && !mine->targetPlayer; ++i) Frames();
    ASSERT_TRUE(mine->targetPlayer) << "the straight-down beam meets the player";
    EXPECT_EQ(mine->targetPlayer.Get(), p->transform());
    const double sensed = Now();
    std::vector<LaserExplosionChild*> beams;
    g->GetComponentsInChildren<LaserExplosionChild>(beams);
    ASSERT_EQ(beams.size(), 3u);
    int reported = 0;
    for (LaserExplosionChild* b : beams) reported += !b->isFind;
    EXPECT_EQ(reported, 1) << "only the beam that met the player reported";
    GameSeconds(mine->timeTarget - 0.05);
    EXPECT_FALSE(mine->isMove) << "waits while its beams swing";
    for (LaserExplosionChild* b : beams) {
        const glm::vec3 d = glm::normalize(p->transform()->position() - b->transform()->position());
        EXPECT_GT(glm::dot(b->transform()->right(), d), 0.95f) << "every beam points at the target";
    }
    engine::Ref<engine::GameObject> ref(g);
    const glm::vec3 target = p->transform()->position();
    glm::vec3 last = g->transform()->position();
    while (ref && Now() - sensed < 4.0) {
        last = g->transform()->position();
        Frames();
    }
    EXPECT_FALSE(ref) << "the mine blew up on reaching the player";
    EXPECT_LT(glm::distance(glm::vec2(last), glm::vec2(target)), 1.0f);
    EXPECT_EQ(Live(kBlastPath), 1);
}

// With nobody below, every beam ends on the ground under the mine instead of running on
// off the screen.
TEST_F(HazardTest, LaserMineBeamsEndOnTheGround) {
    GroundSlab(-20.0f, 20.0f, 0.0f);
    engine::GameObject* g = Spawn("Prefabs/Hazards/LaserMine", {0, 4});
    Frames(2);
    std::vector<LaserExplosionChild*> beams;
    g->GetComponentsInChildren<LaserExplosionChild>(beams);
    ASSERT_EQ(beams.size(), 3u);
    for (LaserExplosionChild* b : beams) {
        ASSERT_TRUE(b->raycat.has_value()) << b->gameObject()->name() << " runs through the ground";
        EXPECT_NEAR(b->raycat->point.y, 0.0f, 0.01f);
        EXPECT_NEAR(b->spriteEnd->position().y, 0.0f, 0.01f) << "the beam is drawn down to the ground";
    }
    EXPECT_FALSE(g->GetComponent<LaserExplosion>()->targetPlayer) << "the ground is not a target";
}

TEST_F(HazardTest, LaserBeamReportsOnlyOnce) {
    engine::GameObject* g = Spawn("Prefabs/Hazards/LaserMine", {0, 4});
    LaserExplosion* mine = g->GetComponent<LaserExplosion>();
    mine->timeTarget = 100.0f; // keep it hanging
    engine::GameObject* p = Player({0.0f, 0.0f});
    for (int i = 0; i < 6 && !mine->targetPlayer; ++i) Frames();
    ASSERT_TRUE(mine->targetPlayer);
    mine->targetPlayer.Reset(); // were the beam to report again, the mine would take the target back
    MoveTo(p, {30.0f, 0.0f});
    Frames(3);
    MoveTo(p, {0.0f, 0.0f});
    Frames(3);
    EXPECT_FALSE(mine->targetPlayer) << "the beam reported its target once";
}

TEST_F(HazardTest, ShotLaserMineBlastsWhereItIs) {
    engine::GameObject* g = Spawn("Prefabs/Hazards/LaserMine", {0, 4});
    Frames(1);
    engine::Ref<engine::GameObject> ref(g);
    g->GetComponent<TriggerEvent>()->OnEnter(Hitter("BulletPlayer"));
    EXPECT_EQ(Live(kBlastPath), 1);
    EXPECT_EQ(glm::vec2(LiveObjects(kBlastPath)[0]->transform()->position()), glm::vec2(0, 4));
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(HazardTest, GunPickupIgnoresEnemyShotsAndBlastsAndIsTakenOnce) {
    engine::GameObject* g = Spawn("Prefabs/Hazards/GunItem", {0, 0});
    GunItem* item = g->GetComponent<GunItem>();
    std::vector<int> changes;
    item->changeGun = [&](int id) { changes.push_back(id); };
    // Shown as soon as it is built (with its segment, in a load frame), before its first frame.
    size_t shown = 0;
    for (engine::Transform* mount : g->transform()->children()) shown += mount->childCount();
    const bool twoHand = manager().GetDataCurrentGunById(5).is2Hand;
    EXPECT_EQ(shown, twoHand ? 1u : 2u) << "one two-handed gun, or a pair of one-handed ones, on the mounts";
    Frames(1);
    TriggerEvent* relay = g->GetComponent<TriggerEvent>();
    relay->OnEnter(Hitter("Bullet"));
    relay->OnEnter(Hitter("NTN"));
    EXPECT_TRUE(changes.empty());
    relay->OnEnter(Hitter("BulletPlayer"));
    relay->OnEnter(Hitter("BulletPlayer"));
    EXPECT_EQ(changes, std::vector<int>{5});
    engine::Ref<engine::GameObject> ref(g);
    Frames(1);
    EXPECT_FALSE(ref);
}

} // namespace
} // namespace slowshot::testing
