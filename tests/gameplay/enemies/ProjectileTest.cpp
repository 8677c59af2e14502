// Projectiles in the real physics world: what one frame's segment reaches, where it stops,
// the mirror bounce, the end of a flight, and what an accepted hit shows.
#include <cmath>
#include <optional>
#include <vector>

#include "engine/render/TrailRenderer.h"
#include "gameplay/enemies/ProjectileFixture.h"

namespace slowshot::testing {
namespace {

// The player's bullet flies 32 units per second: 0.64 units in one 0.02 s frame, from x = 0.
struct SegmentCase {
    const char* name;
    // An Enemy becomes a hit box with its own Owner; the two others become walls that differ in
    // their layer alone, kLayerWall against 0. x is the centre, so a wall at 0.5 shows the bullet
    // its face at 0.45.
    struct Thing { enum Kind { Enemy, Wall8, Surface0 } kind; float x; };
    std::vector<Thing> things;
    // Counted from the shot on and at least 1, because the test runs the first frame by itself and
    // then the other frames - 1.
    int frames;
    std::vector<int> enemyHits;   // per enemy, in the order of `things`
    int impacts;
    bool stillFlying;
    // Compared with x after the first frame, however many frames the row runs. Rows whose bullet
    // flies on give the full step, 0.64.
    std::optional<float> stoppedAt; // x where the bullet ended, when it stopped
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in place
// of the struct's raw bytes.
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

class SegmentTest : public ProjectileTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentTest, ReachesWhatTheFrameCrossesUpToTheNearestSurface) {
    const SegmentCase& c = GetParam();
    // Each Owner sits on the heap because its hit box reports to it by reference: growing the
    // vector moves the pointers, not the owners.
    std::vector<std::unique_ptr<Owner>> owners;
    for (const auto& t : c.things) {
        if (t.kind == SegmentCase::Thing::Enemy) {
            owners.push_back(std::make_unique<Owner>());
            HitBox(t.x, *owners.back());
        } else {
            Wall(t.x, t.kind == SegmentCase::Thing::Wall8 ? kLayerWall : 0);
        }
    }
    Frames(1); // the boxes are in the world before the shot
    Bullet* b = Shoot(kPlayerBullet, {0, 0});
    ASSERT_TRUE(b);
    // Taken while the bullet is in flight, so that its active state can still be asked for after
    // the flight has ended.
    engine::Ref<engine::GameObject> shot(b->gameObject());
    Frames(1);
    // Read before the remaining frames run: in SurfaceNotLayer8 the bullet goes on through 0.64 ..
    // 1.28 and 1.28 .. 1.92, where it meets the enemy at 1.6.
    float xAfterFirst = b->transform()->position().x;
    Frames(c.frames - 1);

    // Fatal on a mismatch, since the loop below indexes enemyHits by owner and a shorter row would
    // be read past its end.
    ASSERT_EQ(owners.size(), c.enemyHits.size());
    for (size_t i = 0; i < owners.size(); ++i) EXPECT_EQ(owners[i]->hits, c.enemyHits[i]) << "enemy " << i;
    EXPECT_EQ(Live(kImpact), c.impacts);
    EXPECT_EQ(shot->activeSelf(), c.stillFlying);
    if (c.stoppedAt) {
        EXPECT_NEAR(xAfterFirst, *c.stoppedAt, 1e-4f);
    }
}

using T = SegmentCase::Thing;
INSTANTIATE_TEST_SUITE_P(
    Projectiles, SegmentTest,
    ::testing::Values(
        // Kills the enemy, stops at the wall face (x 0.45) with one impact, gone next frame.
        SegmentCase{"EnemyThenWall", {{T::Enemy, 0.25f}, {T::Wall8, 0.5f}}, 2, {1}, 1, false, 0.45f},
        // The wall comes first: the enemy behind it is never reached, not even later.
        SegmentCase{"WallThenEnemy", {{T::Wall8, 0.25f}, {T::Enemy, 0.5f}}, 12, {0}, 1, false, 0.2f},
        SegmentCase{"TwoEnemies", {{T::Enemy, 0.2f}, {T::Enemy, 0.45f}}, 1, {1, 1}, 0, true, 0.64f},
        // Another surface layer: an impact, and the bullet flies on to the enemy two frames later.
        SegmentCase{"SurfaceNotLayer8", {{T::Surface0, 0.3f}, {T::Enemy, 1.6f}}, 3, {1}, 1, true, 0.64f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, TheLastSegmentIsTestedWhenTheAgeReachesLifeTime) {
    Owner owner;
    HitBox(0.9f, owner); // inside the second frame's segment (0.64 .. 1.28)
    Frames(1);
    Bullet* b = Shoot(kPlayerBullet, {0, 0});
    // Frame 1 brings the age to one frame and frame 2 to exactly lifeTime. That second frame must
    // still test its segment, or the box at 0.9 would be missed; the third frame ends the flight.
    b->lifeTime = 2 * kFrame;
    engine::Ref<engine::GameObject> shot(b->gameObject());
    Frames(2);
    EXPECT_FLOAT_EQ(b->age(), b->lifeTime);
    EXPECT_EQ(owner.hits, 1);
    EXPECT_TRUE(shot->activeSelf());
    Frames(1);
    EXPECT_FALSE(shot->activeSelf()) << "returned to the pool at the next frame";
}

TEST_F(ProjectileTest, AProjectileWithoutTimedReturnIsDestroyed) {
    // Built straight in the scene and not through SmartPool, so there is no pool for it to go back
    // to.
    engine::GameObject* g = scene.CreateObject("Loose");
    Bullet* b = g->AddComponent<Bullet>();
    b->lifeTime = kFrame;
    // After the destruction g would dangle; the Ref reads empty instead, which is what the last
    // check looks at.
    engine::Ref<engine::GameObject> loose(g);
    Frames(2);
    EXPECT_FALSE(loose) << "no DeSpawnByTime: destroyed, not pooled";
}

TEST_F(ProjectileTest, AReusedProjectileStartsAFreshFlight) {
    Bullet* b = Shoot(kPlayerBullet, {0, 0});
    // Enough flight for the trail to hold points; without them the zero after the respawn would
    // prove nothing.
    Frames(10);
    auto* trail = b->effect.Get();
    ASSERT_TRUE(trail);
    EXPECT_GT(trail->pointCount(), 0u);
    SmartPool::Instance()->Despawn(b->gameObject());
    Bullet* again = Shoot(kPlayerBullet, {5, 5});
    // Fatal, because the trail pointer was taken in the first flight and tells about the second
    // one only if both are the same object.
    ASSERT_EQ(again, b) << "the pool hands the same object back";
    EXPECT_EQ(again->age(), 0.0f);
    EXPECT_EQ(trail->pointCount(), 0u) << "no line from the old place to the new one";
}

TEST_F(ProjectileTest, AHitPushesADynamicBodyAlongTheProjectile) {
    Owner owner;
    // A dead owner still counts the hit and the body still takes the push; the blood alone is
    // withheld.
    owner.dead = true;
    TriggerBullet* box = HitBox(0.3f, owner);
    auto* body = box->gameObject()->GetComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    // Without gravity the velocity after the frame comes from the hit alone, so y can be expected
    // to stay 0.
    body->SetGravityScale(0.0f);
    box->gameObject()->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(false); // a dead rig's solid box
    Frames(1);
    Bullet* b = Shoot(kPlayerBullet, {0, 0});
    Frames(1);
    EXPECT_EQ(owner.hits, 1);
    glm::vec2 v = body->velocity();
    EXPECT_NEAR(v.x, b->force, 1e-4f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    EXPECT_EQ(Live(kBlood), 0) << "its owner is dead: no blood";
}

// --- the mirror bounce ---------------------------------------------------------------------

TEST_F(ProjectileTest, AHeadOnMirrorSendsThePlayersBulletStraightBack) {
    Wall(0.5f, kLayerMirror); // faces the bullet at x 0.45
    Frames(1);
    auto* b = Shoot<BulletPlayer>(kPlayerBullet, {0, 0});
    Frames(1);
    glm::vec3 p = b->transform()->position();
    glm::vec3 r = b->transform()->right();
    EXPECT_NEAR(p.x, 0.45f - BulletPlayer::kMirrorGap, 1e-4f) << "stops 0.01 in front, the rest of the step unflown";
    EXPECT_NEAR(r.x, -1.0f, 1e-5f);
    EXPECT_NEAR(r.y, 0.0f, 1e-5f);
    EXPECT_EQ(Live(kImpact), 1);
    // The turned bullet flies a whole step again: from 0.44 to 0.44 - 0.64 = -0.20.
    Frames(1);
    EXPECT_NEAR(b->transform()->position().x, 0.44f - 0.64f, 1e-3f) << "flies back";
}

TEST_F(ProjectileTest, ASlantedMirrorTurnsTheBulletToTheMirrorImageOfItsDirection) {
    engine::GameObject* m = Wall(0.6f, kLayerMirror, 0.1f);
    m->GetComponent<engine::BoxCollider2D>()->SetSize({0.1f, 1.0f});
    // The tilted long side crosses y = 0 at about x 0.53, inside the first frame's 0.64, so one
    // frame is enough to reach it.
    m->transform()->SetRotation(glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 0, 1)));
    Frames(1);
    auto* b = Shoot<BulletPlayer>(kPlayerBullet, {0, 0});
    Frames(1);
    // Fatal, as the normal and the point read below mean nothing unless the last ray hit
    // something.
    ASSERT_TRUE(b->hit.Collider()) << "the ray met the mirror";
    const glm::vec2 n = b->hit.normal;
    // Reflection d - 2(d.n)n about the normal the ray reported. For this 45 degree face n is about
    // (-0.71, 0.71), d.n about -0.71, and the result about (0, 1): the bullet turns straight up.
    const glm::vec2 expected = glm::vec2(1, 0) - 2.0f * glm::dot(glm::vec2(1, 0), n) * n;
    const glm::vec3 r = b->transform()->right();
    EXPECT_NEAR(r.x, expected.x, 1e-4f);
    EXPECT_NEAR(r.y, expected.y, 1e-4f);
    glm::vec2 p(b->transform()->position());
    // Checks the distance alone, so it holds whether the bullet is set back along its path or
    // along the normal.
    EXPECT_NEAR(glm::distance(p, b->hit.point), BulletPlayer::kMirrorGap, 1e-4f);
}

TEST_F(ProjectileTest, EnemyBulletsDoNotBounce) {
    Wall(0.5f, kLayerMirror);
    Frames(1);
    Bullet* b = Shoot(kEnemyBullet, {0, 0});
    Frames(3);
    // Well past the mirror's far face at 0.55, so the bullet went through and was not merely
    // stopped or still on its way.
    EXPECT_GT(b->transform()->position().x, 0.9f) << "mirrors are not in the enemy bullet's layers";
    EXPECT_GT(b->transform()->right().x, 0.99f);
}

// --- what a hit box shows ----------------------------------------------------------------

struct ShowCase {
    const char* name;
    const char* boxTag;
    bool head;
    const char* hitterTag; // nullptr: the player's bullet
    bool ownerDead;
    int labels, bloods;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class HitShowTest : public ProjectileTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(HitShowTest, BloodAndLabelFollowTheOwnersAcceptance) {
    const ShowCase& c = GetParam();
    Owner owner;
    owner.dead = c.ownerDead;
    TriggerBullet* box = HitBox(0.3f, owner, c.head, c.boxTag);
    Frames(1);
    if (c.hitterTag) {
        // A blast or a falling prop delivers itself to the box's relay.
        engine::GameObject* hitter = scene.CreateObject("Blast");
        hitter->SetTag(c.hitterTag);
        // Called directly, so the hit is delivered at once; the bullet in the other branch needs a
        // frame to test its segment.
        box->gameObject()->GetComponent<TriggerEvent>()->OnEnter(hitter);
    } else {
        Shoot(kPlayerBullet, {0, 0});
        Frames(1);
    }
    // The same in every row, the dead owner included: the owner is told of each hit, and the rows
    // differ just in what is shown for it.
    EXPECT_EQ(owner.hits, 1);
    EXPECT_EQ(Live(kLabel), c.labels);
    EXPECT_EQ(Live(kBlood), c.bloods);
}

// Together the rows separate the conditions. The label needs a head box, the "Enemy" tag, a living
// owner and a bullet; blood needs the last two, whatever the tag or body part.
INSTANTIATE_TEST_SUITE_P(
    Projectiles, HitShowTest,
    ::testing::Values(ShowCase{"EnemyHead", "Enemy", true, nullptr, false, 1, 1},
                      ShowCase{"EnemyBody", "Enemy", false, nullptr, false, 0, 1},
                      ShowCase{"HeadOfANonEnemy", "Untagged", true, nullptr, false, 0, 1},
                      ShowCase{"DeadOwner", "Enemy", true, nullptr, true, 0, 0},
                      ShowCase{"Explosion", "Enemy", true, "NTN", false, 0, 0},
                      ShowCase{"FallingProp", "Enemy", true, "Break", false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, BloodSpraysInTheProjectilesDirection) {
    Owner owner;
    HitBox(-0.3f, owner);
    Frames(1);
    // Shot to the left on purpose: blood left at the identity rotation would point to +x and fail
    // the check below.
    Shoot(kPlayerBullet, {0, 0}, 180.0f);
    Frames(1);
    ASSERT_EQ(Live(kBlood), 1);
    // Pools are looked up by the template they clone, so the same loaded template has to be passed
    // here.
    Pool* pool = SmartPool::Instance()->FindPool(Load(kBlood).get());
    engine::Transform* blood = nullptr; // the live one; the pool also holds the clones made ahead
    // Exactly one blood is live, as asserted above, so the loop finds a single match and the order
    // of the children does not matter.
    for (engine::Transform* c : pool->container->children())
        if (c->gameObject()->activeSelf()) blood = c;
    ASSERT_TRUE(blood);
    EXPECT_NEAR(blood->right().x, -1.0f, 1e-5f);
    EXPECT_NEAR(blood->position().x, -0.3f, 1e-5f) << "at the hit box";
}

TEST_F(ProjectileTest, AHitBoxOwnsARelayAndAnsweresOnlyItsLatestOwner) {
    Owner first, second;
    TriggerBullet* box = HitBox(0.3f, first);
    auto* relay = box->gameObject()->GetComponent<TriggerEvent>();
    ASSERT_TRUE(relay) << "added when the box was enabled";
    // A new owner takes the box over: one listener per field.
    Owner* o = &second;
    // Assigning replaces the callback that counted for the first owner. The Accept argument is
    // left unused, as this test looks at who is told and not at what is shown.
    box->triggerEnter = [o](engine::GameObject*, const TriggerBullet::Accept&) { ++o->hits; };
    engine::GameObject* bullet = scene.CreateObject("B");
    bullet->SetTag("BulletPlayer");
    relay->OnEnter(bullet);
    EXPECT_EQ(first.hits, 0);
    EXPECT_EQ(second.hits, 1);
}

TEST_F(ProjectileTest, TheHeadshotLabelPopsRisesAndHides) {
    engine::GameObject* label = SmartPool::Instance()->Spawn(Load(kLabel), {1, 2, 0}, glm::quat(1, 0, 0, 0));
    engine::Transform* t = label->transform();
    EXPECT_EQ(t->localScale.x, 0.0f) << "starts from nothing";
    // The label began at y 2, so passing 3 here means more than half of its 2 unit rise is done in
    // about half of the 0.3 s.
    Frames(8); // 0.16 s
    EXPECT_GT(t->localScale.x, 0.5f);
    EXPECT_GT(t->position().y, 3.0f);
    Frames(9); // 0.34 s: past the pop
    EXPECT_EQ(t->localScale.x, 0.0f) << "hidden after 0.3 s";
    EXPECT_NEAR(t->position().y, 4.0f, 0.05f) << "risen 2 units";
    Frames(5); // 0.44 s: its timed return
    EXPECT_FALSE(label->activeSelf());
    // The returned object is not kept: the checks go through t, which relies on the pool handing
    // back the label that just returned.
    SmartPool::Instance()->Spawn(Load(kLabel), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(t->localScale.x, 0.0f) << "a reused label pops again from nothing";
    Frames(8);
    // From y 0 the rise can add about 2 units at most; starting from the old place it would
    // already be above 3, as in the first run.
    EXPECT_LT(t->position().y, 2.3f) << "rises from its new place, not the old one";
}

} // namespace
} // namespace slowshot::testing

namespace slowshot::testing {
namespace {

TEST_F(ProjectileTest, ARelayPassesItsTriggerCallbacksOnWithTheOtherObject) {
    engine::GameObject* zone = scene.CreateObject("Zone");
    zone->SetLayer(11);
    auto* box = zone->AddComponent<engine::BoxCollider2D>();
    box->SetSize({1, 1});
    box->SetIsTrigger(true);
    auto* relay = zone->AddComponent<TriggerEvent>();
    std::vector<std::string> heard;
    relay->triggerEnter = [&](engine::GameObject* o) { heard.push_back("enter " + o->name()); };
    // Repeated stays are folded into one entry, so the expected list does not depend on how many
    // steps the overlap lasts. back() needs an entry, so an enter has to be heard first.
    relay->triggerStay = [&](engine::GameObject* o) { if (heard.back() != "stay " + o->name()) heard.push_back("stay " + o->name()); };
    // The other object may be null on exit, so its name is read only when it is there.
    relay->triggerExit = [&](engine::GameObject* o) { heard.push_back("exit " + (o ? o->name() : std::string("?"))); };

    engine::GameObject* walker = scene.CreateObject("Walker");
    walker->SetLayer(10);
    walker->transform()->SetPosition({-3, 0, 0});
    walker->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    walker->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 0.4f});
    // The boxes overlap while the centres are less than 0.5 + 0.2 = 0.7 apart. The walker starts
    // outside so that an enter can occur, spends two frames at 0 to give a stay, then leaves.
    for (float x : {-3.0f, 0.0f, 0.0f, 3.0f}) {
        walker->transform()->SetPosition({x, 0, 0});
        Frames(1);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"enter Walker", "stay Walker", "exit Walker"}));
}

} // namespace
} // namespace slowshot::testing
