// A picture of the boss fight through the software renderer: the boss aiming at the
// player after two hits, its health bar on the HUD. The PNG goes to screenshots/ beside
// the test program.
#include "EnemyFixture.h"
#include "OnScreenFixture.h"

#include "gameplay/enemies/BossController.h"
#include "gameplay/enemies/Damage.h"
#include "gameplay/enemies/TriggerBullet.h"
#include "gameplay/enemies/TriggerEvent.h"
#include "ui/UiTypes.h"
#include "ui/panels/UIManager.h"

namespace slowshot::testing {
namespace {

using BossOnScreen = OnScreen<EnemyTest>;

TEST_F(BossOnScreen, BossFightWithItsHealthBar) {
    RegisterUiTypes(engine.types(), true);
    ASSERT_TRUE(engine.Instantiate("UI/UIManager"));
    UIManager::Instance()->SetActiveGamePlayPanel(true);
    AddCamera({3.0f, 1.5f});
    engine::GameObject* g = engine.Instantiate("Prefabs/Boss", nullptr, glm::vec3(0.0f));
    ASSERT_TRUE(g);
    BossController* b = g->GetComponent<BossController>();
    engine::GameObject* p = Player();
    engine::GameObject* figure = engine.Instantiate("Prefabs/Characters/Player", p->transform());
    if (auto* sa = figure ? figure->GetComponentInChildren<engine::SkeletonAnimation>() : nullptr) sa->Face(true);
    Frames(2);
    MoveTo(p, {6.0f, 0.0f});
    GameSeconds(0.4);
    ASSERT_TRUE(b->target);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* shot = scene.CreateObject("Shot");
        shot->SetTag("BulletPlayer");
        shot->AddComponent<Damage>();
        b->refCharacter->listTriggerBullet.back()->gameObject()->GetComponent<TriggerEvent>()->OnEnter(shot);
    }
    EXPECT_EQ(b->health, 7);
    GameSeconds(0.3);
    Save("boss_fight.png");
}

} // namespace
} // namespace slowshot::testing
