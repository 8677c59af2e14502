// Pictures of the soldier through the real software renderer: taking aim at a player in his
// outer zone, and the ragdoll with the headshot label after a hit on the head box. The
// PNGs go to screenshots/ beside the test program, to be looked at.
#include "EnemyFixture.h"
#include "OnScreenFixture.h"

#include "gameplay/player/GunController.h"

namespace slowshot::testing {
namespace {

class EnemyOnScreen : public OnScreen<EnemyTest> {
protected:
    void SetUp() override {
        AddCamera({3.0f, 1.5f});
        AddFloor();
    }

    /// The player stand-in with the player's figure on it, so the picture shows whom he aims at.
    engine::GameObject* VisiblePlayer(glm::vec2 at) {
        engine::GameObject* p = Player(at);
        engine::GameObject* figure = engine.Instantiate("Prefabs/Characters/Player", p->transform());
        EXPECT_TRUE(figure);
        if (auto* sa = figure ? figure->GetComponentInChildren<engine::SkeletonAnimation>() : nullptr) sa->Face(true);
        return p;
    }
};

TEST_F(EnemyOnScreen, AimingAtThePlayerInTheOuterZone) {
    EnemyController* e = Enemy("EnemyStand", {0, 0});
    engine::GameObject* p = VisiblePlayer({40, 0});
    Frames(2);
    MoveTo(p, {6, 0});
    GameSeconds(0.4, e); // arms up, no shot yet
    ASSERT_TRUE(e->target);
    EXPECT_GE(e->AimWeight(), 1.0f);
    // The right gun points at the aim point beside the player.
    GunController* gun = e->refCharacter->gunR.Get();
    ASSERT_TRUE(gun);
    EXPECT_LT(DistanceToLine(gun->transform()->position(), gun->transform()->right(), e->target3), 0.4f);
    Save("enemy_aiming.png");
}

TEST_F(EnemyOnScreen, RagdollAndLabelAfterAHeadshot) {
    EnemyController* e = Enemy("EnemyStand", {0, 0});
    engine::GameObject* p = VisiblePlayer({40, 0});
    Frames(2);
    MoveTo(p, {6, 0});
    GameSeconds(0.3, e);
    engine::Transform* head = Box(*e, "HitHead")->transform();
    SmartPool::Instance()->Spawn(engine.resources().LoadTemplate(kPlayerBulletPath),
                                 head->position() + glm::vec3(0.4f, 0, 0),
                                 glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
    Frames(1);
    ASSERT_TRUE(e->IsDie());
    EXPECT_EQ(manager().GetMissionCounter(TypeOfMission::Headshot), 1);
    GameSeconds(0.2);
    EXPECT_EQ(Live(kLabelPath), 1) << "the headshot label is up";
    Save("enemy_headshot.png");
}

} // namespace
} // namespace slowshot::testing
