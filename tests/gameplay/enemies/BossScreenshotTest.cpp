// A picture of the boss fight through the software renderer: the boss aiming at the
// player after two hits, its health bar on the HUD. The PNG goes to screenshots/ beside
// the test program.
#include "EnemyFixture.h"

#include <iostream>

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "gameplay/enemies/BossController.h"
#include "gameplay/enemies/Damage.h"
#include "gameplay/enemies/TriggerBullet.h"
#include "gameplay/enemies/TriggerEvent.h"
#include "ui/UiTypes.h"
#include "ui/panels/UIManager.h"

namespace slowshot::testing {
namespace {

class BossOnScreen : public EnemyTest {
protected:
    BossOnScreen() : EnemyTest(engine::VideoMode::Software) {}
};

TEST_F(BossOnScreen, BossFightWithItsHealthBar) {
    RegisterUiTypes(engine.types(), true);
    ASSERT_TRUE(engine.Instantiate("UI/UIManager"));
    UIManager::Instance()->SetActiveGamePlayPanel(true);
    engine::GameObject* cam = scene.CreateObject("Camera");
    cam->transform()->localPosition = {3.0f, 1.5f, -10.0f};
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 3.5f;
    camera->backgroundColor = engine::Color::Hex(0xF2EEE4);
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
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "screenshots";
    if (ec) dir = "screenshots";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "boss_fight.png";
    ASSERT_TRUE(engine.platform().renderer().Capture().SavePng(file));
    std::cout << "[ picture  ] " << file.string() << "\n";
}

} // namespace
} // namespace slowshot::testing
