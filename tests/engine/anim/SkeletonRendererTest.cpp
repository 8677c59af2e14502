// Skeletons through the real renderer (software backend): the figure is drawn where its
// bones are, and a drawable at base order + 7 (the right gun) lands between the body
// layer (+ 5) and the near arm (+ 9).
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"

using namespace engine;

namespace {

class SkeletonOnScreen : public ::testing::Test {
protected:
    static EngineConfig Config() {
        EngineConfig c;
        c.deterministic = true;
        c.platform.video = VideoMode::Software;
        c.platform.size = {200, 200};
        return c;
    }
    Engine engine{Config()};
    Camera* camera = nullptr;
    SkeletonAnimation* figure = nullptr;

    void SetUp() override {
        GameObject* cam = engine.scene().CreateObject("Camera");
        cam->transform()->localPosition = {0.0f, 0.9f, 0.0f};
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 1.0f;
        camera->backgroundColor = Color::White();
        GameObject* g = engine.scene().CreateObject("Player");
        figure = g->AddComponent<SkeletonAnimation>();
        ASSERT_TRUE(figure->Initialize("CharacterAnimation/Anim 0/bike_00_SkeletonData"));
        figure->sortingOrder = 9000;
        g->AddComponent<SkeletonRenderer>();
        figure->SetAnimation(0, "idle", true);
    }
    Rgba8 PixelAt(glm::vec3 world) {
        glm::vec2 p = camera->WorldToScreen({200, 200}).Apply({world.x, world.y});
        return engine.platform().renderer().Capture().At(int(p.x), int(p.y));
    }
    glm::vec3 Mid(const char* a, const char* b) {
        return 0.5f * (figure->FindBone(a)->transform()->position() + figure->FindBone(b)->transform()->position());
    }
};

bool Dark(Rgba8 c) { return c.r < 60 && c.g < 60 && c.b < 60; }
bool Red(Rgba8 c) { return c.r > 200 && c.g < 60 && c.b < 60; }

TEST_F(SkeletonOnScreen, FigureIsDrawnOnItsBones) {
    engine.Tick(1.0f / 60.0f);
    glm::vec3 head = figure->FindBone("head")->transform()->TransformPoint({0.25f, 0, 0});
    EXPECT_TRUE(Dark(PixelAt(head)));
    EXPECT_TRUE(Dark(PixelAt(Mid("hip", "head"))));
    EXPECT_FALSE(Dark(PixelAt(head + glm::vec3(0.6f, 0, 0)))); // beside the head: background
}

TEST_F(SkeletonOnScreen, GunOrderSitsBetweenBodyAndNearArm) {
    GameObject* g = engine.scene().CreateObject("GunStandIn");
    auto* s = g->AddComponent<ShapeRenderer>();
    s->shape.kind = ShapeKind::Rect;
    s->shape.size = {4.0f, 4.0f};
    s->shape.color = Color::Hex(0xFF0000);
    s->sortingOrder = figure->sortingOrder + 7;
    engine.Tick(1.0f / 60.0f);
    // The back of the torso, where no arm passes in the idle pose.
    const glm::vec3 back = figure->FindBone("hip")->transform()->position() + glm::vec3(-0.04f, 0.1f, 0.0f);
    EXPECT_TRUE(Red(PixelAt(back)));                        // the torso (+ 5) is under it
    EXPECT_TRUE(Dark(PixelAt(Mid("foreArmR", "handR"))));    // the near arm (+ 9) is over it
    s->sortingOrder = figure->sortingOrder + 2;               // the left gun's place
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(Dark(PixelAt(back)));
}

} // namespace
