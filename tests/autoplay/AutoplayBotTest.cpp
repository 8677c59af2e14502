// The autoplay bot's decision on a small real scene: the shipped player rig holds the gun,
// shipped soldiers, hostages, barrels and walls stand on its aim line in a real Box2D world,
// and what the bot does is read where the game reads it, from the engine's pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayTargets.h"
#include "autoplay/GameTypes.h"
#include "autoplay/MapRun.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Platform.h"
#include "gameplay/enemies/EnemyController.h"
#include "gameplay/hazards/Hostage.h"
#include "gameplay/player/RefCharacter.h"
#include "support/EngineConfigIn.h"
#include "support/TempDirectory.h"

#include "support/AllocationCounter.h"

using namespace slowshot;

namespace {

constexpr float kStep = 1.0f / 60.0f;

class AutoplayBotTest : public ::testing::Test {
protected:
    AutoplayBotTest() { Restart(); }

    /// A new engine on the same profile folder: an empty scene, the random source unseeded.
    void Restart() {
        owned.reset();
        rig = nullptr;
        owned = std::make_unique<engine::Engine>(ConfigIn(profile.path()));
        RegisterGameTypes(engine().types());
        RegisterMapRunTypes(engine().types());
    }

    engine::Engine& engine() { return *owned; }
    engine::Input& input() { return engine().platform().input(); }

    /// The shipped player rig at the origin, arms as the animation holds them, sight shown.
    slowshot::RefCharacter* Shooter() {
        engine::GameObject* player = engine().Instantiate("Prefabs/Characters/Player", nullptr, glm::vec3(0.0f));
        EXPECT_TRUE(player);
        rig = player ? player->GetComponentInChildren<slowshot::RefCharacter>() : nullptr;
        EXPECT_TRUE(rig && rig->laser && rig->handleR);
        Frames(2); // the skeleton poses its bones once
        ShowSight(true);
        return rig;
    }
    void ShowSight(bool shown) { rig->laser->SetActive(shown); }

    /// Where the aim line is `distance` units out from the muzzle.
    glm::vec2 OnLine(float distance) const {
        glm::vec2 muzzle(rig->laser->transform()->position());
        glm::vec2 along = glm::normalize(glm::vec2(rig->handleR->transform()->right()));
        return muzzle + along * distance;
    }

    /// A template whose hit box named `box` (or whose root, when empty) sits `distance` out on the line.
    engine::GameObject* Place(const std::string& path, float distance, const std::string& box = "HitBody") {
        engine::GameObject* g = engine().Instantiate(path, nullptr, glm::vec3(0.0f));
        EXPECT_TRUE(g) << path;
        if (!g) return nullptr;
        engine::Transform* part = box.empty() ? g->transform() : g->transform()->Find(box);
        if (!part) part = FindDeep(g->transform(), box);
        EXPECT_TRUE(part) << path << " has no " << box;
        glm::vec3 offset = g->transform()->position() - (part ? part->position() : g->transform()->position());
        if (box.empty())
            if (auto* c = g->GetComponent<engine::Collider2D>()) offset -= glm::vec3(c->offset(), 0.0f); // the box's middle
        g->transform()->SetPosition(glm::vec3(OnLine(distance), 0.0f) + offset);
        return g;
    }
    static engine::Transform* FindDeep(engine::Transform* t, const std::string& name) {
        if (t->gameObject()->name() == name) return t;
        for (size_t i = 0; i < t->childCount(); ++i)
            if (engine::Transform* f = FindDeep(t->GetChild(i), name)) return f;
        return nullptr;
    }

    /// A wall (layer 8) across the line `distance` units out.
    void Wall(float distance) {
        engine::GameObject* wall = engine().scene().CreateObject("Wall");
        wall->SetLayer(8);
        wall->transform()->SetPosition(glm::vec3(OnLine(distance), 0.0f));
        wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.3f, 6.0f});
    }

    AutoplayBot* Bot(AutoplayOptions options = {}) {
        AutoplayBot* bot = engine().scene().CreateObject("Bot")->AddComponent<AutoplayBot>();
        bot->options = options;
        bot->shooter = rig;
        bot->gunMode = ModeOfGuns::Single;
        return bot;
    }

    struct Seen {
        int downs = 0;        ///< frames on which the pointer went down
        int heldFrames = 0;   ///< frames on which it was held
        double firstDown = -1.0;
    };
    /// Runs frames and reads the pointer as the game does after each.
    Seen Frames(int n) {
        Seen s;
        for (int i = 0; i < n; ++i) {
            engine().Tick(kStep);
            if (input().GetPointerDown()) {
                if (s.downs++ == 0) s.firstDown = engine().time().time;
            }
            if (input().GetPointer()) ++s.heldFrames;
        }
        return s;
    }

    TempDirectory profile{"slowshot-autoplay"};
    std::unique_ptr<engine::Engine> owned;
    slowshot::RefCharacter* rig = nullptr;
};

struct LineCase {
    const char* name;
    const char* near;       ///< template on the line 5 units out ("" for none)
    const char* nearBox;    ///< its part put on the line ("": the middle of its own box)
    const char* far;        ///< template 9 units out ("" for none)
    const char* farBox;
    bool wallBetween;       ///< a wall 7 units out
    bool shootHostages;
    bool pressed;
};

class AutoplayBotLineTest : public AutoplayBotTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(AutoplayBotLineTest, PressesOnlyWhenTheLineMeetsALiveTargetAndNoHostage) {
    const LineCase& c = GetParam();
    Shooter();
    if (*c.near) Place(c.near, 5.0f, c.nearBox);
    if (*c.far) Place(c.far, 9.0f, c.farBox);
    if (c.wallBetween) Wall(7.0f);
    AutoplayOptions o;
    o.shootHostages = c.shootHostages;
    AutoplayBot* bot = Bot(o);
    Seen s = Frames(30);
    EXPECT_EQ(s.downs > 0, c.pressed) << c.name << ": " << s.downs << " presses";
    EXPECT_EQ(bot->presses() > 0, c.pressed);
}

const char* kEnemy = "Prefabs/Enemies/EnemyStand";
const char* kHostage = "Prefabs/Hazards/Hostage";
const char* kBarrel = "Prefabs/Hazards/Barrel";

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayBotLineTest,
    ::testing::Values(LineCase{"nothing", "", "", "", "", false, false, false},
                      LineCase{"enemy body", kEnemy, "HitBody", "", "", false, false, true},
                      LineCase{"enemy head", kEnemy, "HitHead", "", "", false, false, true},
                      LineCase{"barrel", kBarrel, "", "", "", false, false, true},
                      LineCase{"hostage", kHostage, "HitBody", "", "", false, false, false},
                      LineCase{"hostage behind an enemy", kEnemy, "HitBody", kHostage, "HitBody", false, false, false},
                      LineCase{"hostage behind a wall", kEnemy, "HitBody", kHostage, "HitBody", true, false, true},
                      LineCase{"enemy behind a wall", "", "", kEnemy, "HitBody", true, false, false},
                      LineCase{"hostage when hostages may be shot", kHostage, "HitBody", "", "", false, true, true}),
    [](const ::testing::TestParamInfo<LineCase>& i) {
        std::string n = i.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(AutoplayBotTest, TheSightHiddenOrTheTargetDeadMeansNoPress) {
    Shooter();
    engine::GameObject* enemy = Place(kEnemy, 5.0f);
    ShowSight(false);
    AutoplayBot* bot = Bot();
    EXPECT_EQ(Frames(30).downs, 0);
    EXPECT_EQ(bot->sight().verdict, AutoplaySight::Verdict::Clear);

    // The same enemy, dead: the line passes it by.
    ShowSight(true);
    enemy->GetComponent<slowshot::EnemyController>()->DieByExplosionBalloon();
    EXPECT_EQ(Frames(30).downs, 0);
}

TEST_F(AutoplayBotTest, TapsForSingleShotGuns) {
    Shooter();
    Place(kEnemy, 5.0f);
    AutoplayOptions o;
    o.pressInterval = 0.25f;
    Bot(o);
    // One tap per press interval while the line stays on the enemy; a tap is down and up
    // within its frame, so the pointer never reads as held.
    Seen s = Frames(60);
    EXPECT_GE(s.downs, 3);
    EXPECT_LE(s.downs, 5);
    EXPECT_EQ(s.heldFrames, 0);
}

TEST_F(AutoplayBotTest, HoldsForAutomaticGunsWhileTheLineStaysOnTarget) {
    Shooter();
    engine::GameObject* enemy = Place(kEnemy, 5.0f);
    AutoplayBot* bot = Bot();
    bot->gunMode = ModeOfGuns::Auto;
    Seen held = Frames(40);
    EXPECT_EQ(held.downs, 1);
    EXPECT_GE(held.heldFrames, 30); // all but the reaction delay
    EXPECT_TRUE(bot->holding());
    // Once he is dead the line is off target and the press is let go.
    enemy->GetComponent<slowshot::EnemyController>()->DieByExplosionBalloon();
    Frames(2);
    EXPECT_FALSE(bot->holding());
    EXPECT_FALSE(input().GetPointer());
}

struct ReactionCase {
    const char* name;
    float timeScale, reaction;
};
void PrintTo(const ReactionCase& c, std::ostream* os) { *os << c.name; }

class AutoplayBotReactionTest : public AutoplayBotTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(AutoplayBotReactionTest, WaitsItsReactionInRealSecondsWhateverTheTimeScale) {
    // A person's reaction does not slow down with the game: at a fifth of the speed the press
    // still comes its reaction in real seconds after the line met the enemy.
    const ReactionCase& c = GetParam();
    Shooter();
    Place(kEnemy, 5.0f);
    AutoplayOptions o;
    o.reactionDelay = c.reaction;
    Bot(o);
    engine().time().timeScale = c.timeScale;
    int firstDown = -1;
    for (int frame = 1; frame <= 90 && firstDown < 0; ++frame) {
        engine().Tick(kStep);
        if (input().GetPointerDown()) firstDown = frame;
    }
    ASSERT_GT(firstDown, 0) << "no press in 1.5 real seconds";
    // The press is injected the frame the reaction is over and seen on the next.
    EXPECT_GE(firstDown * kStep, c.reaction - 1e-4f);
    EXPECT_LE(firstDown * kStep, c.reaction + 3 * kStep);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoplayBotReactionTest,
                         ::testing::Values(ReactionCase{"full_speed", 1.0f, 0.5f},
                                           ReactionCase{"slow_motion_casual", 0.2f, 0.25f},
                                           ReactionCase{"slow_motion_beginner", 0.2f, 0.4f}),
                         [](const ::testing::TestParamInfo<ReactionCase>& i) { return std::string(i.param.name); });

TEST_F(AutoplayBotTest, TheSameSeedDrawsTheSameReactionsAndTheyVaryAroundTheMean) {
    // The reactions drawn for 40 targets met in turn (the sight hidden between them), by seed.
    auto drawn = [this](uint64_t seed) {
        Restart();
        engine().random().Seed(seed);
        Shooter();
        Place(kEnemy, 5.0f);
        AutoplayOptions o;
        o.reactionDelay = 0.25f;
        o.reactionSpread = 0.05f;
        AutoplayBot* bot = Bot(o);
        std::vector<float> reactions;
        for (int i = 0; i < 40; ++i) {
            ShowSight(true);
            Frames(2); // short of any reaction: only the draws are read
            reactions.push_back(bot->reaction());
            ShowSight(false);
            Frames(1);
        }
        return reactions;
    };
    const std::vector<float> a = drawn(11), again = drawn(11), b = drawn(12);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, b);
    double sum = 0.0, squares = 0.0;
    for (float r : a) {
        EXPECT_GE(r, 0.25f - 3 * 0.05f - 1e-5f);
        EXPECT_LE(r, 0.25f + 3 * 0.05f + 1e-5f);
        sum += r;
        squares += double(r) * r;
    }
    const double mean = sum / double(a.size()), deviation = std::sqrt(squares / double(a.size()) - mean * mean);
    EXPECT_NEAR(mean, 0.25, 0.03);
    EXPECT_NEAR(deviation, 0.05, 0.025);
}

TEST_F(AutoplayBotTest, WaitsForItsBulletAtTheSameTargetButOnlyItsReactionAtTheNext) {
    // The line on one soldier, a second behind him: once the first is down the press at the
    // second comes a reaction later, while the wait for the bullet (a whole game second here)
    // still holds back a second press at the first.
    Shooter();
    engine::GameObject* first = Place(kEnemy, 5.0f);
    Place(kEnemy, 9.0f);
    AutoplayOptions o;
    o.reactionDelay = 0.1f;
    o.pressInterval = 1.0f;
    Bot(o);
    EXPECT_EQ(Frames(30).downs, 1) << "one press at the first soldier in half a second";
    first->GetComponent<slowshot::EnemyController>()->DieByExplosionBalloon();
    const double down = engine().time().time;
    const Seen next = Frames(30);
    ASSERT_EQ(next.downs, 1) << "no press at the second soldier";
    EXPECT_LE(next.firstDown - down, 0.1 + 3 * kStep);
}

TEST_F(AutoplayBotTest, PressesNoFasterThanItsPressesASecond) {
    // With no wait for the bullet, the finger alone limits the presses on a target that stays,
    // counted in real seconds: half of the two seconds run in slow motion.
    struct Case {
        float perSecond;
        int least, most;
    };
    for (Case c : {Case{0.0f, 100, 120}, Case{4.0f, 7, 9}}) {
        Restart();
        Shooter();
        Place(kEnemy, 5.0f);
        AutoplayOptions o;
        o.reactionDelay = 0.0f;
        o.pressInterval = 0.0f;
        o.pressesPerSecond = c.perSecond;
        Bot(o);
        int downs = Frames(60).downs;
        engine().time().timeScale = 0.2f;
        downs += Frames(60).downs;
        EXPECT_GE(downs, c.least) << c.perSecond << " a second";
        EXPECT_LE(downs, c.most) << c.perSecond << " a second";
    }
}

TEST_F(AutoplayBotTest, SlippedPressesComeEarlyOnNothingOrLateAfterTheSightHasMovedOn) {
    // Every press slips. On an empty line an early slip presses at nothing, a reaction after the
    // bot is ready; a late one waits for a target.
    Shooter();
    AutoplayOptions o;
    o.reactionDelay = 0.2f;
    o.missRate = 1.0f;
    o.pressInterval = 0.0f;
    int early = 0;
    AutoplayBot* bot = nullptr;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        if (bot) engine().scene().Destroy(bot->gameObject());
        engine().random().Seed(seed);
        bot = Bot(o);
        early += Frames(30).downs;
        EXPECT_EQ(bot->slips(), bot->presses());
    }
    EXPECT_GT(early, 0) << "no early slip on an empty line in 8 seeds";

    // With the enemy under the line any slip comes late: not at the reaction, and not while the
    // line stays on him (up to 0.3 s after the reaction).
    engine::GameObject* enemy = Place(kEnemy, 5.0f);
    Frames(3);
    const int before = bot->presses();
    EXPECT_EQ(Frames(18).downs, 0);
    // He dies (a blast): the sight rests on nothing and the late press comes at once, at nothing.
    enemy->GetComponent<slowshot::EnemyController>()->DieByExplosionBalloon();
    EXPECT_EQ(Frames(3).downs, 1);
    EXPECT_EQ(bot->presses(), before + 1);
    EXPECT_EQ(bot->slips(), bot->presses());
}

TEST_F(AutoplayBotTest, NeverShootWatchesWithoutPressing) {
    Shooter();
    Place(kEnemy, 5.0f);
    AutoplayOptions o;
    o.neverShoot = true;
    Bot(o);
    EXPECT_EQ(Frames(30).downs, 0);
}

TEST_F(AutoplayBotTest, PressesWhereNoUiElementTakesThePress) {
    // The press lands on the gameplay area, so the UI leaves it to the game.
    Shooter();
    Place(kEnemy, 5.0f);
    Bot();
    Seen s = Frames(30);
    ASSERT_GT(s.downs, 0);
    EXPECT_FALSE(input().pressClaimed());
}

// The bot reads its bullet's reach as soon as it has a shooter (the level's player is made while
// the level loads), so its first aimed frame, in the level's play, allocates nothing.
TEST_F(AutoplayBotTest, TheFirstAimedFrameAllocatesNothing) {
    Shooter();
    Place(kEnemy, 5.0f);
    ShowSight(false);
    AutoplayBot* bot = Bot();
    Frames(2);
    ShowSight(true);
    ASSERT_TRUE(CounterSeesAnAllocation());
    const long before = allocations.load();
    Frames(1);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(bot->sight().verdict, AutoplaySight::Verdict::Target) << "the bot looked along the line";
}

TEST(AutoplayOptionsCheck, RefusesNonsense) {
    struct Case {
        void (*set)(AutoplayOptions&);
        bool ok;
    };
    const Case cases[] = {
        {[](AutoplayOptions&) {}, true},
        {[](AutoplayOptions& o) { o.missRate = 1.5f; }, false},
        {[](AutoplayOptions& o) { o.missRate = -0.1f; }, false},
        {[](AutoplayOptions& o) { o.reactionDelay = -1.0f; }, false},
        {[](AutoplayOptions& o) { o.reactionSpread = -0.1f; }, false},
        {[](AutoplayOptions& o) { o.pressesPerSecond = -1.0f; }, false},
        {[](AutoplayOptions& o) { o.pressesPerSecond = 6.0f; }, true},
        {[](AutoplayOptions& o) { o.deaths.push_back({0, true}); }, false},
        {[](AutoplayOptions& o) { o.deaths.push_back({3, true}); }, true},
    };
    for (const Case& c : cases) {
        AutoplayOptions o;
        c.set(o);
        EXPECT_EQ(o.Check().empty(), c.ok) << o.Check();
    }
}

} // namespace
