// The reflecting laser, the rolling drum, the hostage and the tutorial stop in the real
// physics world.
#include "HazardFixture.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "foundation/RxManager.h"
#include "gameplay/hazards/DrumTrigger.h"
#include "gameplay/hazards/Hostage.h"
#include "gameplay/hazards/LaserController.h"
#include "gameplay/hazards/TutorialTrigger.h"

namespace slowshot::testing {
namespace {

// At 0 degrees the mirror stands upright and sends a beam along x straight back. The object is
// returned so that a test can destroy it later.
engine::GameObject* MirrorAt(HazardTest& t, engine::Engine& engine, glm::vec2 at, float degrees) {
    engine::GameObject* m = engine.Instantiate("Prefabs/Hazards/Mirror", nullptr, glm::vec3(at, 0.0f),
                                               glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
    EXPECT_TRUE(m);
    (void)t;
    return m;
}

// The controller sits on the "Beam" child, not on the root. If the template fails to load the
// result is null, so callers assert it before use.
LaserController* LaserAt(engine::Engine& engine, glm::vec2 at, float degrees) {
    engine::GameObject* g = engine.Instantiate("Prefabs/Hazards/Laser", nullptr, glm::vec3(at, 0.0f),
                                               glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
    EXPECT_TRUE(g);
    return g ? g->transform()->Find("Beam")->gameObject()->GetComponent<LaserController>() : nullptr;
}

// A beam along +x meets a mirror turned -45 degrees at x = 5, goes up, and its second
// segment's touching box reaches the player-layer target above the mirror.
TEST_F(HazardTest, ReflectingLaserBouncesOffAMirrorAndHitsWhatIsOnThePlayerLayer) {
    LaserController* laser = LaserAt(engine, {0, 0}, 0.0f);
    ASSERT_TRUE(laser);
    // The mirror's face points along (-0.71, 0.71), so an incoming direction of (1, 0) is
    // reflected to (0, 1).
    MirrorAt(*this, engine, {5, 0}, -45.0f); // "/" seen from the laser
    auto target = MakeSensor({5.0f, 4.0f}, EnemyController::kLayerPlayer, {1.0f, 1.0f});
    Frames(4);
    EXPECT_EQ(laser->LitSegments(), 2);
    // Segment 0 runs from the laser to the mirror and segment 1 starts at the bounce. A segment's
    // right axis is the direction the beam travels.
    engine::Transform* second = laser->spriteRenderersChild[1]->transform();
    EXPECT_NEAR(second->right().x, 0.0f, 1e-3f);
    EXPECT_NEAR(second->right().y, 1.0f, 1e-3f) << "reflected straight up";
    // The tolerance is there because the beam turns at the mirror's surface, not at its centre at
    // x = 5.
    EXPECT_NEAR(second->position().x, 5.0f, 0.2f) << "from the mirror's face";
    ASSERT_FALSE(target->tags.empty()) << "the reflected beam touches the target on layer 10";
    EXPECT_EQ(target->tags[0], "Bullet") << "what touches is a projectile: the player's relay kills on it";
}

// Between two facing mirrors the beam would bounce for ever: it uses N - 1 segments, and
// fewer again (the rest hidden) once one mirror is gone.
TEST_F(HazardTest, ReflectingLaserBetweenTwoMirrorsUsesAtMostAllButOneSegment) {
    LaserController* laser = LaserAt(engine, {0, 0}, 1.0f); // climbs 0.14 units per crossing: stays on the 2-unit mirrors
    ASSERT_TRUE(laser);
    engine::GameObject* right = MirrorAt(*this, engine, {4, 0}, 0.0f);
    MirrorAt(*this, engine, {-4, 0}, 0.0f);
    Frames(4);
    const int n = static_cast<int>(laser->spriteRenderersChild.size());
    // With at least three segments, N - 1 is two or more, so the result includes a real bounce and
    // is not just the straight beam.
    ASSERT_GE(n, 3);
    EXPECT_EQ(laser->LitSegments(), n - 1);
    EXPECT_FALSE(laser->spriteRenderersChild[n - 1]->enabled());
    // The other mirror stands behind the laser at x = -4, so with this one gone nothing is left in
    // front. The change shows that the path is worked out again while running, not only at the
    // start.
    scene.Destroy(right);
    Frames(3);
    EXPECT_EQ(laser->LitSegments(), 1) << "no mirror in front: one straight segment, the rest hidden";
}

// One direction of the roll: where the round stands along x relative to the drum, and the x
// velocity expected from it. The signs are opposite, so a hit at 0.4 gives -40.
struct DrumCase {
    const char* name;
    float hitOffset;
    float velocity;
};
// GoogleTest finds this by argument lookup and prints the case name in failures, where it would
// otherwise dump the struct's bytes.
void PrintTo(const DrumCase& c, std::ostream* os) { *os << c.name; }
class DrumRoll : public HazardTest, public ::testing::WithParamInterface<DrumCase> {};

TEST_P(DrumRoll, RollsAwayFromTheHitAndIgnoresASecondHit) {
    engine::GameObject* drum = Spawn("Prefabs/Hazards/Drum", {0, 0});
    auto* body = drum->GetComponent<engine::Rigidbody2D>();
    // Without gravity the drum stays at the origin, so the sign of the hit offset alone tells
    // which side was struck.
    body->SetGravityScale(0.0f);
    Frames(1);
    TriggerEvent* relay = drum->GetComponent<TriggerEvent>();
    relay->OnEnter(Hitter("BulletPlayer", {GetParam().hitOffset, 0}));
    EXPECT_FALSE(drum->GetComponent<DrumTrigger>()->isTrigger) << "only a round tagged \"Bullet\" sets it rolling";
    relay->OnEnter(Hitter("Bullet", {GetParam().hitOffset, 0}));
    EXPECT_FLOAT_EQ(body->velocity().x, GetParam().velocity);
    // The second round comes from the opposite side. Had it counted, the velocity would have
    // changed sign.
    relay->OnEnter(Hitter("Bullet", {-GetParam().hitOffset, 0}));
    EXPECT_FLOAT_EQ(body->velocity().x, GetParam().velocity) << "a second hit does nothing";
    Frames(5);
    engine::Transform* hole = drum->transform()->Find("Hole");
    // The angle's sign depends on the rolling direction, so only its size is compared.
    EXPECT_GT(std::abs(hole->localEulerAngles().z), 1.0f) << "the hole turns as the drum rolls";
}

// The last argument builds the test names, which GoogleTest requires to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Drum, DrumRoll,
                         ::testing::Values(DrumCase{"HitFromTheRight", 0.4f, -40.0f}, DrumCase{"HitFromTheLeft", -0.4f, 40.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HazardTest, HostageHitFailsTheLevelOneSecondLaterOnce) {
    engine::GameObject* g = Spawn("Prefabs/Hazards/Hostage", {0, 0});
    Hostage* h = g->GetComponent<Hostage>();
    int fails = 0;
    h->failMap = [&] { ++fails; };
    Frames(2);
    std::vector<std::string> sounds;
    // Subscribing after the first frames leaves out any sound made while the hostage is set up.
    // The exact comparison below then allows one death sound and nothing else.
    auto sub = RxManager::playAudioE.Subscribe([&](const std::string& clip) { sounds.push_back(clip); });
    ASSERT_FALSE(h->refCharacter->listTriggerBullet.empty());
    TriggerEvent* box = h->refCharacter->listTriggerBullet[0]->gameObject()->GetComponent<TriggerEvent>();
    ASSERT_TRUE(box);
    box->OnEnter(Hitter("Enemy"));
    EXPECT_FALSE(h->isDie) << "only projectiles, blasts and crushing parts kill";
    box->OnEnter(Hitter("BulletPlayer"));
    EXPECT_TRUE(h->isDie);
    EXPECT_EQ(sounds, std::vector<std::string>{"Audio/Death"});
    EXPECT_EQ(Live(kBloodPath), 1) << "blood";
    // This second hit lands before the delay has run out, which is when a second countdown could
    // be started by mistake.
    box->OnEnter(Hitter("NTN"));
    const double hit = Now();
    // The checks at 0.9 and 1.1 seconds enclose the one-second delay. The last one, at 3.1, would
    // catch a second countdown.
    GameSeconds(0.9);
    EXPECT_EQ(fails, 0);
    GameSeconds(0.2);
    EXPECT_EQ(fails, 1) << "one second after the hit";
    GameSeconds(2.0);
    EXPECT_EQ(fails, 1) << "a second hit does nothing more";
    (void)hit;
    // The callback writes into a local vector, so it must be removed before that vector goes out
    // of scope.
    sub.Dispose();
}

// The stop freezes time only with a full magazine, and a tap restores the slow-motion
// scale that was in force exactly.
TEST_F(HazardTest, TutorialStopFreezesOnlyWithAFullMagazineAndRestoresTheTimeScale) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full magazine" : "one shot fired");
        engine::GameObject* tut = scene.CreateObject("Tutorial");
        auto* zoneObj = scene.CreateObject("Zone");
        zoneObj->transform()->SetParent(tut->transform(), false);
        auto* zone = zoneObj->AddComponent<TriggerEvent>();
        auto* stop = tut->AddComponent<TutorialTrigger>();
        stop->triggerPlayer = zone;
        EnemyController* e = Enemy("EnemyStand", {30, 0});
        stop->enemy = e;
        Frames(2);
        // The magazine is filled in both passes, then one round is taken off in the pass that must
        // not stop.
        manager().ResetNumberBulletRemain();
        if (!full) manager().SetNumberBulletRemain(-1);
        // A scale other than 1 shows that the tap brings back the earlier value and does not
        // simply reset time to normal speed.
        scene.time().timeScale = 0.3f;
        zone->OnEnter(Hitter("Player"));
        EXPECT_EQ(stop->isTrigger, full);
        EXPECT_FLOAT_EQ(scene.time().timeScale, full ? 0.0f : 0.3f);
        Frames(3);
        EXPECT_FLOAT_EQ(scene.time().timeScale, full ? 0.0f : 0.3f) << "only a tap releases it";
        engine.platform().input().Tap({10, 10});
        Frames(1);
        // Both passes end at 0.3: the full one because the tap restored it, the other because it
        // was never changed.
        EXPECT_FLOAT_EQ(scene.time().timeScale, 0.3f);
        EXPECT_EQ(tut->activeSelf(), !full) << "the stop disables itself after the tap";
        // Normal speed is put back so that the next pass does not begin in slow motion.
        scene.time().timeScale = 1.0f;
    }
}

} // namespace
} // namespace slowshot::testing

namespace slowshot::testing {
namespace {

// The shipped stop: the live player walking into its zone freezes time.
TEST_F(HazardTest, TutorialTemplateStopsThePlayerWalkingIn) {
    engine::GameObject* g = Spawn("Prefabs/Hazards/TutorialTrigger", {0, 0});
    auto* stop = g->GetComponent<TutorialTrigger>();
    stop->enemy = Enemy("EnemyStand", {30, 0});
    // The player starts outside the zone and is moved in only after the magazine is filled,
    // because the stop checks the magazine on entry.
    engine::GameObject* p = Player({-5, 0});
    Frames(2);
    manager().ResetNumberBulletRemain();
    MoveTo(p, {0.0f, 0.0f});
    for (int i = 0; i < 5 && !stop->isTrigger; ++i) Frames();
    EXPECT_TRUE(stop->isTrigger);
    EXPECT_FLOAT_EQ(scene.time().timeScale, 0.0f);
}

} // namespace
} // namespace slowshot::testing
