// The autoplay bot's decision on a small real scene: the shipped player rig holds the gun,
// shipped soldiers, hostages, barrels and walls stand on its aim line in a real Box2D world,
// and what the bot does is read where the game reads it, from the engine's pointer.
#include <gtest/gtest.h>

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

using namespace slowshot;

namespace {

constexpr float kStep = 1.0f / 60.0f;

class AutoplayBotTest : public ::testing::Test {
protected:
    AutoplayBotTest() {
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

TEST_F(AutoplayBotTest, WaitsItsReactionDelayInGameTimeAndLetsShotsGoAtItsMissRate) {
    Shooter();
    Place(kEnemy, 5.0f);
    AutoplayOptions o;
    o.reactionDelay = 0.5f;
    Bot(o);
    const double start = engine().time().time;
    Seen s = Frames(60);
    ASSERT_GT(s.downs, 0);
    // The press is injected the frame the delay is over and seen on the next.
    EXPECT_GE(s.firstDown - start, 0.5);
    EXPECT_LE(s.firstDown - start, 0.5 + 3 * kStep);

    AutoplayOptions never;
    never.missRate = 1.0f;
    engine().scene().Destroy(engine().scene().FindObjectOfType<AutoplayBot>()->gameObject());
    AutoplayBot* missing = Bot(never);
    EXPECT_EQ(Frames(60).downs, 0);
    EXPECT_GT(missing->letGo(), 0);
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
