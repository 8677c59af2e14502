/*
 * Checks the camera helpers, with each engine stepped by hand at 1/60 second. Fitting turns the
 * screen's shape into an orthographic size, background tiles are laid out and recycled as the
 * camera moves, a prop's drawing order is set, and a shake offsets the view without moving the
 * camera object. Components that work at creation are put on a deferred object, filled in and then
 * activated, since their fields must be ready by that moment. The strip tests share one camera,
 * strip and tile list, and call Build before they move the camera.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShakeAnimator.h"
#include "engine/render/ShapeRenderer.h"
#include "gameplay/player/BackgroundMove.h"
#include "gameplay/player/CameraAutoScale.h"
#include "gameplay/player/CameraShake.h"
#include "gameplay/player/CameraUtilityTypes.h"
#include "gameplay/player/SetRenderLayer.h"

using namespace slowshot;

using namespace engine;
using slowshot::BackgroundMove;
using slowshot::CameraAutoScale;

namespace {

EngineConfig Screen(int w, int h) {
    EngineConfig c;
    c.platform.size = {w, h};
    return c;
}

} // namespace

// The orthographic size is half the visible height. A 20 by 36 area needs 18 to fit its height, or
// 10 * h / w to fit its width. With isMax the smaller of the two is used, otherwise the larger: at
// 1080 by 2340 these are 18 and 21.67.
TEST(CameraAutoScale, FitsTheDesignAreaToTheScreen) {
    struct Case { int w, h; glm::vec2 size; bool isMax; float expected; };
    Case cases[] = {
        {1080, 2340, {20, 36}, true, 18.0f},            // a = 2.1667 > 1.8: the height fits, the sides are cropped
        {1080, 2340, {20, 36}, false, 2340.0f / 1080.0f * 10.0f}, // the whole width shows, more height
        {1080, 1920, {20, 36}, true, 1920.0f / 1080.0f * 10.0f},  // a = 1.778 < 1.8: the width fits
        {1080, 1920, {20, 36}, false, 18.0f},
        {1920, 1080, {20, 36}, true, 1080.0f / 1920.0f * 10.0f},  // landscape
        {1080, 1944, {20, 36}, true, 18.0f},                      // exactly the design ratio
    };
    for (const Case& c : cases) {
        Engine engine(Screen(c.w, c.h));
        // Creation is deferred because the fit runs on activation and needs cam, size and isMax by
        // then.
        GameObject* g = engine.scene().CreateObjectDeferred("Camera");
        auto* cam = g->AddComponent<Camera>();
        auto* fit = g->AddComponent<CameraAutoScale>();
        fit->cam = cam;
        fit->size = c.size;
        fit->isMax = c.isMax;
        engine.scene().Activate(g); // fits when created
        EXPECT_NEAR(cam->orthographicSize, c.expected, 1e-4f) << c.w << "x" << c.h << " isMax " << c.isMax;
    }
}

TEST(CameraAutoScale, FitsAgainWhenTheScreenChangesShape) {
    Engine engine(Screen(1080, 2340));
    GameObject* g = engine.scene().CreateObject("Camera");
    auto* cam = g->AddComponent<Camera>();
    // Size and isMax are left at the component's defaults, which give the same 18 as the 20 by 36
    // case above.
    g->AddComponent<CameraAutoScale>()->cam = cam;
    engine.Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 18.0f);
    // Nothing calls the fit here. The component has to notice the new shape by itself during the
    // next tick.
    engine.platform().SetScreenSize({1080, 1920});
    engine.Tick(1.0f / 60.0f);
    EXPECT_NEAR(cam->orthographicSize, 1920.0f / 1080.0f * 10.0f, 1e-4f);
}

namespace {

// The members are initialised in the order they are declared: the scene comes from the engine and
// the camera from the scene, so this order must be kept.
class StripTest : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.scene();
    GameObject* camera = scene.CreateObject("Camera");
    BackgroundMove* strip = nullptr;
    std::vector<Transform*> tiles;

    // Builds the strip either as a child of the camera, with cameraPos left unset, or at the root
    // with cameraPos pointing to the camera. Call it once per test, because tiles are only ever
    // added to the list.
    void Build(float distance, float speed, bool underCamera, size_t tileCount = 3) {
        GameObject* s = scene.CreateObjectDeferred("Strip", underCamera ? camera->transform() : nullptr);
        s->transform()->localPosition = {7.0f, 2.0f, 0.0f}; // x is reset on start, y kept
        strip = s->AddComponent<BackgroundMove>();
        strip->distance = distance;
        strip->speed = speed;
        if (!underCamera) strip->cameraPos = camera->transform();
        for (size_t i = 0; i < tileCount; ++i) {
            GameObject* t = scene.CreateObject("Tile" + std::to_string(i), s->transform());
            // The x of 99 is deliberately wrong, so the layout has to replace it. The differing y
            // and the z of 1 show that the other axes are left alone.
            t->transform()->localPosition = {99.0f, 0.5f * float(i), 1.0f};
            tiles.push_back(t->transform());
            strip->child.push_back(t->transform());
        }
        // Activation comes last so that the strip starts with its complete tile list.
        scene.Activate(s);
    }
    // Takes an absolute x, not a step, and runs one tick so that the strip reacts before the
    // caller looks.
    void MoveCamera(float x) {
        camera->transform()->localPosition.x = x;
        engine.Tick(1.0f / 60.0f);
    }
    // Returns world positions in creation order, which stops being left to right once a tile has
    // jumped.
    std::vector<float> TileXs() const {
        std::vector<float> xs;
        for (Transform* t : tiles) xs.push_back(t->position().x);
        return xs;
    }
};

} // namespace

TEST_F(StripTest, StartLaysTheTilesOutAroundTheStrip) {
    Build(10.0f, 0.5f, false);
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(strip->transform()->localPosition, glm::vec3(0.0f, 2.0f, 0.0f));
    // Tile i lies at (i - 1) * 10, so the middle one of three sits on the strip's own position.
    EXPECT_EQ(TileXs(), (std::vector<float>{-10.0f, 0.0f, 10.0f}));
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_FLOAT_EQ(tiles[i]->localPosition.y, 0.5f * float(i)); // y and z kept
        EXPECT_FLOAT_EQ(tiles[i]->localPosition.z, 1.0f);
    }
}

TEST_F(StripTest, StripCopiesItsShareOfTheCameraMovement) {
    Build(10.0f, 0.25f, false);
    engine.Tick(1.0f / 60.0f);
    MoveCamera(4.0f);
    // A quarter of the camera's x: 4 gives 1, and going back to 2 gives 0.5, so no drift builds
    // up.
    EXPECT_FLOAT_EQ(strip->transform()->localPosition.x, 1.0f);
    MoveCamera(2.0f); // and back
    EXPECT_FLOAT_EQ(strip->transform()->localPosition.x, 0.5f);
}

TEST_F(StripTest, TileMoreThanOneAndAHalfTilesAwayJumpsToTheOtherEnd) {
    Build(10.0f, 0.0f, false); // a fixed strip: the camera runs over it
    engine.Tick(1.0f / 60.0f);
    MoveCamera(5.0f); // tile 0 at -10 is 15 behind: not yet more than 1.5 tiles
    EXPECT_EQ(TileXs(), (std::vector<float>{-10.0f, 0.0f, 10.0f}));
    // A jump covers the whole row, three tiles of 10, so tile 0 goes from -10 to 20.
    MoveCamera(5.5f); // now 15.5 behind: it jumps ahead of the last tile
    EXPECT_EQ(TileXs(), (std::vector<float>{20.0f, 0.0f, 10.0f}));
    // Tile 0 goes from 20 to -10 and tile 2 from 10 to -20. Tile 1 is only 6 away and stays, so
    // two tiles may jump in the same tick.
    MoveCamera(-6.0f); // back the other way: tile 0 is 26 ahead, tile 2 is 16 ahead
    EXPECT_EQ(TileXs(), (std::vector<float>{-10.0f, 0.0f, -20.0f}));
}

TEST_F(StripTest, ThreeTilesCoverAnyDistanceTravelled) {
    Build(12.0f, 0.6f, true); // the default: follows its parent, the camera
    engine.Tick(1.0f / 60.0f);
    for (int step = 1; step <= 400; ++step) {
        // The distance per tick keeps growing, up to about 14.8 units at the end, which is more
        // than one 12-unit tile.
        float x = 0.37f * float(step) * float(step) / 20.0f; // speeding up, up to about 3000 units
        MoveCamera(x);
        std::vector<float> xs = TileXs();
        // Jumps change which tile is leftmost, so the positions are sorted before neighbours are
        // compared.
        std::sort(xs.begin(), xs.end());
        // Contiguous tiles with the camera over the middle one's span.
        EXPECT_NEAR(xs[1] - xs[0], 12.0f, 1e-2f);
        EXPECT_NEAR(xs[2] - xs[1], 12.0f, 1e-2f);
        ASSERT_LE(std::abs(xs[1] - x), 1.5f * 12.0f + 1e-2f) << "step " << step;
    }
}

TEST(SetRenderLayer, GivesTheDrawComponentItsLayerAndOrder) {
    Engine engine;
    slowshot::RegisterCameraUtilityTypes(engine.types());
    GameObject* g = engine.scene().CreateObjectDeferred("Prop");
    auto* shape = g->AddComponent<ShapeRenderer>();
    auto* set = g->AddComponent<slowshot::SetRenderLayer>();
    set->sortingLayerName = "Effects";
    set->sortingOrder = 12;
    engine.scene().Activate(g);
    EXPECT_EQ(shape->sortingLayerName, "Effects");
    EXPECT_EQ(shape->sortingOrder, 12);
    // The index must match the renderer's own lookup of the name, not just repeat the stored text.
    EXPECT_EQ(shape->SortingLayerIndex(), engine.platform().renderer().FindSortingLayer("Effects"));
}

TEST(CameraShake, TriggerShakesTheViewAndSettles) {
    Engine engine;
    GameObject* g = engine.scene().CreateObject("Camera");
    auto* cam = g->AddComponent<Camera>();
    auto* animator = g->AddComponent<ShakeAnimator>();
    auto* shake = g->AddComponent<slowshot::CameraShake>();
    shake->CamerShakeAnimator = animator;
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(cam->shakeOffset, glm::vec2(0.0f));
    // A trigger with another name must be ignored, otherwise the shake measured below could have
    // started here.
    animator->SetTrigger("SomethingElse"); // not this animator's trigger
    EXPECT_FALSE(animator->isShaking());
    shake->ShakeCamera();
    // The peak over ten ticks is used because a shake may pass close to zero in a single frame.
    float largest = 0.0f;
    for (int i = 0; i < 10; ++i) {
        engine.Tick(1.0f / 60.0f);
        largest = std::max(largest, glm::length(cam->shakeOffset));
    }
    EXPECT_GT(largest, 0.05f);
    EXPECT_EQ(g->transform()->position(), glm::vec3(0.0f)); // the Transform belongs to the follow camera
    // After 70 ticks, a little over a second, the shake must have ended and left an offset of
    // exactly zero.
    for (int i = 0; i < 60; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(animator->isShaking());
    EXPECT_EQ(cam->shakeOffset, glm::vec2(0.0f));
    shake->CamerShakeAnimator.Reset();
    shake->ShakeCamera(); // no animator: nothing happens
}
