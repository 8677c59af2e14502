// Enemy soldiers on the shipped templates in the real physics world: zones, the shot
// rhythm in game time, where the shots go, losing and regaining the player, hits, death,
// the coins and mission counters a kill pays, and the poses.
#include "EnemyFixture.h"

#include <algorithm>
#include <cmath>

#include "gameplay/enemies/Bullet.h"
#include "gameplay/enemies/TriggerBullet.h"
#include "gameplay/enemies/TriggerEvent.h"

namespace slowshot::testing {
namespace {

constexpr glm::vec2 kOuter{6.0f, 0.0f};    // inside the outer zone only (to the right)
constexpr glm::vec2 kInner{3.0f, 0.0f};    // inside both zones
constexpr glm::vec2 kOutside{14.0f, 0.0f}; // outside every zone

// --- the rhythm ------------------------------------------------------------------------------

struct RhythmCase {
    const char* name;
    float timeScale;
};
// GoogleTest finds this overload by argument type and prints the row's name in failure messages
// instead of its raw bytes. It has to stay in the namespace of the struct.
void PrintTo(const RhythmCase& c, std::ostream* os) { *os << c.name; }

class OuterZoneRhythm : public EnemyTest, public ::testing::WithParamInterface<RhythmCase> {};

// First shot 0.5 s of game time after entering, then one every 0.5 s; slow motion slows it.
TEST_P(OuterZoneRhythm, FirstShotAfterHalfASecondThenEveryHalfSecond) {
    EnemyController* e = Enemy();
    engine::GameObject* p = Player();
    Frames(2);
    // Set after the two settling frames and before the move, so the entry and all the shots run at
    // the tested speed.
    scene.time().timeScale = GetParam().timeScale;
    MoveTo(p, kOuter);
    // At scale 0.25 a frame adds only 0.005 s of game time, so a 0.02 s physics step can take
    // about four frames to come due. Eight frames leave room for that at either speed.
    for (int i = 0; i < 8 && !e->target; ++i) Frames(1, e); // the physics step that sees the entry
    ASSERT_TRUE(e->target) << "entering the outer zone gives a target";
    // The clock starts when the soldier has his target, not at the move, so the wait for the
    // physics step does not count towards the first half second.
    const double entered = Now();
    EXPECT_FLOAT_EQ(e->deltaShootCenter, 1.5f);
    // Shots are due at 0.5, 1.0 and 1.5 s. The extra 0.1 s absorbs rounding to whole frames and
    // still ends well before a fourth at 2.0 s.
    GameSeconds(1.6, e);
    ASSERT_EQ(shotTimes.size(), 3u);
    // A shot can only happen on a frame, so it may be late by one frame of game time: 0.02 s at
    // full speed, 0.005 s in slow motion. The tolerance shrinks with the scale and keeps the slow
    // case just as strict.
    const double step = kStep * GetParam().timeScale;
    EXPECT_NEAR(shotTimes[0] - entered, 0.5, step + 1e-6);
    EXPECT_NEAR(shotTimes[1] - shotTimes[0], 0.5, step + 1e-6);
    EXPECT_NEAR(shotTimes[2] - shotTimes[1], 0.5, step + 1e-6);
    // This counts active pool instances, so it also needs the first bullet to be still in flight
    // about 1.1 s after it was fired.
    EXPECT_EQ(Live(kEnemyBulletPath), 3) << "each shot is a pooled enemy bullet";
}

// The name generator's result becomes part of the test's name, so row names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Enemy, OuterZoneRhythm,
                         ::testing::Values(RhythmCase{"FullSpeed", 1.0f}, RhythmCase{"SlowMotion", 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- where the shots go ----------------------------------------------------------------------

struct AimCase {
    const char* name;
    glm::vec2 player;
    bool facesLeft;
    // Multiplied into the height difference, so one comparison serves both rows: with -1, an aim
    // point 1.5 below the centre gives -1 * -1.5 = 1.5, which passes the 1.4 limit.
    float side; // -1: the aim point is below the centre, +1: above
};
void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class OuterZoneAim : public EnemyTest, public ::testing::WithParamInterface<AimCase> {};

// In the outer zone the bullets fly 1.5 units beside the player's centre: below it with the
// player to the right, above it (turned round, angle negated) with the player to the left.
TEST_P(OuterZoneAim, ShotsPassOneAndAHalfUnitsBesideTheCentre) {
    const AimCase& c = GetParam();
    EnemyController* e = Enemy();
    engine::GameObject* p = Player();
    Frames(2);
    MoveTo(p, c.player);
    // Stops on the frame of the first shot, so the aim point read below is still the one that
    // bullet was fired at. Sixty frames are 1.2 s, well past the half second needed.
    for (int i = 0; i < 60 && shotTimes.empty(); ++i) Frames(1, e);
    ASSERT_EQ(shotTimes.size(), 1u);
    std::vector<engine::GameObject*> bullets = LiveObjects(kEnemyBulletPath);
    ASSERT_EQ(bullets.size(), 1u);
    const glm::vec3 centre = CenterOf(p);
    // The length of the offset is checked first and its direction next. With length 1.5, a height
    // difference above 1.4 leaves at most about 0.54 units sideways.
    EXPECT_NEAR(glm::distance(e->target3, centre), 1.5f, 1e-4f);
    // The player stands about level with the hand, so "beside" is almost straight below or above.
    EXPECT_GT(c.side * (e->target3.y - centre.y), 1.4f);
    engine::Transform* b = bullets[0]->transform();
    // Measured to the whole line of flight, so it does not matter how far the bullet has already
    // moved. The line has no direction, which is why the dot product below is needed too.
    EXPECT_LT(DistanceToLine(b->position(), b->right(), e->target3), 0.25f) << "the bullet flies at the aim point";
    EXPECT_GT(DistanceToLine(b->position(), b->right(), centre), 1.0f) << "and misses the centre";
    // Above 0.5 means the flight is within 60 degrees of the horizontal towards the player, which
    // rules out a bullet on the right line flying backwards.
    EXPECT_GT(glm::dot(glm::vec2(b->right()), glm::vec2(c.player.x > 0 ? 1.0f : -1.0f, 0.0f)), 0.5f);
    // The local x axis after the figure's own rotation: its x turns negative when he is turned
    // round to face left.
    const glm::vec3 forward = e->refCharacter->skeletonAnimation->transform()->localRotation * glm::vec3(1, 0, 0);
    EXPECT_EQ(forward.x < 0.0f, c.facesLeft);
}

INSTANTIATE_TEST_SUITE_P(Enemy, OuterZoneAim,
                         ::testing::Values(AimCase{"PlayerToTheRight", {6.0f, 0.0f}, false, -1.0f},
                                           AimCase{"PlayerToTheLeft", {-6.0f, 0.0f}, true, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- zones -----------------------------------------------------------------------------------

TEST_F(EnemyTest, InnerZoneMovesTheAimToTheCentreAndKeepsTheRhythm) {
    EnemyController* e = Enemy();
    engine::GameObject* p = Player();
    Frames(2);
    MoveTo(p, kOuter);
    Frames(1, e);
    const double entered = Now();
    // Short of the first shot at 0.5 s, so the change of zone falls inside the running count-down.
    GameSeconds(0.3, e);
    MoveTo(p, kInner);
    Frames(1, e);
    EXPECT_FLOAT_EQ(e->deltaShootCenter, 0.0f) << "the aim moves to the centre at once";
    // About 1.62 s after the entry, enough for shots at 0.5, 1.0 and 1.5 s. Had the inner zone
    // restarted the delay at 0.32 s, the first shot would come at 0.82 s and only two would fit.
    GameSeconds(1.3, e);
    ASSERT_EQ(shotTimes.size(), 3u);
    EXPECT_NEAR(shotTimes[0] - entered, 0.5, kStep + 1e-6) << "no new 0.5 s delay on entering the inner zone";
    EXPECT_NEAR(shotTimes[1] - shotTimes[0], 0.5, kStep + 1e-6);
    // The last bullet was aimed at the centre.
    engine::GameObject* last = nullptr;
    // Picks the bullet with the smallest age, so the result does not depend on the order in which
    // the pool keeps its instances. The earlier bullets may have been aimed elsewhere.
    for (engine::GameObject* b : LiveObjects(kEnemyBulletPath))
        if (!last || b->GetComponent<Bullet>()->age() < last->GetComponent<Bullet>()->age()) last = b;
    ASSERT_TRUE(last);
    EXPECT_NEAR(glm::distance(e->target3, CenterOf(p)), 0.0f, 1e-4f);
    EXPECT_LT(DistanceToLine(last->transform()->position(), last->transform()->right(), CenterOf(p)), 0.25f);
}

TEST_F(EnemyTest, LeavingTheOuterZoneLowersTheArmsAndStopsTheShots) {
    EnemyController* e = Enemy();
    engine::GameObject* p = Player();
    Frames(2);
    MoveTo(p, kOuter);
    // Long enough for the entry step and the 0.2 s raise, but too short for a shot, so the arms
    // are checked on their own.
    GameSeconds(0.3, e);
    EXPECT_GE(e->AimWeight(), 1.0f) << "the arms are up 0.2 s after entering";
    GameSeconds(0.3, e);
    ASSERT_EQ(shotTimes.size(), 1u);
    MoveTo(p, kOutside);
    Frames(1, e);
    EXPECT_FALSE(e->target);
    // The 0.2 s of lowering plus one frame of slack.
    GameSeconds(0.22, e);
    EXPECT_LE(e->AimWeight(), 0.0f) << "lowered over 0.2 s";
    // Four more shots would fit into these 2 s if the count-down went on after the target was
    // lost.
    GameSeconds(2.0, e);
    EXPECT_EQ(shotTimes.size(), 1u) << "the count-down ends at its next check";
}

// Losing the player and finding him again inside one interval must not start a second
// rhythm beside the first: one count-down per soldier, restarted by the new target.
TEST_F(EnemyTest, RetargetInsideAnIntervalDoesNotDoubleTheFireRate) {
    EnemyController* e = Enemy();
    engine::GameObject* p = Player();
    Frames(2);
    // A round lasts 0.34 s, so no count-down should finish. One left over from the third round,
    // begun at 0.70 s, would fire at 1.20 s, only 0.16 s after the last entry at 1.04 s, and fail
    // the check on the first shot.
    for (int round = 0; round < 3; ++round) { // out and back in, several times
        MoveTo(p, kOuter);
        GameSeconds(0.3, e);
        MoveTo(p, kOutside);
        Frames(2, e);
    }
    MoveTo(p, kOuter);
    Frames(1, e);
    const double entered = Now();
    GameSeconds(2.9, e);
    ASSERT_GE(shotTimes.size(), 2u);
    EXPECT_NEAR(shotTimes[0] - entered, 0.5, kStep + 1e-6) << "a new target waits the full start time";
    // Checks the gaps and not just the count, because a second rhythm would show up as a gap
    // shorter than half a second.
    for (size_t i = 1; i < shotTimes.size(); ++i)
        EXPECT_NEAR(shotTimes[i] - shotTimes[i - 1], 0.5, kStep + 1e-6) << "shot " << i;
    EXPECT_EQ(shotTimes.size(), 5u) << "2.9 s at one shot per 0.5 s after the first half second";
}

TEST_F(EnemyTest, ZonesReactOnlyToTheLivePlayerLayer) {
    EnemyController* e = Enemy();
    engine::GameObject* prop = Player();
    // The tag stays "Player", so the layer alone makes the difference. The position used below is
    // inside both zones, so neither may react.
    prop->SetLayer(0); // a body on another layer, e.g. a falling prop
    Frames(2);
    MoveTo(prop, kInner);
    GameSeconds(1.0, e);
    EXPECT_FALSE(e->target);
    EXPECT_TRUE(shotTimes.empty());
}

// --- hits and death --------------------------------------------------------------------------

// Two projectiles in one frame, one crossing the head and the body box: one death, 10 coins
// once, one blood, one label.
TEST_F(EnemyTest, TwoHitsInOneFramePayTenCoinsOnce) {
    EnemyController* e = Enemy();
    Frames(2);
    // Zeroed so that the later comparison sees only what this kill pays.
    manager().moneyCacheInCurrentCheckpoint = 0;
    engine::Transform* head = Box(*e, "HitHead")->transform();
    engine::Transform* body = Box(*e, "HitBody")->transform();
    auto tpl = engine.resources().LoadTemplate(kPlayerBulletPath);
    ASSERT_TRUE(tpl);
    // From the left, level with each box, close enough to cross them in the first frame.
    const glm::quat right{1, 0, 0, 0};
    engine::GameObject* atHead = SmartPool::Instance()->Spawn(tpl, head->position() - glm::vec3(0.3f, 0, 0), right);
    engine::GameObject* atBody = SmartPool::Instance()->Spawn(tpl, body->position() - glm::vec3(0.3f, 0, 0), right);
    ASSERT_TRUE(atHead && atBody);
    // Both bullets are spawned before this single tick, so both hits fall into the same frame and
    // the second meets a soldier who has just died.
    Frames(1);
    // Both flew across their box in this one frame (hit boxes do not stop projectiles).
    EXPECT_GT(atHead->transform()->position().x, head->position().x);
    EXPECT_GT(atBody->transform()->position().x, body->position().x);
    EXPECT_TRUE(e->IsDie());
    EXPECT_EQ(manager().moneyCacheInCurrentCheckpoint, GameManager::MONEY_KILL_ONE_ENEMY);
    EXPECT_EQ(manager().GetMissionCounter(TypeOfMission::KillEnemy), 1);
    EXPECT_EQ(Live(kBloodPath), 1) << "the second hit shows no blood";
    // Gives a payment made in a later frame the chance to show up.
    Frames(10);
    EXPECT_EQ(manager().moneyCacheInCurrentCheckpoint, GameManager::MONEY_KILL_ONE_ENEMY);
}

// One shot flying down through the head box and then the body box: one death, one kill counted,
// one blood, and the headshot label of the head it crossed first.
TEST_F(EnemyTest, OneShotThroughHeadAndBodyKillsOnce) {
    EnemyController* e = Enemy();
    Frames(2);
    manager().moneyCacheInCurrentCheckpoint = 0;
    const glm::vec3 head = Box(*e, "HitHead")->transform()->position();
    const glm::vec3 body = Box(*e, "HitBody")->transform()->position();
    ASSERT_GT(head.y, body.y);
    const glm::vec3 down = glm::normalize(body - head);
    // The path starts 0.8 units before the head's centre and ends 0.8 past the body's, so the shot
    // begins and finishes clear of the two centres.
    const glm::vec3 from = head - down * 0.8f, to = body + down * 0.8f;
    // A precondition: if the line missed a box, a single kill would prove nothing about double
    // hits.
    ASSERT_EQ(BoxesCrossed(*e->refCharacter, from, to), 2);
    Bullet* shot = ShootFromTo(from, to, 10.0f); // 0.2 units a frame: the boxes in different frames
    ASSERT_TRUE(shot);
    // Path length over speed, plus two frames of slack. With the centres 0.5 apart, for example,
    // the path is 2.1 units and the wait 0.21 + 0.04 = 0.25 s.
    GameSeconds(glm::length(to - from) / 10.0f + 2 * kStep);
    EXPECT_LT(shot->transform()->position().y, to.y + 1e-3f) << "the shot flew the whole path";
    EXPECT_TRUE(e->IsDie());
    EXPECT_EQ(manager().GetMissionCounter(TypeOfMission::KillEnemy), 1);
    EXPECT_EQ(manager().GetMissionCounter(TypeOfMission::Headshot), 1);
    EXPECT_EQ(manager().moneyCacheInCurrentCheckpoint, GameManager::MONEY_KILL_ONE_ENEMY);
    EXPECT_EQ(Live(kBloodPath), 1);
    EXPECT_EQ(Live(kLabelPath), 1);
}

// One way to die and its bookkeeping: the gun held, the box struck and the tag of what struck it.
// The gun picks the weapon counters, while box and tag together decide on the headshot.
struct KillCase {
    const char* name;
    int gun;
    const char* box;
    const char* tag;
    std::vector<TypeOfMission> raised; // each by one; every other kill counter stays 0
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KillPays : public EnemyTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillPays, CoinsIntoTheCheckpointCacheAndTheMissionCounters) {
    const KillCase& c = GetParam();
    // Chosen before the soldier exists and well before the hit, so the kill is counted for this
    // gun.
    manager().SetIDCurrentGun(c.gun);
    EnemyController* e = Enemy();
    Frames(2);
    manager().moneyCacheInCurrentCheckpoint = 0;
    // Remembered rather than zeroed: the kill must leave the map's total as it was, whatever that
    // is.
    const int banked = manager().moneyCacheInMap;
    engine::GameObject* hitting = scene.CreateObject("Hitting");
    hitting->SetTag(c.tag);
    // Calls the box's trigger directly with a bare tagged object, so the outcome depends on tag
    // and box alone and not on a projectile's flight.
    Box(*e, c.box)->gameObject()->GetComponent<TriggerEvent>()->OnEnter(hitting);
    EXPECT_TRUE(e->IsDie());
    EXPECT_EQ(manager().moneyCacheInCurrentCheckpoint, 10);
    EXPECT_EQ(manager().moneyCacheInMap, banked) << "secured only by a checkpoint";
    const TypeOfMission counters[] = {TypeOfMission::KillEnemy,
                                      TypeOfMission::KillEnemyWithPistol,
                                      TypeOfMission::KillEnemyWithSubmachineGun,
                                      TypeOfMission::KillEnemyWithAutomaticGun,
                                      TypeOfMission::KillEnemyWithSuperGun,
                                      TypeOfMission::KillEnemyWithBaseGun,
                                      TypeOfMission::Headshot,
                                      TypeOfMission::KillBoss};
    // Goes through the counters that must stay 0 as well as those raised. For gun 7 on the head,
    // three are expected at 1 and the other five at 0.
    for (TypeOfMission m : counters) {
        const bool raised = std::find(c.raised.begin(), c.raised.end(), m) != c.raised.end();
        EXPECT_EQ(manager().GetMissionCounter(m), raised ? 1 : 0) << engine::EnumNames<TypeOfMission>::names[size_t(m)];
    }
}

// Guns 1 and 3 both count as pistols, but only gun 1 also raises the base gun counter. The last
// two rows strike the head with "NTN" and "Break" and expect the same counters as a body shot with
// gun 12.
INSTANTIATE_TEST_SUITE_P(
    Enemy, KillPays,
    ::testing::Values(
        KillCase{"StartingGunBody", 1, "HitBody", "BulletPlayer",
                 {TypeOfMission::KillEnemy, TypeOfMission::KillEnemyWithPistol, TypeOfMission::KillEnemyWithBaseGun}},
        KillCase{"StartingGunHead", 1, "HitHead", "BulletPlayer",
                 {TypeOfMission::KillEnemy, TypeOfMission::KillEnemyWithPistol, TypeOfMission::KillEnemyWithBaseGun,
                  TypeOfMission::Headshot}},
        KillCase{"OtherPistol", 3, "HitBody", "BulletPlayer", {TypeOfMission::KillEnemy, TypeOfMission::KillEnemyWithPistol}},
        KillCase{"Submachine", 7, "HitHead", "BulletPlayer",
                 {TypeOfMission::KillEnemy, TypeOfMission::KillEnemyWithSubmachineGun, TypeOfMission::Headshot}},
        KillCase{"Automatic", 12, "HitBody", "BulletPlayer", {TypeOfMission::KillEnemy, TypeOfMission::KillEnemyWithAutomaticGun}},
        KillCase{"Premium", 20, "HitBody", "Bullet", {TypeOfMission::KillEnemy, TypeOfMission::KillEnemyWithSuperGun}},
        KillCase{"BlastOnTheHeadIsNoHeadshot", 12, "HitHead", "NTN",
                 {TypeOfMission::KillEnemy, TypeOfMission::KillEnemyWithAutomaticGun}},
        KillCase{"CrushedIsNoHeadshot", 12, "HitHead", "Break",
                 {TypeOfMission::KillEnemy, TypeOfMission::KillEnemyWithAutomaticGun}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, HarmlessTagsDoNothing) {
    EnemyController* e = Enemy();
    Frames(2);
    manager().moneyCacheInCurrentCheckpoint = 0;
    // The same soldier takes the tags in turn and death is final, so if several fail, the first
    // one named is the one that killed him.
    for (const char* tag : {"BulletEnemy", "Player", "Enemy", "Untagged"}) {
        engine::GameObject* hitting = scene.CreateObject("Hitting");
        hitting->SetTag(tag);
        Box(*e, "HitBody")->gameObject()->GetComponent<TriggerEvent>()->OnEnter(hitting);
        EXPECT_FALSE(e->IsDie()) << tag;
    }
    Frames(1);
    EXPECT_EQ(Live(kBloodPath), 0);
    EXPECT_EQ(manager().moneyCacheInCurrentCheckpoint, 0);
}

TEST_F(EnemyTest, DeathIsFinalAndCallsBackOnce) {
    EnemyController* e = Enemy();
    engine::GameObject* p = Player();
    Frames(2);
    int died = 0, blastCallbacks = 0;
    // Captures a local by reference, so it may only be called while this test body is running.
    e->callbackDie = [&] { ++died; };
    MoveTo(p, kOuter);
    GameSeconds(0.3, e);
    manager().moneyCacheInCurrentCheckpoint = 0;
    // Four deaths are asked for by three routes. Only the first may pay and call callbackDie, yet
    // both blast calls must still run their own callback.
    e->DieByNTN([&] { ++blastCallbacks; });
    e->DieByExplosionBalloon();
    e->EnemyDie();
    e->DieByNTN([&] { ++blastCallbacks; });
    EXPECT_EQ(died, 1);
    EXPECT_EQ(blastCallbacks, 2) << "the blast's callback runs even when already dead";
    EXPECT_EQ(manager().moneyCacheInCurrentCheckpoint, 10);
    EXPECT_FALSE(e->target);
    EXPECT_EQ(e->refCharacter->lsitRigid.front()->gameObject()->layer(), RefCharacter::kLayerDeadBody) << "limp";
    // A dead soldier never reacts to the zones again.
    MoveTo(p, kOutside);
    Frames(2, e);
    MoveTo(p, kInner);
    GameSeconds(1.5, e);
    EXPECT_FALSE(e->target);
    EXPECT_TRUE(shotTimes.empty());
}

TEST_F(EnemyTest, DestroyedPlayerEndsTheAimAndTheShots) {
    EnemyController* e = Enemy();
    engine::GameObject* p = Player();
    Frames(2);
    MoveTo(p, kOuter);
    // Time for exactly one shot, so the rhythm is known to be running when the player disappears.
    GameSeconds(0.6, e);
    ASSERT_EQ(shotTimes.size(), 1u);
    // The player vanishes without walking out of the zone, so the soldier has to notice the loss
    // of the object itself. The pointer must not be used after this.
    scene.Destroy(p); // a revive or a restart replaces the player
    Frames(1, e);
    // Covers the 0.2 s of lowering the arms and about three shots that would have followed.
    GameSeconds(1.5, e);
    EXPECT_EQ(shotTimes.size(), 1u);
    EXPECT_LE(e->AimWeight(), 0.0f);
}

// --- poses and set-up ------------------------------------------------------------------------

struct PoseCase {
    const char* name;
    const char* templateName;
    StateCharacter state; // set on the soldier before his first frame
    // Animation names are compared exactly, capitals and spelling included, so they must match the
    // names in the skeleton data.
    const char* oneHand;
    const char* twoHand;
};
void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }

class Pose : public EnemyTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(Pose, HeldFromTheFirstFrame) {
    const PoseCase& c = GetParam();
    EnemyController* e = Enemy(c.templateName);
    ASSERT_TRUE(e);
    // Must come before the first tick, because the test asks for the pose to be playing after just
    // one frame.
    e->currentStateCharacter = c.state;
    Frames(1);
    RefCharacter& rig = *e->refCharacter;
    // The row does not fix which gun he holds, so the rig itself says whether the one-handed or
    // the two-handed name is expected.
    EXPECT_EQ(Playing(rig, RefCharacter::kTrackBody), rig.is2Hand ? c.twoHand : c.oneHand);
}

// The hanging rows give the same animation for both grips. The last two rows set states that have
// no soldier's pose of their own and expect the idle one.
INSTANTIATE_TEST_SUITE_P(
    Enemy, Pose,
    ::testing::Values(PoseCase{"Standing", "EnemyStand", StateCharacter::Idle, "idle", "idle2Hand"},
                      PoseCase{"Running", "EnemyRun", StateCharacter::Run, "run", "run2Hand"},
                      PoseCase{"Jumping", "EnemyJump", StateCharacter::Jump, "JUMP", "JUMP2HAND"},
                      PoseCase{"Sliding", "EnemySlide", StateCharacter::Slide, "sliding", "sliding2Hand"},
                      PoseCase{"Hanging", "EnemyHang", StateCharacter::Hangging1, "hangging", "hangging"},
                      PoseCase{"HangingLow", "EnemyHang2", StateCharacter::Hangging2, "hangging3", "hangging3"},
                      PoseCase{"ReloadStandsIdle", "EnemyStand", StateCharacter::Reload, "idle", "idle2Hand"},
                      PoseCase{"HanggingLegStandsIdle", "EnemyStand", StateCharacter::HanggingLeg, "idle", "idle2Hand"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, EveryPoseTemplateStartsInItsOwnPose) {
    const std::pair<const char*, StateCharacter> shipped[] = {
        {"EnemyStand", StateCharacter::Idle},   {"EnemyRun", StateCharacter::Run},
        {"EnemyJump", StateCharacter::Jump},    {"EnemySlide", StateCharacter::Slide},
        {"EnemyHang", StateCharacter::Hangging1}, {"EnemyHang2", StateCharacter::Hangging2}};
    // No frame is run here, so the state and the references are checked as they stand straight
    // after the template is instantiated.
    for (const auto& [name, state] : shipped) {
        EnemyController* e = Enemy(name);
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->currentStateCharacter, state) << name;
        EXPECT_TRUE(e->triggerPlayer && e->triggerShootPlayer && e->refCharacter) << name;
        EXPECT_FALSE(e->bullet.empty()) << name;
    }
}

TEST_F(EnemyTest, SetUpTakesSkinGunAndDrawingOrderFromItsPlace) {
    engine::GameObject* level = scene.CreateObject("Segment");
    // Both soldiers share one parent and are placed before any frame runs, so their set-up happens
    // with both already there.
    engine::GameObject* first = engine.Instantiate("Prefabs/Enemies/EnemyStand", level->transform());
    engine::GameObject* second = engine.Instantiate("Prefabs/Enemies/EnemyRun", level->transform(), glm::vec3(3, 0, 0));
    ASSERT_TRUE(first && second);
    Frames(1);
    auto* a = first->GetComponent<EnemyController>();
    auto* b = second->GetComponent<EnemyController>();
    // Drawing orders start at 100 and lie 10 apart, which leaves the first soldier the numbers 100
    // to 109 before the next one begins.
    EXPECT_EQ(a->refCharacter->sortingOrder(), 100);
    EXPECT_EQ(b->refCharacter->sortingOrder(), 110) << "placed later, drawn above";
    // Compared with the soldier's own ids, so the check holds whichever skin and gun he has: a
    // skinId of 3 must give the skin "e_3".
    EXPECT_EQ(b->refCharacter->skeletonAnimation->skeleton()->skin()->name, "e_" + std::to_string(b->skinId));
    ASSERT_TRUE(b->refCharacter->gunR);
    EXPECT_EQ(b->refCharacter->gunR->idGun, b->gunId);
}

} // namespace
} // namespace slowshot::testing
