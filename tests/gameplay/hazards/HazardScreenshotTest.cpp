// Pictures through the real software renderer: a barrel's blast beside a soldier, and the
// reflecting laser between two mirrors. The PNGs go to screenshots/ beside the test program.
#include "../enemies/OnScreenFixture.h"
#include "HazardFixture.h"

#include "engine/render/ShakeAnimator.h"
#include "gameplay/hazards/LaserController.h"

namespace slowshot::testing {
namespace {

// The camera and the floor are in place before each test body runs, so a test only spawns its
// hazards, lets frames pass and saves the picture.
class HazardOnScreen : public OnScreen<HazardTest> {
protected:
    void SetUp() override {
        shake = AddCamera({1.0f, 1.5f})->gameObject()->AddComponent<engine::ShakeAnimator>();
        AddFloor();
    }

    engine::ShakeAnimator* shake = nullptr;
};

TEST_F(HazardOnScreen, BarrelBlastBesideASoldier) {
    engine::GameObject* barrel = Spawn("Prefabs/Hazards/Barrel", {0, 0});
    EnemyController* e = Enemy("EnemyStand", {1.6f, 0});
    // This second barrel stands on the side away from the soldier and is never hit.
    Spawn("Prefabs/Hazards/Barrel", {-2.5f, 0});
    Frames(3);
    barrel->GetComponent<TriggerEvent>()->OnEnter(Hitter("BulletPlayer"));
    EXPECT_TRUE(e->IsDie()) << "the soldier was inside the blast";
    // The soldier's death is checked at once, but the picture is taken a little way into the
    // blast.
    GameSeconds(0.14);
    Save("hazard_blast.png");
}

TEST_F(HazardOnScreen, ReflectingLaserBetweenTwoMirrors) {
    engine.Instantiate("Prefabs/Hazards/Laser", nullptr, glm::vec3(-2.0f, 0.6f, 0.0f));
    // The beam leaves along +x at height 0.6, this mirror turns it up at x = 3, and the one at
    // height 3.4 turns it back along -x to the target at x = -1.
    engine.Instantiate("Prefabs/Hazards/Mirror", nullptr, glm::vec3(3.0f, 0.6f, 0.0f),
                       glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 0, 1)));
    engine.Instantiate("Prefabs/Hazards/Mirror", nullptr, glm::vec3(3.0f, 3.4f, 0.0f),
                       glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    auto target = MakeSensor({-1.0f, 3.4f}, EnemyController::kLayerPlayer, {0.6f, 1.2f});
    Frames(4);
    EXPECT_FALSE(target->tags.empty()) << "the beam reaches the target after two mirrors";
    Save("hazard_laser_mirrors.png");
}

} // namespace
} // namespace slowshot::testing
