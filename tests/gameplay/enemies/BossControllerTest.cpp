// The boss on its shipped template in the real physics world: hit points, the stagger
// that every damaging hit restarts, blasts with and without Damage, and the victory wait.
#include "EnemyFixture.h"

#include "gameplay/enemies/BossController.h"
#include "gameplay/enemies/Damage.h"
#include "gameplay/enemies/TriggerBullet.h"
#include "gameplay/enemies/TriggerEvent.h"
#include "gameplay/hazards/Explosion.h"
#include "ui/UiTypes.h"
#include "ui/panels/BossHealthBar.h"
#include "ui/panels/GamePlayPanel.h"
#include "ui/panels/UIManager.h"

namespace slowshot::testing {
namespace {

class BossTest : public EnemyTest {
protected:
    BossController* Boss() {
        engine::GameObject* g = engine.Instantiate("Prefabs/Boss", nullptr, glm::vec3(0.0f));
        EXPECT_TRUE(g);
        BossController* b = g ? g->GetComponent<BossController>() : nullptr;
        if (b) b->winMap = [this] { wins.push_back(Now()); };
        return b;
    }
    /// A projectile (or blast, by tag) reaching the boss's body box through its relay.
    void Hit(BossController& boss, const char* tag, int damage) {
        engine::GameObject* g = scene.CreateObject(tag);
        g->SetTag(tag);
        if (damage > 0) g->AddComponent<Damage>()->damage = damage;
        TriggerBullet* box = boss.refCharacter->listTriggerBullet.back().Get();
        box->gameObject()->GetComponent<TriggerEvent>()->OnEnter(g);
    }
    std::vector<double> wins;
};

TEST_F(BossTest, TenthDamagingHitKillsAndTheWinFollowsTwoSecondsLater) {
    BossController* b = Boss();
    ASSERT_TRUE(b);
    Frames(2);
    EXPECT_EQ(b->health, 10);
    const int kills = manager().GetMissionCounter(TypeOfMission::KillBoss);
    for (int i = 1; i <= 9; ++i) Hit(*b, "BulletPlayer", 1);
    EXPECT_EQ(b->health, 1);
    EXPECT_FALSE(b->IsDie());
    Hit(*b, "BulletPlayer", 1);
    EXPECT_TRUE(b->IsDie());
    const double died = Now();
    EXPECT_EQ(manager().GetMissionCounter(TypeOfMission::KillBoss), kills + 1);
    Hit(*b, "BulletPlayer", 1);
    EXPECT_EQ(b->health, 0) << "a dead boss takes no more hits";
    GameSeconds(1.9);
    EXPECT_TRUE(wins.empty());
    GameSeconds(0.2);
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_NEAR(wins[0] - died, 2.0, kStep + 1e-6);
}

TEST_F(BossTest, HitBelowZeroStillKills) {
    BossController* b = Boss();
    Frames(2);
    Hit(*b, "BulletPlayer", 25);
    EXPECT_EQ(b->health, -15);
    EXPECT_TRUE(b->IsDie());
}

struct BlastCase {
    const char* name;
    const char* tag;
    int damage;
    int health;
};
void PrintTo(const BlastCase& c, std::ostream* os) { *os << c.name; }
class BossHits : public BossTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(BossHits, OnlyHitsCarryingDamageTakeHealth) {
    BossController* b = Boss();
    Frames(2);
    Hit(*b, GetParam().tag, GetParam().damage);
    EXPECT_EQ(b->health, GetParam().health);
    EXPECT_EQ(b->isHurt, GetParam().health < 10) << "only a damaging hit staggers";
}

INSTANTIATE_TEST_SUITE_P(Boss, BossHits,
                         ::testing::Values(BlastCase{"BlastWithDamage", "NTN", 3, 7}, BlastCase{"BlastWithoutDamage", "NTN", 0, 10},
                                           BlastCase{"EnemyBullet", "Bullet", 1, 9}, BlastCase{"CrushingPart", "Break", 1, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- one strike, one hit ----------------------------------------------------------------------

/// A path through the boss's hit boxes: the line from the highest box's centre to the lowest
/// one's, run on 0.8 units past each.
struct DownPath {
    glm::vec3 from, to;
};
DownPath ThroughHeadAndBody(BossController& b) {
    glm::vec3 top{0.0f}, bottom{0.0f};
    bool first = true;
    for (const auto& box : b.refCharacter->listTriggerBullet) {
        const glm::vec3 p = box->transform()->position();
        if (first || p.y > top.y) top = p;
        if (first || p.y < bottom.y) bottom = p;
        first = false;
    }
    const glm::vec3 down = glm::normalize(bottom - top);
    return {top - down * 0.8f, bottom + down * 0.8f};
}

struct CrossingCase {
    const char* name;
    float speed; // units per second: how much of the path one frame covers
};
void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }
class BossCrossing : public BossTest, public ::testing::WithParamInterface<CrossingCase> {};

// The shot's line casts cross the head and the body box, in one frame's segment or in
// segments of consecutive frames: one hit point.
TEST_P(BossCrossing, OneShotThroughSeveralBoxesTakesOnePoint) {
    BossController* b = Boss();
    ASSERT_TRUE(b);
    Frames(2);
    const DownPath path = ThroughHeadAndBody(*b);
    ASSERT_GE(BoxesCrossed(*b->refCharacter, path.from, path.to), 2) << "the path crosses head and body";
    Bullet* shot = ShootFromTo(path.from, path.to, GetParam().speed);
    ASSERT_TRUE(shot);
    const double flight = glm::length(path.to - path.from) / GetParam().speed;
    GameSeconds(flight + 2 * kStep);
    EXPECT_LT(shot->transform()->position().y, path.to.y + 1e-3f) << "the shot flew the whole path";
    EXPECT_EQ(b->health, b->maxHealth - 1);
}

INSTANTIATE_TEST_SUITE_P(Boss, BossCrossing,
                         ::testing::Values(CrossingCase{"InOneFrame", 1000.0f}, CrossingCase{"OverManyFrames", 6.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pooled projectiles and blasts come back as new strikes: the same object, fired again, hurts again.
TEST_F(BossTest, TheSameProjectileFiredAgainHitsAgain) {
    BossController* b = Boss();
    ASSERT_TRUE(b);
    Frames(2);
    const DownPath path = ThroughHeadAndBody(*b);
    Bullet* first = ShootFromTo(path.from, path.to, 1000.0f);
    ASSERT_TRUE(first);
    Frames(1);
    SmartPool::Instance()->Despawn(first->gameObject());
    Bullet* again = ShootFromTo(path.from, path.to, 1000.0f);
    ASSERT_EQ(again, first) << "the pool hands the same object back";
    Frames(1);
    EXPECT_EQ(b->health, b->maxHealth - 2);
}

// The shipped blast reaches the relay of both boxes: its Damage once per detonation.
TEST_F(BossTest, ABlastOverTheBossTakesItsDamageOncePerDetonation) {
    BossController* b = Boss();
    ASSERT_TRUE(b);
    Frames(2);
    auto blastTemplate = engine.resources().LoadTemplate("Prefabs/Hazards/Explosion");
    ASSERT_TRUE(blastTemplate);
    const glm::vec3 at = b->refCharacter->listTriggerBullet.front()->transform()->position();
    engine::GameObject* g = SmartPool::Instance()->Spawn(blastTemplate, at, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(g);
    Explosion* blast = g->GetComponent<Explosion>();
    const Damage* damage = g->GetComponent<Damage>();
    ASSERT_TRUE(blast && damage);
    for (const auto& box : b->refCharacter->listTriggerBullet)
        ASSERT_LT(glm::length(box->transform()->position() - at), blast->radius) << "every box is in the blast";
    blast->DoExplosion();
    EXPECT_EQ(b->health, b->maxHealth - damage->damage);
    blast->DoExplosion(); // the same object detonating again is a second blast
    EXPECT_EQ(b->health, b->maxHealth - 2 * damage->damage);
}

// Two hits 1.5 s apart: the second restarts the 2 s stagger, so no shot for 3.5 s.
TEST_F(BossTest, EachHitRestartsTheStagger) {
    BossController* b = Boss();
    b->deltaTimeShot = {0.3f, 0.3f};
    engine::GameObject* p = Player();
    Frames(2);
    MoveTo(p, {3.0f, 0.0f});
    for (int i = 0; i < 60 && b->shotsFired() == 0; ++i) Frames();
    ASSERT_GT(b->shotsFired(), 0) << "the boss shoots at a player in its zones";
    Hit(*b, "BulletPlayer", 1);
    const double first = Now();
    const int before = b->shotsFired();
    GameSeconds(1.5);
    Hit(*b, "BulletPlayer", 1);
    while (Now() - first < 3.45) {
        Frames();
        ASSERT_EQ(b->shotsFired(), before) << "silent at " << Now() - first << " s after the first hit";
    }
    GameSeconds(0.5);
    EXPECT_GT(b->shotsFired(), before) << "shooting again after the stagger";
    EXPECT_FLOAT_EQ(b->deltaShootCenter, BossController::deltaShoot) << "aims beside the player after a stagger";
}

} // namespace
} // namespace slowshot::testing

namespace slowshot::testing {
namespace {

// With the HUD loaded: entering a zone shows the bar full, each hit takes a tenth off, and
// the killing hit (health below zero) leaves it empty but shown.
class BossWithHud : public BossTest {
protected:
    void SetUp() override {
        RegisterUiTypes(engine.types(), true);
        ASSERT_TRUE(engine.Instantiate("UI/UIManager"));
        UIManager::Instance()->RegisterWith(manager()); // as the game manager's start does
        UIManager::Instance()->SetActiveGamePlayPanel(true);
        bar = UIManager::Instance()->GetGamePlay()->bossHealthBar.Get();
        ASSERT_TRUE(bar);
    }
    float Width() { return bar->imageProgressMask->sizeDelta.x; }
    BossHealthBar* bar = nullptr;
};

TEST_F(BossWithHud, BarShowsTheHealthLeftAndEmptiesAtZeroOrBelow) {
    BossController* b = Boss();
    engine::GameObject* p = Player();
    Frames(2);
    bar->gameObject()->SetActive(false);
    MoveTo(p, {6.0f, 0.0f});
    for (int i = 0; i < 6 && !b->target; ++i) Frames();
    ASSERT_TRUE(b->target);
    EXPECT_TRUE(bar->gameObject()->activeSelf()) << "entering a zone shows the bar";
    const float full = bar->maxFill;
    ASSERT_GT(full, 0.0f);
    EXPECT_FLOAT_EQ(Width(), full);
    Hit(*b, "BulletPlayer", 1);
    EXPECT_NEAR(Width(), full * 0.9f, 1e-3f);
    Hit(*b, "BulletPlayer", 20);
    EXPECT_TRUE(b->IsDie());
    EXPECT_FLOAT_EQ(Width(), 0.0f) << "health -11 of 10 draws an empty bar";
    EXPECT_TRUE(bar->gameObject()->activeSelf());
}

} // namespace
} // namespace slowshot::testing
