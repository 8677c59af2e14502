#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerListener.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 50.0f; // one physics step per frame at time scale 1

// Counts the trigger callbacks its object receives.
struct TriggerCounter : Component, ITriggerListener {
    int enters = 0, stays = 0, exits = 0;
    std::vector<Collider2D*> others;
    void OnTriggerEnter2D(Collider2D* o) override { ++enters; others.push_back(o); }
    void OnTriggerStay2D(Collider2D*) override { ++stays; }
    void OnTriggerExit2D(Collider2D*) override { ++exits; }
};

// What the world holds when its object wakes and when it freezes.
struct WorldProbe : Component {
    size_t collidersAtEnable = 0, bodiesAtEnable = 0, collidersAtDisable = 0, bodiesAtDisable = 0;
    void OnEnable() override {
        collidersAtEnable = engine().physics().colliderCount();
        bodiesAtEnable = engine().physics().bodyCount();
    }
    void OnDisable() override {
        collidersAtDisable = engine().physics().colliderCount();
        bodiesAtDisable = engine().physics().bodyCount();
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.scene();
    PhysicsWorld& physics = engine.physics();

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }
    GameObject* Object(const char* name, glm::vec2 at, int layer = 0, Transform* parent = nullptr) {
        GameObject* g = scene.CreateObject(name, parent);
        g->SetLayer(layer);
        g->transform()->SetPosition(glm::vec3(at, 0.0f));
        return g;
    }
    BoxCollider2D* Box(GameObject* g, glm::vec2 size, bool trigger = false) {
        auto* b = g->AddComponent<BoxCollider2D>();
        b->SetSize(size);
        b->SetIsTrigger(trigger);
        return b;
    }
    Rigidbody2D* Body(GameObject* g, RigidbodyType2D type) {
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    static glm::vec2 Pos(GameObject* g) { return glm::vec2(g->transform()->position()); }
    /// A static trigger box that counts what enters it.
    TriggerCounter* Zone(glm::vec2 at, glm::vec2 size, int layer = 0) {
        GameObject* g = Object("Zone", at, layer);
        Box(g, size, true);
        return g->AddComponent<TriggerCounter>();
    }
    /// A kinematic solid box, moved by code like the player or a hit box.
    GameObject* Walker(const char* name, glm::vec2 at, glm::vec2 size, int layer = 0) {
        GameObject* g = Object(name, at, layer);
        Body(g, RigidbodyType2D::Kinematic);
        Box(g, size);
        return g;
    }
};

// --- triggers -----------------------------------------------------------------------

// The player is kinematic and moved by code; checkpoints are static triggers without a body,
// enemy zones may sit on kinematic bodies. Box2D makes no contacts for these pairs. A walker
// of triggers only (a hit box) is not woken by its moves: Box2D has nothing to solve for it, and
// it still enters and leaves as an awake one does.
struct TriggerCase {
    const char* name;
    bool zoneHasKinematicBody;
    bool walkerIsTrigger;
    bool walkerSleeps;
};

class KinematicTriggerTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(KinematicTriggerTest, WalkingThroughGivesOneEnterAndOneExit) {
    const TriggerCase& tc = GetParam();
    GameObject* zone = Object("Checkpoint", {5, 0});
    if (tc.zoneHasKinematicBody) Body(zone, RigidbodyType2D::Kinematic);
    Box(zone, {1, 4}, true);
    auto* zoneCounter = zone->AddComponent<TriggerCounter>();

    GameObject* player = Object("Player", {0, 0});
    Body(player, RigidbodyType2D::Kinematic);
    BoxCollider2D* playerBox = Box(player, {0.5f, 2}, tc.walkerIsTrigger);
    auto* playerCounter = player->AddComponent<TriggerCounter>();

    int insideFrames = 0;
    for (int i = 0; i < 100; ++i) { // 0.1 units per frame from x = 0 to x = 10
        player->transform()->SetPosition({0.1f * float(i + 1), 0, 0});
        Frames(1);
        if (std::abs(Pos(player).x - 5.0f) < 0.75f - 1e-3f) ++insideFrames;
    }
    EXPECT_EQ(zoneCounter->enters, 1);
    EXPECT_EQ(zoneCounter->exits, 1);
    EXPECT_EQ(playerCounter->enters, 1);
    EXPECT_EQ(playerCounter->exits, 1);
    ASSERT_EQ(zoneCounter->others.size(), 1u);
    EXPECT_EQ(zoneCounter->others[0], playerBox);
    // Stay comes every step in between (the first step inside is the enter).
    EXPECT_NEAR(zoneCounter->stays, insideFrames - 1, 2);
    EXPECT_EQ(player->GetComponent<Rigidbody2D>()->IsAwake(), !tc.walkerSleeps);
}

INSTANTIATE_TEST_SUITE_P(Pairs, KinematicTriggerTest,
                         ::testing::Values(TriggerCase{"KinematicIntoStatic", false, false, false},
                                           TriggerCase{"KinematicIntoKinematic", true, false, false},
                                           TriggerCase{"KinematicTriggerIntoStaticTrigger", false, true, true},
                                           TriggerCase{"KinematicTriggerIntoKinematicTrigger", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DynamicBodyFallingThroughTriggerIsReported) {
    TriggerCounter* counter = Zone({0, 0}, {4, 1});
    GameObject* crate = Object("Crate", {0, 3});
    Body(crate, RigidbodyType2D::Dynamic);
    Box(crate, {0.5f, 0.5f});
    Frames(150);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->exits, 1);
    EXPECT_LT(Pos(crate).y, -5.0f); // a trigger does not hold it up
}

TEST_F(PhysicsTest, TriggerEventsReachTheBodyObjectOfAChildCollider) {
    Zone({0, 0}, {2, 2});
    GameObject* enemy = Object("Enemy", {5, 0});
    Body(enemy, RigidbodyType2D::Kinematic);
    auto* onBody = enemy->AddComponent<TriggerCounter>();
    GameObject* head = Object("Head", {5, 1}, 0, enemy->transform());
    Box(head, {0.5f, 0.5f});
    auto* onHead = head->AddComponent<TriggerCounter>();
    enemy->transform()->SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(onHead->enters, 1);
    EXPECT_EQ(onBody->enters, 1);
}

TEST_F(PhysicsTest, PairEndsWhenABodyStopsSimulatingOrItsObjectIsDeactivated) {
    TriggerCounter* counter = Zone({0, 0}, {2, 2});
    GameObject* part = Walker("Part", {0, 0}, {0.5f, 0.5f});
    Rigidbody2D* rb = part->GetComponent<Rigidbody2D>();
    Frames(1);
    rb->SetSimulated(false);
    Frames(1);
    EXPECT_EQ(counter->exits, 1);
    rb->SetSimulated(true);
    Frames(1);
    EXPECT_EQ(counter->enters, 2);
    part->SetActive(false);
    Frames(1);
    EXPECT_EQ(counter->exits, 2);
    part->SetActive(true);
    Frames(1);
    EXPECT_EQ(counter->enters, 3);
}

TEST_F(PhysicsTest, StaticTriggerAgainstStaticColliderNeverFires) {
    GameObject* a = Object("A", {0, 0});
    Box(a, {2, 2}, true);
    auto* counter = a->AddComponent<TriggerCounter>();
    GameObject* b = Object("B", {0.5f, 0});
    Box(b, {2, 2});
    Frames(5);
    EXPECT_EQ(counter->enters, 0);
}

// A static trigger is looked at only while a moving shape of a layer it touches comes near it:
// the zones of a level far from the player and his bullets cost nothing, and a walker that
// comes up to one, or a shape that grows into it, still enters it. Layers as in the game:
// 10 the player, 7 dead body parts (which zones on 11 ignore), 8 walls (static).
struct ReachCase {
    const char* name;
    int walkerLayer;
    bool walkerIsStatic;
    int queriesNear; // triggers looked at with the walker over the zone
    int enters;
};

class StaticTriggerReachTest : public PhysicsTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(StaticTriggerReachTest, ATriggerIsLookedAtOnlyWithAMoverOfItsLayersNear) {
    const ReachCase& rc = GetParam();
    physics.SetLayersCollide(7, 11, false);
    TriggerCounter* zone = Zone({20, 0}, {2, 2}, 11);
    Zone({-40, 0}, {2, 2}, 11); // far from everything throughout
    GameObject* walker = rc.walkerIsStatic ? Object("Wall", {0, 0}, rc.walkerLayer) : Walker("Walker", {0, 0}, {0.5f, 2.0f}, rc.walkerLayer);
    if (rc.walkerIsStatic) Box(walker, {0.5f, 2.0f});
    Frames(2);
    EXPECT_EQ(physics.triggerQueryCount(), 0u) << "nothing near either zone";
    // Up to the zone's edge: boxes within touching distance count as near.
    walker->transform()->SetPosition({20.0f - 1.0f - 0.25f - 0.005f, 0, 0});
    Frames(1);
    EXPECT_EQ(physics.triggerQueryCount(), size_t(rc.queriesNear));
    walker->transform()->SetPosition({20, 0, 0});
    Frames(1);
    EXPECT_EQ(physics.triggerQueryCount(), size_t(rc.queriesNear));
    EXPECT_EQ(zone->enters, rc.enters);
    walker->transform()->SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(zone->exits, rc.enters);
    EXPECT_EQ(physics.triggerQueryCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Layers, StaticTriggerReachTest,
                         ::testing::Values(ReachCase{"PlayerComesUp", 10, false, 1, 1},
                                           ReachCase{"DeadPartTheZoneIgnores", 7, false, 0, 0},
                                           ReachCase{"StaticWallMovedByCode", 8, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A moving shape that grows into a static trigger without its body moving enters it too.
TEST_F(PhysicsTest, AShapeGrownIntoAStaticTriggerEntersIt) {
    TriggerCounter* zone = Zone({3, 0}, {2, 2});
    GameObject* walker = Walker("Walker", {0, 0}, {0.5f, 0.5f});
    Frames(2);
    EXPECT_EQ(physics.triggerQueryCount(), 0u);
    walker->GetComponent<BoxCollider2D>()->SetSize({5.0f, 0.5f}); // now reaching x = 2.5, inside the zone
    Frames(1);
    EXPECT_EQ(zone->enters, 1);
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhatEntersATrigger) {
    physics.SetLayersCollide(7, 11, false); // dead body parts do not wake enemy zones
    TriggerCounter* counter = Zone({0, 0}, {2, 2}, 11);
    GameObject* part = Walker("Arm", {0, 0}, {0.5f, 0.5f}, 7);
    Frames(3);
    EXPECT_EQ(counter->enters, 0);
    // Moving the part to a layer the zone touches starts the pair at the next step.
    part->SetLayer(10);
    Frames(1);
    EXPECT_EQ(counter->enters, 1);
    part->SetLayer(7);
    Frames(1);
    EXPECT_EQ(counter->exits, 1);
}

TEST_F(PhysicsTest, DisablingATriggerInItsEnterCallbackFiresOnce) {
    // The checkpoint turns its own box off when the player enters it.
    struct Checkpoint : Component, ITriggerListener {
        int reached = 0, exits = 0;
        void OnTriggerEnter2D(Collider2D*) override {
            ++reached;
            gameObject()->GetComponent<BoxCollider2D>()->SetEnabled(false);
        }
        void OnTriggerExit2D(Collider2D*) override { ++exits; }
    };
    GameObject* cp = Object("Checkpoint", {2, 0});
    Box(cp, {1, 4}, true);
    auto* checkpoint = cp->AddComponent<Checkpoint>();
    GameObject* player = Walker("Player", {0, 0}, {0.5f, 2});
    for (int i = 0; i < 40; ++i) {
        player->transform()->SetPosition({0.1f * float(i), 0, 0});
        Frames(1);
    }
    EXPECT_EQ(checkpoint->reached, 1);
    EXPECT_EQ(checkpoint->exits, 1); // the disabled box leaves the pair once
}

TEST_F(PhysicsTest, DestroyingObjectsInsideTriggerCallbacksIsSafe) {
    // A mine destroys itself and whatever entered it, at once, from the callback.
    struct Mine : Component, ITriggerListener {
        int blasts = 0;
        void OnTriggerEnter2D(Collider2D* other) override {
            ++blasts;
            scene().DestroyImmediate(other->gameObject());
            scene().DestroyImmediate(gameObject());
        }
    };
    std::vector<Mine*> mines;
    for (int i = 0; i < 3; ++i) {
        GameObject* m = Object("Mine", {0, 0});
        Box(m, {1, 1}, true);
        mines.push_back(m->AddComponent<Mine>());
    }
    TriggerCounter* watcher = Zone({0, 0}, {3, 3});
    Walker("Walker", {0, 0}, {0.5f, 0.5f});
    Frames(3);
    // The first mine to fire destroys the walker; the others see it gone and do nothing.
    EXPECT_EQ(physics.triggerPairCount(), 0u);
    EXPECT_EQ(watcher->enters, 0); // the walker was gone before its turn came
    EXPECT_EQ(watcher->exits, 0);  // so it hears no exit either
    EXPECT_EQ(scene.Find("Walker"), nullptr);
}

TEST_F(PhysicsTest, DestroyedVisitorLeavesWithANullOther) {
    // The revived player is a new object: enemy zones must hear that the old one left.
    struct Zone : Component, ITriggerListener {
        int enters = 0, exits = 0;
        Collider2D* lastExit = reinterpret_cast<Collider2D*>(1);
        void OnTriggerEnter2D(Collider2D*) override { ++enters; }
        void OnTriggerExit2D(Collider2D* o) override { ++exits; lastExit = o; }
    };
    GameObject* zoneObject = Object("Zone", {0, 0});
    Box(zoneObject, {4, 4}, true);
    auto* zone = zoneObject->AddComponent<Zone>();
    GameObject* player = Walker("Player", {0, 0}, {0.5f, 2});
    Frames(3);
    ASSERT_EQ(zone->enters, 1);
    scene.Destroy(player);
    Frames(2);
    EXPECT_EQ(zone->exits, 1);
    EXPECT_EQ(zone->lastExit, nullptr);
}

// --- casts and overlaps --------------------------------------------------------------

TEST_F(PhysicsTest, LinecastAllReturnsHitsNearestFirst) {
    // Built far to near so that creation order cannot pass for distance order.
    GameObject* wall = Object("Wall", {9, 0}, 8);
    Box(wall, {1, 10});
    GameObject* far = Object("Far", {6, 0}, 9);
    Body(far, RigidbodyType2D::Kinematic);
    Box(far, {1, 1}, true);
    GameObject* near = Object("Near", {3, 0}, 9);
    Body(near, RigidbodyType2D::Kinematic);
    Box(near, {1, 1}, true);
    Frames(1);

    std::vector<RaycastHit2D> hits;
    ASSERT_EQ(physics.LinecastAll({0, 0}, {20, 0}, LayerMask::All(), hits), 3u);
    EXPECT_EQ(hits[0].gameObject(), near);
    EXPECT_EQ(hits[1].gameObject(), far);
    EXPECT_EQ(hits[2].gameObject(), wall);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-4f);
    EXPECT_NEAR(hits[2].point.x, 8.5f, 1e-4f);
    EXPECT_NEAR(hits[2].normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hits[0].fraction, 2.5f / 20.0f, 1e-5f);
    EXPECT_NE(hits[0].rigidbody(), nullptr);
    EXPECT_EQ(hits[2].rigidbody(), nullptr);

    // A segment that stops short of the wall does not reach it; one ending on it does.
    EXPECT_EQ(physics.LinecastAll({0, 0}, {8.4f, 0}, LayerMask::All(), hits), 2u);
    EXPECT_EQ(physics.LinecastAll({0, 0}, {8.5f, 0}, LayerMask::All(), hits), 3u);
    // A segment starting inside a box does not report that box (Box2D casts enter shapes).
    ASSERT_EQ(physics.LinecastAll({3, 0}, {7, 0}, LayerMask::All(), hits), 1u);
    EXPECT_EQ(hits[0].gameObject(), far);
    // Zero length (a bullet frozen by time scale 0): no hits, no failure.
    EXPECT_EQ(physics.LinecastAll({3, 0}, {3, 0}, LayerMask::All(), hits), 0u);
}

struct MaskCase {
    const char* name;
    LayerMask mask;
    std::vector<const char*> expected;
};

class LayerMaskCastTest : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(LayerMaskCastTest, MasksFilterCastsAndOverlaps) {
    Box(Object("Wall", {6, 0}, 8), {1, 4});
    Box(Object("Mirror", {4, 0}, 15), {0.2f, 4});
    Box(Object("HitBox", {2, 0}, 9), {1, 1}, true);
    Frames(1);
    const MaskCase& mc = GetParam();
    std::vector<RaycastHit2D> hits;
    physics.LinecastAll({0, 0}, {10, 0}, mc.mask, hits);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject()->name());
    EXPECT_EQ(names, std::vector<std::string>(mc.expected.begin(), mc.expected.end()));

    auto first = physics.Raycast({0, 0}, {1, 0}, 100.0f, mc.mask);
    ASSERT_EQ(first.has_value(), !mc.expected.empty());
    if (first) {
        EXPECT_EQ(first->gameObject()->name(), mc.expected.front());
    }

    std::vector<Ref<Collider2D>> inside;
    physics.OverlapCircleAll({4, 0}, 2.6f, mc.mask, inside);
    EXPECT_EQ(inside.size(), mc.expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Masks, LayerMaskCastTest,
    ::testing::Values(MaskCase{"All", LayerMask::All(), {"HitBox", "Mirror", "Wall"}},
                      MaskCase{"WallOnly", LayerMask::Of(8), {"Wall"}},
                      MaskCase{"MirrorsAndWalls", LayerMask::Of(15).With(8), {"Mirror", "Wall"}},
                      MaskCase{"Nothing", LayerMask::None(), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaycastReportsPointNormalAndDistanceOfTheFirstHit) {
    GameObject* mirror = Object("Mirror", {0, 5}, 15);
    mirror->transform()->SetRotation(Transform::FromEuler({0, 0, 45}));
    Box(mirror, {4, 0.2f});
    Frames(1);
    auto hit = physics.Raycast({0, 0}, {0, 2}, 10.0f, LayerMask::Of(15));
    ASSERT_TRUE(hit);
    const float s = std::sqrt(0.5f);
    EXPECT_NEAR(hit->normal.x, s, 1e-4f);
    EXPECT_NEAR(hit->normal.y, -s, 1e-4f);
    EXPECT_NEAR(hit->point.x, 0.0f, 1e-4f);
    EXPECT_NEAR(hit->distance, 5.0f - 0.1f / s, 1e-3f);
    EXPECT_FALSE(physics.Raycast({0, 0}, {0, 1}, 4.0f, LayerMask::Of(15)));
    EXPECT_FALSE(physics.Raycast({0, 0}, {0, -1}, 10.0f, LayerMask::All()));
}

TEST_F(PhysicsTest, BlastOverlapFindsWhatIsInsideTheRadiusOnly) {
    Box(Object("Inside", {2, 0}), {1, 1});         // nearest edge 1.5 from the blast
    Box(Object("Touching", {0, 3.5f}), {1, 1});    // nearest edge exactly 3 away
    Box(Object("Outside", {-3.6f, 0}), {1, 1});    // nearest edge 3.1 away
    auto* ball = Object("Ball", {2.5f, 2.5f})->AddComponent<CircleCollider2D>();
    ball->SetRadius(0.5f);                         // centre 3.54 away, surface 3.04: outside
    auto* closeBall = Object("CloseBall", {2, 2})->AddComponent<CircleCollider2D>();
    closeBall->SetRadius(0.5f);                    // surface 2.33 away: inside
    Frames(1);
    std::vector<Ref<Collider2D>> found;
    physics.OverlapCircleAll({0, 0}, 3.0f, LayerMask::All(), found);
    std::vector<std::string> names;
    for (auto& c : found) names.push_back(c->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Inside", "CloseBall", "Touching"}));
}

// A character faces the other way by a yaw of 180 degrees or a negative x scale; its
// off-centre hit boxes must swap sides, not rotate upside down.
struct FlipCase {
    const char* name;
    glm::vec3 euler;
    glm::vec3 scale;
};

class MirroredCharacterTest : public PhysicsTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(MirroredCharacterTest, HitBoxesFollowTheFlip) {
    GameObject* enemy = Object("Enemy", {0, 0}, 9);
    Body(enemy, RigidbodyType2D::Kinematic);
    BoxCollider2D* gun = Box(enemy, {0.4f, 0.2f}, true);
    gun->SetOffset({1.0f, 1.5f}); // in front of the chest
    Frames(1);
    auto at = [&](glm::vec2 p) {
        std::vector<Ref<Collider2D>> found;
        return physics.OverlapPointAll(p, LayerMask::All(), found) == 1;
    };
    EXPECT_TRUE(at({1.0f, 1.5f}));
    enemy->transform()->localRotation = Transform::FromEuler(GetParam().euler);
    enemy->transform()->localScale = GetParam().scale;
    Frames(1);
    EXPECT_FALSE(at({1.0f, 1.5f}));
    EXPECT_TRUE(at({-1.0f, 1.5f}));
    EXPECT_FALSE(at({-1.0f, -1.5f}));
    // And back again.
    enemy->transform()->localRotation = glm::quat(1, 0, 0, 0);
    enemy->transform()->localScale = {1, 1, 1};
    Frames(1);
    EXPECT_TRUE(at({1.0f, 1.5f}));
    EXPECT_FALSE(at({-1.0f, 1.5f}));
}

INSTANTIATE_TEST_SUITE_P(Flips, MirroredCharacterTest,
                         ::testing::Values(FlipCase{"Yaw180", {0, 180, 0}, {1, 1, 1}},
                                           FlipCase{"NegativeScale", {0, 0, 0}, {-1, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- bodies --------------------------------------------------------------------------

TEST_F(PhysicsTest, NonSimulatedBodiesWaitThenFallWhenSimulatedAndDynamic) {
    // A ragdoll part rides its bone while alive; at death it is handed to physics.
    GameObject* arm = Object("Arm", {0, 5});
    auto* rb = arm->AddComponent<Rigidbody2D>();
    rb->SetSimulated(false);
    Box(arm, {0.2f, 1});
    Frames(25);
    EXPECT_FLOAT_EQ(Pos(arm).y, 5.0f);
    std::vector<Ref<Collider2D>> found;
    EXPECT_EQ(physics.OverlapCircleAll({0, 5}, 0.1f, LayerMask::All(), found), 0u); // not in queries either

    arm->transform()->SetPosition({1, 6, 0}); // the bone moved meanwhile
    rb->SetSimulated(true);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    Frames(50); // one second
    EXPECT_NEAR(Pos(arm).x, 1.0f, 1e-4f);
    EXPECT_NEAR(Pos(arm).y, 6.0f - 0.5f * 9.81f, 0.25f);
    EXPECT_LT(rb->velocity().y, -9.0f);
}

TEST_F(PhysicsTest, DynamicBodyRestsOnStaticFloorAndWritesItsPoseBack) {
    GameObject* floor = Object("Floor", {0, 0}, 8);
    auto* edge = floor->AddComponent<EdgeCollider2D>();
    edge->SetPoints({-10, 0}, {10, 0});
    GameObject* crate = Object("Crate", {0, 2});
    Body(crate, RigidbodyType2D::Dynamic);
    Box(crate, {1, 1});
    Frames(150);
    // Box2D keeps the two skins (0.01 each) apart, less its slop: the box floats a little.
    EXPECT_GT(Pos(crate).y, 0.5f + 0.01f);
    EXPECT_LT(Pos(crate).y, 0.5f + 0.02f);
    EXPECT_NEAR(crate->transform()->eulerAngles().z, 0.0f, 0.5f);
}

TEST_F(PhysicsTest, HitBoxTurnedSolidAndDynamicAtDeathLandsOnTheFloor) {
    GameObject* floor = Object("Floor", {0, 0}, 8);
    Box(floor, {20, 1});
    GameObject* box = Object("HitBody", {0, 2});
    Rigidbody2D* rb = Body(box, RigidbodyType2D::Kinematic);
    BoxCollider2D* c = Box(box, {0.5f, 0.5f}, true);
    Frames(10);
    EXPECT_FLOAT_EQ(Pos(box).y, 2.0f);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    c->SetIsTrigger(false);
    Frames(100);
    EXPECT_NEAR(Pos(box).y, 0.75f, 0.02f);
    // Back to a trigger, it no longer rests on anything.
    c->SetIsTrigger(true);
    Frames(50);
    EXPECT_LT(Pos(box).y, 0.0f);
}

TEST_F(PhysicsTest, VelocityImpulseAndForceMoveABody) {
    physics.SetGravity({0, 0});
    GameObject* drum = Object("Drum", {0, 0});
    Rigidbody2D* rb = Body(drum, RigidbodyType2D::Dynamic);
    rb->SetMass(2.0f);
    drum->AddComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(rb->mass(), 2.0f);
    rb->SetVelocity({-40, 0});
    Frames(50);
    EXPECT_NEAR(Pos(drum).x, -40.0f, 0.05f);
    rb->SetVelocity({0, 0});
    rb->AddForce({0, 4}, ForceMode2D::Impulse); // 4 / mass 2 = 2 units per second
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-4f);
    rb->AddForce({0, 100}); // over one step of 0.02 s: +1 unit per second
    Frames(1);
    EXPECT_NEAR(rb->velocity().y, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, GravityScaleAndKinematicVelocity) {
    GameObject* balloon = Object("Balloon", {0, 0});
    Rigidbody2D* rb = Body(balloon, RigidbodyType2D::Dynamic);
    rb->SetGravityScale(0.0f);
    Box(balloon, {1, 1});
    GameObject* mine = Object("Mine", {0, 0});
    Rigidbody2D* k = Body(mine, RigidbodyType2D::Kinematic);
    k->SetVelocity({1, 0});
    Frames(50);
    EXPECT_FLOAT_EQ(Pos(balloon).y, 0.0f);
    EXPECT_NEAR(Pos(mine).x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Pos(mine).y, 0.0f); // kinematic bodies ignore gravity
}

TEST_F(PhysicsTest, SetPositionMovesBodyAndObjectAtOnce) {
    GameObject* target = Object("Target", {0, 0});
    Rigidbody2D* rb = Body(target, RigidbodyType2D::Kinematic);
    Box(target, {1, 1});
    rb->SetPosition({3, 4});
    EXPECT_EQ(Pos(target), glm::vec2(3, 4));
    EXPECT_EQ(rb->position(), glm::vec2(3, 4));
    std::vector<Ref<Collider2D>> found;
    EXPECT_EQ(physics.OverlapPointAll({3, 4}, LayerMask::All(), found), 1u); // no step needed

    // A collider without a body is static, yet follows its object when code moves it.
    GameObject* zone = Object("Zone", {-5, 0});
    Box(zone, {1, 1}, true);
    zone->transform()->SetPosition({-8, 2, 0});
    Frames(1);
    EXPECT_EQ(physics.OverlapPointAll({-8, 2}, LayerMask::All(), found), 1u);
    EXPECT_EQ(physics.OverlapPointAll({-5, 0}, LayerMask::All(), found), 0u);
}

TEST_F(PhysicsTest, AddingABodyToAParentLeavesChildBodiesAlone) {
    GameObject* root = Object("Enemy", {0, 0});
    GameObject* head = Object("Head", {0, 1}, 0, root->transform());
    Rigidbody2D* headBody = Body(head, RigidbodyType2D::Kinematic);
    Box(head, {0.5f, 0.5f}, true);
    TriggerCounter* counter = Zone({0, 1}, {2, 2});
    Frames(1);
    ASSERT_EQ(counter->enters, 1);
    Body(root, RigidbodyType2D::Kinematic);
    Frames(1);
    EXPECT_EQ(head->GetComponent<BoxCollider2D>()->attachedRigidbody(), headBody);
    EXPECT_EQ(counter->exits, 0); // the head's shape was not rebuilt
}

TEST_F(PhysicsTest, HingeRagdollStaysConnectedWhileItFalls) {
    GameObject* floor = Object("Floor", {0, -3}, 8);
    Box(floor, {20, 1});
    // Torso, upper arm, forearm, hand: a chain hanging off each other's ends.
    std::vector<GameObject*> parts;
    std::vector<HingeJoint2D*> hinges;
    for (int i = 0; i < 4; ++i) {
        GameObject* p = Object("Part", {float(i) * 1.0f, 2.0f}, 7);
        Rigidbody2D* rb = Body(p, RigidbodyType2D::Dynamic);
        Box(p, {1.0f, 0.3f});
        if (i > 0) {
            auto* h = p->AddComponent<HingeJoint2D>();
            h->connectedBody = parts.back()->GetComponent<Rigidbody2D>();
            h->anchor = {-0.5f, 0.0f};
            h->useLimits = true;
            h->lowerAngle = -90;
            h->upperAngle = 90;
            hinges.push_back(h);
        }
        rb->SetAngularVelocity(float(i) * 90.0f);
        parts.push_back(p);
    }
    parts[0]->GetComponent<Rigidbody2D>()->SetVelocity({3, 5}); // thrown by a blast
    Frames(150);
    for (HingeJoint2D* h : hinges) {
        ASSERT_TRUE(h->IsConnected());
        EXPECT_LT(glm::distance(h->WorldAnchorA(), h->WorldAnchorB()), 0.05f);
        // Box2D lets a limit give by up to its angular slop (2 degrees).
        EXPECT_GE(h->jointAngle(), -92.5f);
        EXPECT_LE(h->jointAngle(), 92.5f);
    }
    for (GameObject* p : parts) EXPECT_GT(Pos(p).y, -3.0f); // on the floor, not through it

    // Destroying one part breaks only its own hinges; the rest keep working.
    scene.DestroyImmediate(parts[1]);
    EXPECT_FALSE(hinges[1]->IsConnected());
    Frames(10);
    EXPECT_FALSE(hinges[1]->IsConnected());
    EXPECT_TRUE(hinges[2]->IsConnected());
}

TEST_F(PhysicsTest, CollidersMoveBetweenBodiesAndStaticWhenBodiesComeAndGo) {
    GameObject* holder = Object("Holder", {0, 2});
    GameObject* part = Object("Part", {0, 2}, 0, holder->transform());
    BoxCollider2D* box = Box(part, {1, 1});
    EXPECT_EQ(box->attachedRigidbody(), nullptr); // static
    Rigidbody2D* rb = Body(holder, RigidbodyType2D::Dynamic);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Frames(10);
    EXPECT_LT(Pos(part).y, 2.0f); // the child falls with its parent's body
    float y = Pos(part).y;
    scene.DestroyImmediate(rb);
    EXPECT_TRUE(box->IsInWorld());
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    Frames(10);
    EXPECT_FLOAT_EQ(Pos(part).y, y);
    part->SetActive(false);
    EXPECT_FALSE(box->IsInWorld());
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_EQ(physics.bodyCount(), 0u);
}

// A level frozen at a death and woken at the revive: an enemy's parts share its body. Going out,
// the parts' shapes leave with the tree (none is made a static body on the way); coming back,
// each shape is built once, in its own collider's OnEnable (the body's wake builds none of
// them), on the body and where it was.
TEST_F(PhysicsTest, AFrozenBodyTreeWakesWithEachShapeBuiltOnceWhereItWas) {
    GameObject* floor = Object("Floor", {0, -3});
    Box(floor, {20, 1});
    GameObject* enemy = Object("Enemy", {0, 2});
    Rigidbody2D* rb = Body(enemy, RigidbodyType2D::Dynamic);
    WorldProbe* probe = enemy->AddComponent<WorldProbe>(); // between the body and its box
    Box(enemy, {1, 1});
    std::vector<GameObject*> parts;
    for (int i = 0; i < 3; ++i) {
        GameObject* part = Object("Part", {float(i) + 1.0f, 2.0f}, 0, enemy->transform());
        Box(part, {0.5f, 0.5f});
        parts.push_back(part);
    }
    Frames(100); // fallen onto the floor
    std::vector<glm::vec2> at;
    for (GameObject* part : parts) at.push_back(Pos(part));
    ASSERT_LT(at[0].y, 0.0f);

    enemy->SetActive(false);
    EXPECT_EQ(probe->bodiesAtDisable, 1u);    // the floor's: no static body made for the parts
    EXPECT_EQ(probe->collidersAtDisable, 1u); // the enemy's body took every shape along
    EXPECT_EQ(physics.colliderCount(), 1u);
    EXPECT_EQ(physics.bodyCount(), 1u);

    enemy->SetActive(true);
    EXPECT_EQ(probe->bodiesAtEnable, 2u);    // the floor's and the enemy's, made by its wake
    EXPECT_EQ(probe->collidersAtEnable, 1u); // the floor's: the enemy's box comes in its own OnEnable
    EXPECT_EQ(physics.colliderCount(), 5u);
    EXPECT_EQ(physics.bodyCount(), 2u);
    for (size_t i = 0; i < parts.size(); ++i) {
        BoxCollider2D* box = parts[i]->GetComponent<BoxCollider2D>();
        EXPECT_EQ(box->attachedRigidbody(), rb);
        EXPECT_EQ(Pos(parts[i]), at[i]);
        EXPECT_TRUE(box->OverlapPoint(at[i]));
    }
}

// --- stepping ------------------------------------------------------------------------

TEST_F(PhysicsTest, TimeScaleZeroFreezesTheWorldAndSlowMotionSlowsIt) {
    GameObject* crate = Object("Crate", {0, 10});
    Body(crate, RigidbodyType2D::Dynamic);
    Box(crate, {1, 1});
    Frames(10);
    float y = Pos(crate).y;
    uint64_t steps = physics.stepCount();
    engine.time().timeScale = 0.0f;
    Frames(100);
    EXPECT_EQ(physics.stepCount(), steps);
    EXPECT_EQ(Pos(crate).y, y);

    engine.time().timeScale = 0.25f;
    Frames(100); // 2 s of real time = 0.5 s of game time = 25 steps
    EXPECT_EQ(physics.stepCount(), steps + 25);
    engine.time().timeScale = 1.0f;
    Frames(60, 1.0f / 60.0f); // 1 s at 60 frames per second = 50 steps
    EXPECT_EQ(physics.stepCount(), steps + 75);
}

// --- bad input -----------------------------------------------------------------------

TEST_F(PhysicsTest, NonFiniteInputNeverReachesTheWorld) {
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    GameObject* g = Object("Soldier", {0, 0});
    Rigidbody2D* rb = Body(g, RigidbodyType2D::Dynamic);
    Box(g, {1, 1});
    EXPECT_FALSE(rb->SetVelocity({nan, 0}));
    EXPECT_FALSE(rb->AddForce({0, std::numeric_limits<float>::infinity()}));
    EXPECT_FALSE(rb->SetPosition({nan, nan}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Rigidbody2D on 'Soldier': velocity (nan, 0)"));
    g->transform()->SetPosition({nan, 1, 0}); // code wrote garbage into the transform
    Frames(5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Soldier' has a non-finite position"));
    EXPECT_TRUE(std::isfinite(rb->position().x));
    EXPECT_TRUE(std::isfinite(rb->velocity().y));
    std::vector<RaycastHit2D> hits;
    EXPECT_EQ(physics.LinecastAll({nan, 0}, {1, 0}, LayerMask::All(), hits), 0u);
    EXPECT_FALSE(physics.Raycast({0, 0}, {0, 0}, 5.0f));
}

TEST_F(PhysicsTest, BadSizesFromCodeAreRefusedNamingTheObject) {
    LogCapture log;
    GameObject* parent = Object("Enemy", {0, 0});
    GameObject* g = Object("HitHead", {0, 0}, 0, parent->transform());
    BoxCollider2D* box = Box(g, {1, 1});
    EXPECT_FALSE(box->SetSize({0, 1}));
    EXPECT_FALSE(box->SetSize({1, -2}));
    EXPECT_EQ(box->size(), glm::vec2(1, 1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "BoxCollider2D on 'Enemy/HitHead': size (0, 1)"));
    auto* poly = g->AddComponent<PolygonCollider2D>();
    EXPECT_FALSE(poly->SetPoints({{0, 0}, {1, 0}, {2, 0}})); // flat
    EXPECT_FALSE(poly->SetPoints({{0, 0}, {1, 0}}));
    EXPECT_TRUE(poly->IsInWorld()); // keeps its last good shape
    auto* edge = g->AddComponent<EdgeCollider2D>();
    EXPECT_FALSE(edge->SetPoints({1, 1}, {1, 1}));
    // A zero scale makes any shape degenerate: refused, not handed to Box2D.
    GameObject* flat = Object("Flat", {0, 0});
    flat->transform()->localScale = {0, 1, 1};
    auto* flatBox = flat->AddComponent<BoxCollider2D>();
    EXPECT_FALSE(flatBox->IsInWorld());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "BoxCollider2D on 'Flat'"));
}

} // namespace
