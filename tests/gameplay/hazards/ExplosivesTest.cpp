// The blast, barrels, mines and arrow traps on the shipped templates in the real physics
// world: what a blast reaches and throws, who sets off what (barrels never chain, mines
// do, after their fuse), and the mission counter a shot barrel pays.
#include "HazardFixture.h"

#include "gameplay/enemies/Bullet.h"
#include "gameplay/hazards/ArrawTrigger.h"
#include "gameplay/hazards/Explosion.h"
#include "gameplay/hazards/Mine.h"
#include "gameplay/hazards/NTN.h"

namespace slowshot::testing {
namespace {

// Every check follows the spawn with no frame between, so relays must have been told and bodies
// thrown by the time Explosion::Spawn returns.
TEST_F(HazardTest, BlastReachesOnlyRelaysInsideItsRadiusAndThrowsDynamicBodies) {
    auto inside = MakeSensor({2.0f, 0.0f});
    // The sensor is 0.5 wide, so its nearest edge is at 5.75, still well outside the radius of 3.
    auto outside = MakeSensor({6.0f, 0.0f});
    engine::GameObject* crate = scene.CreateObject("Crate");
    crate->transform()->SetPosition({0.0f, -2.0f, 0.0f});
    // Without gravity the crate rests at y = -2 through the settling frames. Any velocity read
    // later then comes from the blast alone, and its direction from the centre is exactly (0, -1).
    crate->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
    crate->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 0.4f});
    engine::GameObject* still = scene.CreateObject("Still"); // kinematic: never thrown
    still->transform()->SetPosition({-2.0f, 0.0f, 0.0f});
    // This body is 2 units from the centre, as near as the crate, so only its body type can
    // explain why it stays at rest.
    still->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    still->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 0.4f});
    Frames(2);

    Explosion* blast = Explosion::Spawn(engine.resources().LoadTemplate(kBlastPath), {0, 0, 0}, engine::LayerMask::All(), 3.0f);
    ASSERT_TRUE(blast);
    EXPECT_TRUE(blast->gameObject()->CompareTag("NTN")) << "the blast template carries the tag that relays react to";
    EXPECT_EQ(inside->tags, std::vector<std::string>{"NTN"});
    EXPECT_TRUE(outside->tags.empty()) << "a relay 6 units away is outside a 3-unit blast";
    const glm::vec2 v = crate->GetComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, -Explosion::force, 1e-3f) << "thrown straight away from the centre at 25 units/s";
    EXPECT_EQ(still->GetComponent<engine::Rigidbody2D>()->velocity(), glm::vec2(0.0f));
}

TEST_F(HazardTest, ShotBarrelExplodesOnceAndDoesNotChainToABarrelButSetsOffAMine) {
    // The second barrel and the mine both stand 1.5 units from the shot barrel, on opposite sides.
    // A different outcome for them therefore comes from what they are, not from distance.
    engine::GameObject* a = Spawn("Prefabs/Hazards/Barrel", {0, 0});
    engine::GameObject* b = Spawn("Prefabs/Hazards/Barrel", {1.5f, 0});
    engine::GameObject* m = Spawn("Prefabs/Hazards/Mine", {-1.5f, 0});
    Mine* mine = m->GetComponent<Mine>();
    Frames(2);
    // Only the change in the counter is checked later, so the count the profile starts with does
    // not matter.
    const int counted = manager().GetMissionCounter(TypeOfMission::ShotAExplosionBox);

    engine::GameObject* shot = Hitter("BulletPlayer");
    TriggerEvent* relay = a->GetComponent<TriggerEvent>();
    relay->OnEnter(shot);
    // No frame runs between the two calls, so the barrel itself must ignore the second one. Its
    // disabled state alone does not stop a direct call to the relay.
    relay->OnEnter(shot); // a second projectile in the same frame
    EXPECT_FALSE(a->activeSelf()) << "the barrel is disabled after its blast";
    EXPECT_EQ(Live(kBlastPath), 1) << "one blast for two hits";
    EXPECT_EQ(manager().GetMissionCounter(TypeOfMission::ShotAExplosionBox), counted + 1);
    EXPECT_TRUE(b->activeSelf()) << "another barrel's blast does not set a barrel off";
    EXPECT_FALSE(b->GetComponent<NTN>()->IsDie());
    EXPECT_TRUE(mine->IsDie()) << "the blast lit the mine's fuse";

    // The Ref turns false once the mine is destroyed, which the raw pointer cannot show.
    engine::Ref<engine::GameObject> mineRef(m);
    // The wait is taken from the component, so the test follows the template's own fuse. The extra
    // 0.1 seconds leaves room for the frame that notices the fuse has run out.
    GameSeconds(mine->waitTime + 0.1);
    EXPECT_FALSE(mineRef) << "the mine blew up after its fuse";
    // The two are the barrel's blast and the mine's. A chained second barrel would have made
    // three.
    EXPECT_EQ(Live(kBlastPath), 2);
}

TEST_F(HazardTest, EnemyShotSetsOffABarrelWithoutPayingTheMission) {
    engine::GameObject* a = Spawn("Prefabs/Hazards/Barrel", {0, 0});
    Frames(2);
    const int counted = manager().GetMissionCounter(TypeOfMission::ShotAExplosionBox);
    // The tag decides who is paid: "Bullet" sets the barrel off like "BulletPlayer" does, but
    // leaves the counter alone.
    a->GetComponent<TriggerEvent>()->OnEnter(Hitter("Bullet"));
    EXPECT_TRUE(a->GetComponent<NTN>()->IsDie());
    EXPECT_EQ(manager().GetMissionCounter(TypeOfMission::ShotAExplosionBox), counted);
    a->SetActive(true);
    a->GetComponent<TriggerEvent>()->OnEnter(Hitter("NTN"));
    EXPECT_EQ(Live(kBlastPath), 1) << "a blast never sets a barrel off";
}

TEST_F(HazardTest, MineTriggersOnThePlayerAfterItsFuse) {
    engine::GameObject* m = Spawn("Prefabs/Hazards/Mine", {0, 0});
    Mine* mine = m->GetComponent<Mine>();
    // The player starts 10 units off so that the settling frames pass without contact and the fuse
    // cannot start early.
    engine::GameObject* p = Player({10, 0});
    Frames(2);
    MoveTo(p, {0.3f, 0.0f});
    // The contact comes from the physics world here, not from a direct relay call, so it may take
    // a few frames. Stopping at the first frame that shows it keeps the start time below accurate.
    for (int i = 0; i < 5 && !mine->IsDie(); ++i) Frames();
    ASSERT_TRUE(mine->IsDie()) << "the player stepped into the zone";
    const double lit = Now();
    const float fuse = mine->waitTime;
    // The wait below is capped at 2 game seconds, so a mine that never blows up fails the test and
    // does not hang it.
    engine::Ref<engine::GameObject> ref(m);
    while (ref && Now() - lit < 2.0) Frames();
    EXPECT_FALSE(ref);
    // The mine's end is only seen between frames, so the measured time may differ from the fuse by
    // up to one step.
    EXPECT_NEAR(Now() - lit, fuse, kStep + 1e-6);
    EXPECT_EQ(Live(kBlastPath), 1);
}

// A mine on the path must be shot: the sight rests on its middle, from some 4 to 11 units off
// and above (the player's muzzle). A burst's pair straddles the sight by 2 degrees each way,
// 0.3 units at 8 units: over and under a mine's case 0.25 high, so with a shot box no taller
// than the case the burst guns could not clear it. The pair sets it off, as a single shot does.
TEST_F(HazardTest, ABurstAimedAtAMinesMiddleSetsItOff) {
    // Each angle is one bullet's turn away from the line of sight, so the last case is a single
    // shot straight at the middle.
    struct Case { float distance; std::vector<float> degrees; };
    for (const Case& c : {Case{4.0f, {2.0f, -2.0f}}, Case{8.0f, {2.0f, -2.0f}}, Case{11.0f, {2.0f, -2.0f}},
                          Case{8.0f, {0.0f}}}) {
        SCOPED_TRACE(::testing::Message() << c.distance << " units, " << c.degrees.size() << " bullets");
        engine::GameObject* m = Spawn("Prefabs/Hazards/Mine", {0, 0});
        Mine* mine = m->GetComponent<Mine>();
        // At 8 units the sight drops 0.98 and points about 7 degrees down. The pair flies at 5 and
        // 9 degrees down, and would cross the mine's centre line at heights of about 0.40 and
        // -0.16, on either side of the middle at 0.12.
        const glm::vec2 muzzle{-c.distance, 1.1f}, middle{0.0f, 0.12f};
        const glm::vec2 d = middle - muzzle;
        std::vector<engine::Ref<engine::GameObject>> bullets;
        for (float off : c.degrees) {
            const float turn = std::atan2(d.y, d.x) + glm::radians(off);
            bullets.emplace_back(engine.Instantiate("Prefabs/Bullets/BulletPlayer", nullptr, glm::vec3(muzzle, 0.0f),
                                                    glm::angleAxis(turn, glm::vec3(0, 0, 1))));
            ASSERT_TRUE(bullets.back());
        }
        for (int i = 0; i < 30 && !mine->IsDie(); ++i) Frames();
        EXPECT_TRUE(mine->IsDie());
        engine::Ref<engine::GameObject> ref(m);
        Frames(30);
        // Whatever is left of the mine and the bullets is removed, so the next distance starts
        // with nothing old in the line of fire.
        if (ref) scene.DestroyImmediate(m);
        for (auto& b : bullets)
            if (engine::GameObject* g = b.Get()) scene.DestroyImmediate(g);
    }
}

TEST_F(HazardTest, MineWithNoFuseBlastsAtTheNextStepNotInTheSameCall) {
    engine::GameObject* m = Spawn("Prefabs/Hazards/Mine", {0, 0});
    Mine* mine = m->GetComponent<Mine>();
    mine->waitTime = 0.0f;
    Frames(2);
    // Called between frames, so the first count below sees the state before any step has run.
    mine->Explosion();
    EXPECT_EQ(Live(kBlastPath), 0) << "not in the same call";
    engine::Ref<engine::GameObject> ref(m);
    Frames(1);
    EXPECT_EQ(Live(kBlastPath), 1);
    // The mine need not be gone in the frame that shows its blast, only one frame later.
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(HazardTest, ArrowTrapReleasesItsArrowsOnceOnAProjectileOrBlast) {
    engine::GameObject* trap = Spawn("Prefabs/Hazards/ArrowTrap", {0, 0});
    ArrawTrigger* t = trap->GetComponent<ArrawTrigger>();
    // The list must not be empty, because its first arrow is used below without another check.
    ASSERT_FALSE(t->listBullet.empty());
    Frames(2);
    Bullet* arrow = t->listBullet[0].Get();
    const glm::vec3 start = arrow->transform()->position();
    // While the trap is armed its arrow's Bullet is disabled.
    EXPECT_FALSE(arrow->enabled());
    // The wrong tag must come first: the trap springs once, so after a real hit this check could
    // no longer tell anything.
    trap->GetComponent<TriggerEvent>()->OnEnter(Hitter("Enemy"));
    EXPECT_FALSE(t->IsDie()) << "only projectiles and blasts spring it";
    trap->GetComponent<TriggerEvent>()->OnEnter(Hitter("NTN"));
    EXPECT_TRUE(t->IsDie());
    // With the box off, physics reports no further entries to the trap.
    EXPECT_FALSE(trap->GetComponent<engine::BoxCollider2D>()->enabled());
    Frames(5);
    // The raw arrow pointer is read after several frames, so the Ref must first confirm that the
    // arrow still exists.
    ASSERT_TRUE(t->listBullet[0]);
    EXPECT_GT(glm::distance(arrow->transform()->position(), start), 0.5f) << "the arrow flies";
}

} // namespace
} // namespace slowshot::testing
