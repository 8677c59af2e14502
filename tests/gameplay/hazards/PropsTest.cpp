// The balloon that carries a soldier and the heavy breakable in the real physics world.
#include "HazardFixture.h"

#include "gameplay/hazards/BalloonEnemy.h"
#include "gameplay/hazards/HeavyBreak.h"

namespace slowshot::testing {
namespace {

// Ties a standing soldier to a balloon that follows an anchor. One test shoots the balloon and the
// other kills the soldier, so both ends of the link are covered.
class BalloonTest : public HazardTest {
protected:
    void SetUp() override {
        anchor = scene.CreateObject("Anchor");
        anchor->transform()->SetPosition({0, 3, 0});
        enemy = Enemy("EnemyStand", {0, 0});
        // The balloon starts at the origin and the anchor is at (0, 3), so finding it at the
        // anchor later proves that it moved there.
        balloonObject = Spawn("Prefabs/Hazards/Balloon", {0, 0});
        balloon = balloonObject->GetComponent<BalloonEnemy>();
        // The soldier and the anchor are set before the first frame runs, so the balloon has both
        // when it first updates.
        balloon->enemy = enemy;
        balloon->target = anchor->transform();
        Frames(2);
    }
    engine::GameObject* anchor = nullptr;
    EnemyController* enemy = nullptr;
    engine::GameObject* balloonObject = nullptr;
    BalloonEnemy* balloon = nullptr;
};

TEST_F(BalloonTest, ShotBalloonBurstsAndTheSoldierDiesAndPays) {
    EXPECT_EQ(glm::vec2(balloonObject->transform()->position()), glm::vec2(0, 3)) << "follows its anchor";
    engine::Ref<engine::GameObject> ref(balloonObject);
    balloonObject->GetComponent<TriggerEvent>()->OnEnter(Hitter("BulletPlayer"));
    EXPECT_TRUE(enemy->IsDie());
    // The amount must be exactly one kill, so a death paid twice would fail here.
    EXPECT_EQ(manager().moneyCacheInCurrentCheckpoint, GameManager::MONEY_KILL_ONE_ENEMY);
    Frames(3);
    EXPECT_FALSE(ref);
    const glm::vec2 v = enemy->refCharacter->lsitRigid[2]->velocity();
    EXPECT_GT(glm::length(v), 1.0f) << "the body parts fly apart";
}

TEST_F(BalloonTest, SoldierShotInsteadReleasesTheBalloonWhichIsGoneFiveSecondsLater) {
    // No frame runs before the next two checks, so the soldier's death must release the balloon
    // within this call.
    enemy->EnemyDie();
    EXPECT_FALSE(balloon->target);
    EXPECT_EQ(balloon->rigidbody2D->bodyType(), engine::RigidbodyType2D::Dynamic);
    engine::Ref<engine::GameObject> ref(balloonObject);
    // The anchor jumps about 12 units away. A balloon still following would land on it, while a
    // released one stays more than 5 units off.
    anchor->transform()->SetPosition({10, 10, 0});
    const glm::vec3 at = balloonObject->transform()->position();
    GameSeconds(1.0);
    EXPECT_GT(glm::distance(balloonObject->transform()->position(), at), 0.1f) << "drifts under physics";
    EXPECT_GT(glm::distance(balloonObject->transform()->position(), glm::vec3(10, 10, 0)), 5.0f) << "no longer follows";
    // Together with the first second this makes 4.8, when the balloon must still exist. Another
    // 0.4 makes 5.2, when it must be gone.
    GameSeconds(3.8);
    EXPECT_TRUE(ref);
    GameSeconds(0.4);
    EXPECT_FALSE(ref);
}

TEST_F(HazardTest, HeavyBreakFallsOnAnyTouch) {
    engine::GameObject* g = Spawn("Prefabs/Hazards/Chandelier", {0, 5});
    Frames(1);
    engine::GameObject* chain = g->transform()->Find("Chain")->gameObject();
    engine::Transform* lamp = g->transform()->Find("Lamp");
    const float y = lamp->position().y;
    // The chain takes the touch but the lamp is what falls, so the hit has to pass from one child
    // to the other.
    chain->GetComponent<TriggerEvent>()->OnEnter(Hitter("Bullet"));
    GameSeconds(0.5);
    EXPECT_LT(lamp->position().y, y - 0.5f) << "the lamp falls";
}

} // namespace
} // namespace slowshot::testing
