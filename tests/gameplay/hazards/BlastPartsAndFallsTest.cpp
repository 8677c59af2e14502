// A soldier's body part thrown by a blast (TriggerNTN), the falling part of a heavy object
// that comes to rest on the soldier it crushes (BreakTrigger), and the player marker for
// blast-sensitive scene parts (NTNTriggerPlayer), in the real physics world.
#include "HazardFixture.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "gameplay/hazards/BreakTrigger.h"
#include "gameplay/hazards/NTNTriggerPlayer.h"
#include "gameplay/hazards/TriggerNTN.h"

namespace slowshot::testing {
namespace {

// --- TriggerNTN -----------------------------------------------------------------------------

class BodyPartBlast : public HazardTest {
protected:
    void SetUp() override {
        enemy = Enemy("EnemyStand", {0, 0});
        ASSERT_TRUE(enemy);
        for (const auto& body : enemy->refCharacter->lsitRigid)
            if (body && body->gameObject()->name() == "torso") torso = body->gameObject();
        ASSERT_TRUE(torso);
        part = torso->AddComponent<TriggerNTN>();
        part->enemyContro = enemy;
        Frames(2);
    }
    /// Frames until the part's body has moved under the push (it is simulated from the blast on).
    glm::vec2 VelocityAfterAStep() {
        Frames(1);
        return torso->GetComponent<engine::Rigidbody2D>()->velocity();
    }
    EnemyController* enemy = nullptr;
    engine::GameObject* torso = nullptr;
    TriggerNTN* part = nullptr;
};

struct BlastSide {
    const char* name;
    float blastX; // relative to the part
};
void PrintTo(const BlastSide& c, std::ostream* os) { *os << c.name; }
class BodyPartBlastSide : public BodyPartBlast, public ::testing::WithParamInterface<BlastSide> {};

TEST_P(BodyPartBlastSide, KillsTheSoldierOnceAndThrowsThePartAwayFromTheBlast) {
    const glm::vec3 at = torso->transform()->position();
    engine::GameObject* blast = Hitter("NTN", {at.x + GetParam().blastX, at.y});
    part->CallBackDie(blast->transform());
    EXPECT_TRUE(enemy->IsDie());
    EXPECT_EQ(manager().moneyCacheInCurrentCheckpoint, GameManager::MONEY_KILL_ONE_ENEMY);
    auto* body = torso->GetComponent<engine::Rigidbody2D>();
    EXPECT_TRUE(body->simulated());
    const glm::vec2 v = VelocityAfterAStep();
    EXPECT_GT(-GetParam().blastX * v.x, 10.0f) << "thrown hard, away from the side of the blast";
}

INSTANTIATE_TEST_SUITE_P(TriggerNTN, BodyPartBlastSide,
                         ::testing::Values(BlastSide{"BlastOnTheLeft", -1.5f}, BlastSide{"BlastOnTheRight", 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The push comes whatever state the soldier is in: a second blast on a dead soldier pays
// nothing more but still throws the part.
TEST_F(BodyPartBlast, ASecondBlastOnTheDeadSoldierPaysNothingButStillThrowsThePart) {
    enemy->EnemyDie();
    Frames(2);
    const int paid = manager().moneyCacheInCurrentCheckpoint;
    const glm::vec3 at = torso->transform()->position();
    part->CallBackDie(Hitter("NTN", {at.x - 1.0f, at.y})->transform());
    EXPECT_EQ(manager().moneyCacheInCurrentCheckpoint, paid);
    EXPECT_GT(VelocityAfterAStep().x, 10.0f);
}

TEST_F(BodyPartBlast, APartWithoutABodyOnlyKillsAndAMissingSoldierDoesNothing) {
    engine::GameObject* bare = scene.CreateObject("Bare");
    bare->transform()->SetParent(enemy->transform(), false);
    auto* bareNtn = bare->AddComponent<TriggerNTN>();
    bareNtn->enemyContro = enemy;
    engine::GameObject* blast = Hitter("NTN", {-1, 0});
    bareNtn->CallBackDie(blast->transform());
    EXPECT_TRUE(enemy->IsDie());

    // The soldier's object destroyed: the reference reads empty and the call is a no-op.
    EnemyController* other = Enemy("EnemyStand", {10, 0});
    auto* orphan = scene.CreateObject("Orphan")->AddComponent<TriggerNTN>();
    orphan->enemyContro = other;
    scene.DestroyImmediate(other->gameObject());
    const int paid = manager().moneyCacheInCurrentCheckpoint;
    orphan->CallBackDie(blast->transform());
    EXPECT_EQ(manager().moneyCacheInCurrentCheckpoint, paid);
    orphan->CallBackDie(nullptr);
}

// A blast right on the part has no direction: the soldier dies, the part is not pushed
// (and never gets a non-finite velocity).
TEST_F(BodyPartBlast, ABlastExactlyOnThePartKillsWithoutAPush) {
    engine::GameObject* blast = Hitter("NTN", glm::vec2(torso->transform()->position()));
    part->CallBackDie(blast->transform());
    EXPECT_TRUE(enemy->IsDie());
    const glm::vec2 v = VelocityAfterAStep();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_LT(std::abs(v.x), 5.0f);
}

// --- BreakTrigger -----------------------------------------------------------------------------

// The shipped chandelier over a soldier standing on the ground: a shot on the chain drops the
// lamp, which crushes the soldier through his hit box ("Break"), sounds, and settles on his
// body and the ground as he collapses, not hanging where it first touched him.
TEST_F(HazardTest, ChandelierDroppedOnASoldierCrushesHimAndSettlesOnTheGround) {
    GroundSlab(-10.0f, 10.0f, 0.0f);
    EnemyController* e = Enemy("EnemyStand", {0, 0});
    engine::GameObject* g = Spawn("Prefabs/Hazards/Chandelier", {0, 4});
    Frames(2);
    engine::GameObject* lamp = g->transform()->Find("Lamp")->gameObject();
    auto* fall = lamp->GetComponent<BreakTrigger>();
    ASSERT_TRUE(fall);
    engine::AudioSource* sound = fall->audioTrigger.Get();
    ASSERT_TRUE(sound) << "the shipped lamp has an impact sound";
    EXPECT_FALSE(sound->enabled()) << "kept off until the lamp lands";

    g->transform()->Find("Chain")->gameObject()->GetComponent<TriggerEvent>()->OnEnter(Hitter("BulletPlayer"));
    for (int i = 0; i < 100 && !e->IsDie(); ++i) Frames();
    EXPECT_TRUE(e->IsDie()) << "the falling lamp is tagged \"Break\": it kills the soldier it lands on";
    EXPECT_EQ(manager().moneyCacheInCurrentCheckpoint, GameManager::MONEY_KILL_ONE_ENEMY);
    EXPECT_TRUE(sound->enabled());
    Frames(1);
    EXPECT_TRUE(sound->isPlaying()) << "enabling the sound plays it";
    auto* body = lamp->GetComponent<engine::Rigidbody2D>();
    GameSeconds(2.0);
    const float y = lamp->transform()->position().y;
    EXPECT_LT(y, 1.0f) << "down on the body and the ground, not in the air where it met his head";
    EXPECT_GT(y, -0.1f) << "held by the ground";
    EXPECT_LT(glm::length(body->velocity()), 0.2f) << "at rest";
}

// Only an enemy takes a falling part's speed and sounds it: everything else lets it fall on,
// silent. A part without sound or body just ignores the landing.
struct LandingCase {
    const char* name;
    const char* tag;
    bool lands; // sounds and loses its fall speed
};
void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }
class FallingPartLands : public HazardTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(FallingPartLands, SoundsAndSlowsOnlyOnAnEnemy) {
    engine::GameObject* partObject = scene.CreateObject("Part");
    partObject->transform()->SetPosition({0, 3, 0});
    auto* body = partObject->AddComponent<engine::Rigidbody2D>();
    partObject->AddComponent<engine::BoxCollider2D>()->SetSize({1.0f, 0.4f});
    auto* sound = partObject->AddComponent<engine::AudioSource>();
    sound->clip = "Audio/Impact";
    sound->playOnAwake = true;
    auto* fall = partObject->AddComponent<BreakTrigger>();
    fall->audioTrigger = sound;
    fall->rigidbody = body;
    fall->Awake(); // added by hand after the object woke: run its creation step
    EXPECT_FALSE(sound->enabled());

    engine::GameObject* below = scene.CreateObject(GetParam().name);
    below->SetTag(GetParam().tag);
    below->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* box = below->AddComponent<engine::BoxCollider2D>();
    box->SetSize({1.0f, 1.0f});
    box->SetIsTrigger(true);
    float speedAtTouch = -1.0f;
    for (int i = 0; i < 80; ++i) {
        Frames();
        if (speedAtTouch < 0.0f && sound->enabled()) speedAtTouch = glm::length(body->velocity());
    }
    EXPECT_TRUE(body->simulated()) << "a part stays under physics: only solid ground holds it";
    EXPECT_EQ(sound->enabled(), GetParam().lands);
    if (GetParam().lands) {
        EXPECT_GE(speedAtTouch, 0.0f);
        EXPECT_LT(speedAtTouch, 9.81f * 2 * kStep) << "its fall speed is taken on the enemy (one step of gravity left)";
    }
    EXPECT_LT(partObject->transform()->position().y, -0.5f) << "a trigger box holds nothing: it falls on";

    // The same landing on a part with neither sound nor body: nothing happens, nothing breaks.
    auto* bare = scene.CreateObject("Bare")->AddComponent<BreakTrigger>();
    bare->OnTriggerEnter2D(box);
    bare->OnTriggerEnter2D(nullptr);
}

INSTANTIATE_TEST_SUITE_P(BreakTrigger, FallingPartLands,
                         ::testing::Values(LandingCase{"Enemy", "Enemy", true}, LandingCase{"Player", "Player", false},
                                           LandingCase{"Bullet", "Bullet", false}, LandingCase{"Untagged", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- NTNTriggerPlayer -------------------------------------------------------------------------

// Scene data links a blast-sensitive part to the player's object; the link reads empty once
// the player is gone.
TEST_F(HazardTest, PlayerMarkerHoldsThePlayerFromSceneDataUntilThePlayerIsGone) {
    const nlohmann::json doc = {
        {"format", 1},
        {"root",
         {{"name", "PlayerLike"},
          {"id", "player"},
          {"children",
           {{{"name", "Part"},
             {"components", {{{"type", "NTNTriggerPlayer"}, {"fields", {{"playerControl", {{"ref", "player"}}}}}}}}}}}}}};
    std::string error;
    auto tpl = engine::Template::Parse(doc, "Test/PlayerLike", "PlayerLike.json", engine.types(), &engine.resources(),
                                       nullptr, error);
    ASSERT_TRUE(tpl) << error;
    engine::GameObject* g = engine.Instantiate(*tpl);
    auto* marker = g->transform()->Find("Part")->gameObject()->GetComponent<NTNTriggerPlayer>();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->playerControl.Get(), g);

    // Kept apart from the player so it outlives it.
    marker->gameObject()->transform()->SetParent(nullptr, true);
    scene.Destroy(g);
    Frames(1);
    EXPECT_FALSE(marker->playerControl) << "no dangling player after the player is destroyed";
}

} // namespace
} // namespace slowshot::testing
