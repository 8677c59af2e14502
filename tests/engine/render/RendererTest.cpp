#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

EngineConfig SoftwareConfig(glm::ivec2 size) {
    EngineConfig c;
    c.deterministic = true;
    c.platform.video = VideoMode::Software;
    c.platform.size = size;
    return c;
}

class RenderScene : public ::testing::Test {
protected:
    explicit RenderScene(glm::ivec2 size = {160, 120}) : engine(SoftwareConfig(size)) {}
    Engine engine;
    Renderer& renderer = engine.platform().renderer();

    Camera* AddCamera(float size, int depth = 0, int mask = -1, glm::vec2 at = {0, 0}) {
        GameObject* g = engine.scene().CreateObject("Camera");
        g->transform()->localPosition = glm::vec3(at, 0);
        Camera* c = g->AddComponent<Camera>();
        c->orthographicSize = size;
        c->depth = depth;
        c->cullingMask = mask;
        c->backgroundColor = Color::Hex(0x202030);
        return c;
    }
    ShapeRenderer* AddShape(const char* name, ShapeKind kind, glm::vec2 at, Color color, int order = 0,
                            const char* layer = "Default") {
        GameObject* g = engine.scene().CreateObject(name);
        g->transform()->localPosition = glm::vec3(at, 0);
        auto* s = g->AddComponent<ShapeRenderer>();
        s->shape.kind = kind;
        s->shape.color = color;
        s->sortingOrder = order;
        s->sortingLayerName = layer;
        return s;
    }
    void Frame() { engine.Tick(1.0f / 60.0f); }
    /// One of every draw component: shapes, a line with a glow, a sprite and an outlined label.
    void AddSmallScene() {
        AddCamera(3.0f);
        auto* sky = AddShape("Sky", ShapeKind::Rect, {0, 0}, Color::Hex(0xF4A261), -10, "Background");
        sky->shape.size = {20, 6};
        sky->shape.gradient = true;
        sky->shape.gradientColor = Color::Hex(0x2E2A5C);
        auto* disc = AddShape("Disc", ShapeKind::Circle, {-1.6f, 0.8f}, Color::Hex(0xF5C542));
        disc->shape.radius = 0.6f;
        disc->shape.outlineWidth = 0.1f;
        disc->shape.outlineColor = Color::Hex(0xB07A12);
        auto* panel = AddShape("Panel", ShapeKind::RoundedRect, {1.3f, 0.9f}, Color::Hex(0xFF9F1C), 2);
        panel->shape.size = {1.8f, 0.9f};
        panel->shape.radius = 0.3f;
        auto* ring = AddShape("Ring", ShapeKind::Ring, {0, -1.4f}, Color::Hex(0xFFFFFF));
        ring->shape.radius = 0.5f;
        ring->shape.thickness = 0.12f;
        auto* star = AddShape("Star", ShapeKind::Polygon, {-1.6f, -1.3f}, Color::Hex(0x7BD957));
        for (int i = 0; i < 10; ++i) {
            float a = float(i) * 0.6283185f + 1.5707963f, r = i % 2 ? 0.25f : 0.6f;
            star->shape.points.push_back({r * std::cos(a), r * std::sin(a)});
        }
        auto* limb = AddShape("Limb", ShapeKind::Capsule, {1.4f, -1.2f}, Color::Hex(0x14151A));
        limb->shape.size = {1.2f, 0};
        limb->shape.radius = 0.12f;
        limb->shape.rotation = 30;
        GameObject* laser = engine.scene().CreateObject("Laser");
        auto* line = laser->AddComponent<LineRenderer>();
        line->SetPoints({-3, -0.2f}, {3, 0.3f});
        line->width = 0.05f;
        line->color = line->endColor = Color::Hex(0xFF3B30);
        line->glowWidth = 0.25f;
        line->glowColor = Color::Hex(0xFF3B3040, true);
        GameObject* gun = engine.scene().CreateObject("Gun");
        gun->transform()->localPosition = {0.2f, 0.9f, 0};
        gun->AddComponent<SpriteRenderer>()->SetSprite("Gun", "2");
        GameObject* label = engine.scene().CreateObject("Label");
        label->transform()->localPosition = {0, 2.3f, 0};
        auto* text = label->AddComponent<TextRenderer>();
        text->text = "SLOWSHOT";
        text->fontSize = 0.6f;
        text->bold = true;
        text->outlineWidth = 0.05f;
        text->outlineColor = Color::Hex(0x1A1530);
    }
};

std::filesystem::path GoldenDir() {
    return std::filesystem::path(SLOWSHOT_RESOURCE_DIR).parent_path() / "tests/engine/render/golden";
}

} // namespace

// The software renderer gives the same pixels on every run: a small scene of every draw
// component is compared against a stored picture. SLOWSHOT_UPDATE_GOLDEN=1 rewrites it.
TEST_F(RenderScene, SmallSceneMatchesTheGoldenImage) {
    AddSmallScene();
    Frame();
    Image shot = renderer.Capture();
    ASSERT_EQ(shot.width, 160);
    ASSERT_EQ(shot.height, 120);

    std::filesystem::path golden = GoldenDir() / "small_scene.png";
    if (std::getenv("SLOWSHOT_UPDATE_GOLDEN")) {
        ASSERT_TRUE(shot.SavePng(golden));
        GTEST_SKIP() << "golden image rewritten: " << golden;
    }
    std::string error;
    auto expected = Image::Load(golden, &error);
    ASSERT_TRUE(expected) << error;
    // Identical on one machine; a little room for a different FreeType or SDL build.
    EXPECT_LE(ImageDifference(shot, *expected, 8), 0.01)
        << "the frame differs from " << golden << " (written to small_scene_actual.png)";
    if (ImageDifference(shot, *expected, 8) > 0.01) shot.SavePng(GoldenDir() / "small_scene_actual.png");
}

// Batched submission hands the backend one call per run of a texture and must draw the very
// pixels one call per command drew: the golden scene (flat shapes, the atlas's sprite, a
// label and its outline between them) and a row of flat shapes split by labels.
TEST_F(RenderScene, BatchedFrameDrawsTheSamePixelsInFewerCalls) {
    AddSmallScene();
    for (int i = 0; i < 6; ++i) {
        auto* s = AddShape("Dot", ShapeKind::Circle, {-2.5f + float(i), -2.4f}, Color::Hex(0x30C0F0C0, true), 5);
        s->shape.radius = 0.3f;
        if (i % 3 != 2) continue;
        GameObject* g = engine.scene().CreateObject("Tag");
        g->transform()->localPosition = {-2.5f + float(i), -2.4f, 0};
        auto* t = g->AddComponent<TextRenderer>();
        t->text = std::to_string(i);
        t->fontSize = 0.4f;
        t->sortingOrder = 5;
    }
    renderer.submitPath = Renderer::SubmitPath::PerCommand;
    Frame();
    Image perCommand = renderer.Capture();
    const DrawStats old = renderer.drawStats();
    renderer.submitPath = Renderer::SubmitPath::Batched;
    renderer.BuildDrawList();
    renderer.Submit();
    Image batched = renderer.Capture();
    const DrawStats now = renderer.drawStats();
    ASSERT_FALSE(batched.empty());
    EXPECT_EQ(batched.pixels, perCommand.pixels);
    EXPECT_EQ(old.geometryCalls, old.commands);
    EXPECT_EQ(now.commands, old.commands);
    EXPECT_EQ(now.triangles, old.triangles);
    EXPECT_EQ(now.vertices, old.vertices);
    // Flat runs merge; the sprite atlas and the labels' atlas page are textures of their own
    // and split them, but the row's dots and labels lie apart, so a dot after a label joins
    // the flat run before it: fewer calls than runs of a texture in the sorted list.
    const auto& commands = renderer.drawList().commands();
    uint32_t runs = 0;
    for (size_t i = 0; i < commands.size(); ++i) runs += i == 0 || commands[i].texture != commands[i - 1].texture;
    EXPECT_LT(now.geometryCalls, runs);
    EXPECT_LT(now.geometryCalls, old.geometryCalls);
}

// FlatFill::Spans: the software backend fills flat triangles itself, row by row over the
// pixels they cover, and leaves to SDL the pairs it fills as rectangles; the pixels must be
// SDL's own (FlatFill::SdlTriangles), blending and order included. Each case is drawn both
// ways over the same picture; the count is of the triangles the spans filled. The last case
// is a few thousand triangles of every size, winding and colour, many off the edges.
TEST_F(RenderScene, FlatFillGivesTheSdlPixels) {
    struct Tri { glm::vec2 a, b, c; uint32_t ca, cb, cc; }; // colours as 0xRRGGBBAA
    struct Case { const char* name; std::vector<Tri> tris; size_t spans; };
    const uint32_t red = 0xE04030FF, blue = 0x3050E0FF, clearRed = 0xE0403000, glass = 0x30C0F080;
    std::vector<Tri> many;
    Random rng(7);
    for (int i = 0; i < 3000; ++i) {
        auto point = [&] { return glm::vec2(rng.Range(-60.0f, 220.0f), rng.Range(-60.0f, 180.0f)); };
        auto small = [&](glm::vec2 p) { return p + glm::vec2(rng.Range(-6.0f, 6.0f), rng.Range(-6.0f, 6.0f)); };
        auto colour = [&] {
            const uint32_t alphas[] = {0, 255, 255, 128, 1, 254, 40};
            return uint32_t(rng.Range(0, 1 << 24)) << 8 | alphas[rng.Range(0, 7)];
        };
        glm::vec2 p = point();
        const bool tiny = i % 3 == 0;
        const uint32_t flat = colour();
        if (i % 4 == 0) many.push_back({p, tiny ? small(p) : point(), tiny ? small(p) : point(), flat, flat, flat});
        else many.push_back({p, tiny ? small(p) : point(), tiny ? small(p) : point(), colour(), colour(), colour()});
    }
    const Case cases[] = {
        {"an opaque fan", {{{10, 10}, {150, 20}, {80, 110}, red, red, red}, {{10, 10}, {80, 110}, {5, 100}, red, red, red}}, 2},
        {"a gradient", {{{20.5f, 5.2f}, {140.7f, 60.1f}, {30.3f, 115.9f}, red, blue, 0x20E040FF}}, 1},
        {"gradients up a panel and a translucent overlay (one colour a row)",
         {{{10.4f, 10}, {90, 10}, {90, 100.6f}, red, red, blue}, {{10.4f, 10}, {90, 100.6f}, {10.4f, 100.6f}, red, blue, blue},
          {{0, 0}, {160, 0}, {160, 120}, 0x10204080, 0x10204080, 0xF0E0D010}, {{0, 0}, {160, 120}, {0, 120}, 0x10204080, 0xF0E0D010, 0xF0E0D010}}, 4},
        {"a feather: opaque inside, transparent outside",
         {{{40, 40}, {120, 40}, {120.8f, 39.2f}, red, red, clearRed}, {{40, 40}, {120.8f, 39.2f}, {39.2f, 39.2f}, red, clearRed, clearRed}}, 2},
        {"translucent between opaque ones",
         {{{0, 0}, {160, 0}, {0, 120}, blue, blue, blue}, {{20, 10}, {150, 100}, {10, 110}, glass, glass, glass},
          {{60, 30}, {100, 30}, {80, 90}, red, red, red}, {{30, 60}, {130, 50}, {90, 118}, glass, 0x30C0F0FF, glass}}, 4},
        {"axis-aligned quads, which SDL fills as rectangles",
         {{{10, 10}, {90, 10}, {90, 70}, red, red, red}, {{10, 10}, {90, 70}, {10, 70}, red, red, red},
          {{50.5f, 40}, {150, 40}, {150, 110.5f}, glass, glass, glass}, {{50.5f, 40}, {150, 110.5f}, {50.5f, 110.5f}, glass, glass, glass},
          {{5, 80}, {60, 80}, {60, 100}, red, red, red}, {{5, 80}, {60, 100}, {5, 100}, blue, blue, blue}}, 2},
        {"a pair that shares an edge but is no rectangle",
         {{{10, 10}, {90, 12}, {90, 70}, red, red, red}, {{10, 10}, {90, 70}, {10, 70}, red, red, red}}, 2},
        {"running off every edge", {{{-40.5f, -30}, {200, 60.5f}, {-10, 170}, blue, red, blue}, {{-20, 50}, {180, -20}, {170, 140}, glass, glass, glass}}, 2},
        {"thin slivers and degenerate ones", {{{10, 10}, {150, 11}, {150, 12}, red, blue, red}, {{5, 5}, {5, 5}, {100, 100}, red, red, red},
          {{30, 0}, {30.9f, 120}, {31.5f, 60}, glass, glass, glass}, {{0, 60}, {80, 60}, {160, 60}, red, red, red}}, 4},
        {"3,000 random triangles", many, many.size()},
    };
    auto colour = [](uint32_t c) { return Rgba8{uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)}; };
    RenderBackend& backend = engine.platform().backend();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        for (const Tri& t : c.tris) {
            // Shared corners share a vertex, as the tessellator's do (SDL pairs by index).
            for (auto [p, col] : {std::pair{t.a, t.ca}, {t.b, t.cb}, {t.c, t.cc}}) {
                const Vertex v{p, colour(col), {}};
                auto same = std::find_if(vertices.begin(), vertices.end(), [&](const Vertex& u) {
                    return u.position == v.position && u.color == v.color;
                });
                indices.push_back(int(same - vertices.begin()));
                if (same == vertices.end()) vertices.push_back(v);
            }
        }
        Image pictures[2];
        size_t spans[2] = {};
        for (int mode = 0; mode < 2; ++mode) {
            backend.Clear(Color::Hex(0x202030));
            // Something translucent under the case, so that blending shows.
            const Vertex under[] = {{{0, 60}, colour(0x80808080), {}}, {{160, 60}, colour(0xF0F0F0C0), {}}, {{80, 0}, colour(0x10101040), {}}};
            const int underIndices[] = {0, 1, 2};
            backend.DrawGeometry(0, under, 3, underIndices, 3, FlatFill::SdlTriangles);
            spans[mode] = backend.DrawGeometry(0, vertices.data(), vertices.size(), indices.data(), indices.size(),
                                               mode == 0 ? FlatFill::SdlTriangles : FlatFill::Spans);
            pictures[mode] = backend.ReadPixels();
        }
        ASSERT_FALSE(pictures[0].empty());
        size_t differing = 0;
        for (size_t i = 0; i < pictures[0].pixels.size(); i += 4)
            differing += std::memcmp(&pictures[0].pixels[i], &pictures[1].pixels[i], 4) != 0;
        EXPECT_EQ(differing, 0u);
        EXPECT_EQ(spans[0], 0u);
        if (c.tris.size() < 100) EXPECT_EQ(spans[1], c.spans); // random ones may pair up as rectangles
    }
    // A list with an index past its vertices is refused whole, as SDL refuses it: nothing drawn.
    backend.Clear(Color::Hex(0x202030));
    const Image clear = backend.ReadPixels();
    const Vertex three[] = {{{0, 0}, colour(red), {}}, {{160, 0}, colour(red), {}}, {{0, 120}, colour(red), {}}};
    const int pastTheEnd[] = {0, 1, 2, 0, 2, 3};
    EXPECT_EQ(backend.DrawGeometry(0, three, 3, pastTheEnd, 6, FlatFill::Spans), 0u);
    EXPECT_EQ(backend.ReadPixels().pixels, clear.pixels);
}

// The software backend keeps a copy of the background layer (the flat shapes the first
// camera draws) and puts it back while those shapes and the clear colour are what it was
// drawn from; any change draws the layer again. The pixels are always those of drawing it all.
TEST_F(RenderScene, UnchangedBackgroundIsRestoredFromTheKeptLayer) {
    Camera* back = AddCamera(3.0f, -10, 1 << 6);
    AddCamera(3.0f, 0, ~(1 << 6));
    auto* sky = AddShape("Sky", ShapeKind::Rect, {0, 0}, Color::Hex(0xF4A261), 0, "Background");
    sky->gameObject()->SetLayer(6);
    sky->shape.size = {20, 6};
    sky->shape.gradient = true;
    sky->shape.gradientColor = Color::Hex(0x2E2A5C);
    auto* hill = AddShape("Hill", ShapeKind::Circle, {-1, -2}, Color::Hex(0x3A6B35), 1, "Background");
    hill->gameObject()->SetLayer(6);
    hill->shape.radius = 1.5f;
    auto* hero = AddShape("Hero", ShapeKind::Capsule, {0, 0}, Color::Hex(0x14151A));
    hero->shape.size = {1.2f, 0};
    hero->shape.radius = 0.12f;
    struct Case { const char* name; std::function<void()> change; bool kept; };
    const Case cases[] = {
        {"nothing changed", [] {}, true},
        {"the player moved (another camera)", [&] { hero->transform()->localPosition.x += 0.3f; }, true},
        {"a background shape's colour", [&] { hill->shape.color = Color::Hex(0x4A7B45); }, false},
        {"a background shape moved", [&] { hill->transform()->localPosition.x += 0.05f; }, false},
        {"the clear colour", [&] { back->backgroundColor = Color::Hex(0x101020); }, false},
        {"a background shape hidden", [&] { hill->SetEnabled(false); }, false},
    };
    Frame(); // draws and keeps the layer
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame(); // settled: the layer as kept
        c.change();
        Frame();
        EXPECT_EQ(renderer.drawStats().keptCommands > 0, c.kept);
        Image shot = renderer.Capture();
        renderer.submitPath = Renderer::SubmitPath::PerCommand;
        renderer.BuildDrawList();
        renderer.Submit();
        EXPECT_EQ(shot.pixels, renderer.Capture().pixels);
        renderer.submitPath = Renderer::SubmitPath::Batched;
    }
}

TEST_F(RenderScene, LaterLayerAndHigherOrderDrawOnTop) {
    AddCamera(3.0f);
    // Added in the opposite order of drawing: the sort must fix it.
    AddShape("Front", ShapeKind::Rect, {0, 0}, Color::Hex(0x00FF00), 0, "Effects");
    AddShape("Middle", ShapeKind::Rect, {0, 0}, Color::Hex(0x0000FF), 5, "Default");
    AddShape("Back", ShapeKind::Rect, {0, 0}, Color::Hex(0xFF0000), -5, "Default");
    Frame();
    EXPECT_EQ(renderer.Capture().At(80, 60), (Rgba8{0, 255, 0, 255}));
}

TEST_F(RenderScene, CamerasDrawByDepthAndOnlyTheirLayers) {
    Camera* background = AddCamera(3.0f, -10, 1 << 6);
    AddCamera(3.0f, 0, ~(1 << 6));
    auto* far = AddShape("Far", ShapeKind::Rect, {0, 0}, Color::Hex(0xFF0000), 100, "UI"); // high layer, early camera
    far->gameObject()->SetLayer(6);
    far->shape.size = {10, 10};
    auto* near = AddShape("Near", ShapeKind::Rect, {1, 0}, Color::Hex(0x0000FF), -100, "Background");
    near->shape.size = {1, 1};
    Frame();
    Image shot = renderer.Capture();
    float ppu = background->PixelsPerUnit({160, 120});
    EXPECT_EQ(shot.At(80 + int(ppu), 60), (Rgba8{0, 0, 255, 255})); // gameplay camera drew over the background
    EXPECT_EQ(shot.At(20, 60), (Rgba8{255, 0, 0, 255}));
    // Each drawable was drawn by exactly the camera that sees its layer.
    EXPECT_EQ(renderer.drawList().commands().size(), 2u);
}

TEST_F(RenderScene, CameraMapsWorldToScreenAndBack) {
    Camera* cam = AddCamera(3.0f, 0, -1, {10, 5});
    cam->transform()->SetEulerAngles({0, 0, 30});
    glm::ivec2 screen{160, 120};
    Affine2 m = cam->WorldToScreen(screen);
    EXPECT_NEAR(m.Apply({10, 5}).x, 80.0f, 1e-3f); // the camera's position is the screen centre
    EXPECT_NEAR(m.Apply({10, 5}).y, 60.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(screen), 20.0f);
    for (glm::vec2 p : {glm::vec2(11, 6), glm::vec2(7, 3), glm::vec2(10, 8)}) {
        glm::vec2 back = cam->ScreenToWorld(m.Apply(p), screen);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    cam->transform()->SetEulerAngles({0, 0, 0});
    EXPECT_LT(cam->WorldToScreen(screen).Apply({10, 6}).y, 60.0f); // world up is screen up
}

TEST_F(RenderScene, UnchangedTextIsRasterisedOnce) {
    AddCamera(3.0f);
    GameObject* g = engine.scene().CreateObject("Label");
    auto* label = g->AddComponent<TextRenderer>();
    label->text = "120";
    uint64_t before = renderer.text().rasterisedCount();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(renderer.text().rasterisedCount(), before + 1);
    label->color = Color::Hex(0xFFD23F); // colour is a tint: no new picture
    Frame();
    EXPECT_EQ(renderer.text().rasterisedCount(), before + 1);
    label->text = "130";
    Frame();
    Frame();
    EXPECT_EQ(renderer.text().rasterisedCount(), before + 2);
    // A second label with the same text and size shares the picture.
    engine.scene().CreateObject("Twin")->AddComponent<TextRenderer>()->text = "130";
    Frame();
    EXPECT_EQ(renderer.text().rasterisedCount(), before + 2);
}

// Labels are packed into shared atlas pages, fill and outline side by side: a run of labels of
// any style is one texture and so one backend call, and each label still shows its own
// picture (the very pixels of one call per label).
TEST_F(RenderScene, LabelsShareOneAtlasPageAndDrawInOneCall) {
    AddCamera(3.0f);
    struct Case { const char* text; float size; bool bold; float outline; };
    const Case cases[] = {
        {"12", 0.5f, false, 0.0f},       {"+100", 0.6f, true, 0.0f},  {"WAVE 3", 0.5f, false, 0.04f},
        {"SLOWSHOT", 0.6f, true, 0.05f}, {"x2", 0.45f, true, 0.03f},
    };
    float y = 2.4f;
    for (const Case& c : cases) {
        GameObject* g = engine.scene().CreateObject(c.text);
        g->transform()->localPosition = {0, y, 0};
        y -= 1.1f;
        auto* t = g->AddComponent<TextRenderer>();
        t->text = c.text;
        t->fontSize = c.size;
        t->bold = c.bold;
        t->outlineWidth = c.outline;
        t->outlineColor = Color::Hex(0x1A1530);
        t->color = Color::Hex(0xFFD23F);
    }
    renderer.submitPath = Renderer::SubmitPath::PerCommand;
    Frame();
    Image perCommand = renderer.Capture();
    renderer.submitPath = Renderer::SubmitPath::Batched;
    renderer.BuildDrawList();
    renderer.Submit();
    const auto& commands = renderer.drawList().commands();
    ASSERT_EQ(commands.size(), 8u); // five fills, three outlines
    for (const DrawCommand& c : commands) EXPECT_EQ(c.texture, commands.front().texture);
    EXPECT_EQ(renderer.drawStats().geometryCalls, 1u);
    EXPECT_EQ(renderer.drawStats().textureSwitches, 1u);
    EXPECT_EQ(renderer.text().pageCount(), 1u);
    Image batched = renderer.Capture();
    ASSERT_FALSE(batched.empty());
    EXPECT_EQ(batched.pixels, perCommand.pixels);
    if (std::getenv("SLOWSHOT_SCREENSHOT_DIR"))
        batched.SavePng(std::filesystem::path(std::getenv("SLOWSHOT_SCREENSHOT_DIR")) / "atlas_labels.png");
    // Every label left its mark: some bright pixels on its row of the frame.
    for (int row = 0; row < 5; ++row) {
        int lit = 0;
        int cy = 60 - int((2.4f - 1.1f * float(row)) * 20.0f);
        for (int py = std::max(cy - 6, 0); py < std::min(cy + 6, 120); ++py)
            for (int px = 0; px < 160; ++px) lit += batched.At(px, py).r > 200;
        EXPECT_GT(lit, 5) << cases[row].text;
    }
}

// The atlas only grows to the most text alive at once: a counter that changes every frame
// fills pages, and the pages of dropped values are packed again rather than new ones opened;
// a label too large for a page gets a texture of its own, freed with it.
TEST_F(RenderScene, DroppedTextGivesItsAtlasSpaceBack) {
    AddCamera(3.0f);
    auto* counter = engine.scene().CreateObject("Counter")->AddComponent<TextRenderer>();
    counter->fontSize = 0.5f;
    counter->outlineWidth = 0.05f;
    auto* keeper = engine.scene().CreateObject("Level")->AddComponent<TextRenderer>();
    keeper->text = "LEVEL 7"; // kept all along, on the first page
    size_t pagesAfterWarmUp = 0;
    const int frames = int(TextCache::kKeepFrames) * 4;
    renderer.drawOnlyScreenshots = true; // the pictures are still made; the frames need no pixels
    renderer.alwaysBuild = true;
    for (int i = 0; i < frames; ++i) {
        counter->text = "Enemies left " + std::to_string(100000 + i);
        Frame();
        if (i == int(TextCache::kKeepFrames) * 2) pagesAfterWarmUp = renderer.text().pageCount();
    }
    EXPECT_GT(pagesAfterWarmUp, 0u);
    EXPECT_EQ(renderer.text().pageCount(), pagesAfterWarmUp);
    EXPECT_LE(renderer.text().size(), TextCache::kKeepFrames + 61); // dropped once a second

    counter->text.clear();
    const size_t pages = renderer.text().pageCount();
    auto* banner = engine.scene().CreateObject("Banner")->AddComponent<TextRenderer>();
    banner->text = "A BANNER FAR WIDER THAN ANY ATLAS PAGE";
    banner->fontSize = 3.0f; // 60 pixels high: far wider than a page
    Frame();
    EXPECT_EQ(renderer.text().pageCount(), pages + 1);
    ASSERT_EQ(renderer.drawList().commands().size(), 2u);
    banner->SetEnabled(false);
    for (int i = 0; i < int(TextCache::kKeepFrames) + 60; ++i) Frame();
    EXPECT_LE(renderer.text().pageCount(), pages);
}

TEST_F(RenderScene, TextFontComesFromFontconfig) {
    EXPECT_EQ(renderer.text().fontFile(false).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(renderer.text().fontFile(true).filename(), "DejaVuSans-Bold.ttf");
}

TEST_F(RenderScene, TrailFollowsTheObjectAndClears) {
    AddCamera(3.0f);
    GameObject* g = engine.scene().CreateObject("Bullet");
    auto* trail = g->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    for (int i = 0; i < 10; ++i) {
        g->transform()->localPosition.x = -2.0f + 0.3f * float(i);
        Frame();
    }
    EXPECT_EQ(trail->pointCount(), 10u);
    EXPECT_EQ(renderer.drawList().commands().size(), 1u);
    trail->Clear();
    g->transform()->localPosition.x = -2.0f; // a pooled bullet reused elsewhere: no line from its old place
    Frame();
    EXPECT_EQ(trail->pointCount(), 1u);
    EXPECT_TRUE(renderer.drawList().commands().empty());
    // Points older than the trail's time go: a resting emitter keeps only where it is and draws nothing.
    g->transform()->localPosition.x = 1.0f;
    Frame();
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(trail->pointCount(), 1u);
    EXPECT_TRUE(renderer.drawList().commands().empty());
}

TEST_F(RenderScene, DisabledAndDestroyedDrawablesAreNotDrawn) {
    AddCamera(3.0f);
    auto* a = AddShape("A", ShapeKind::Circle, {0, 0}, Color::White());
    auto* b = AddShape("B", ShapeKind::Circle, {1, 0}, Color::White());
    Frame();
    EXPECT_EQ(renderer.drawList().commands().size(), 2u);
    a->SetEnabled(false);
    engine.scene().Destroy(b->gameObject());
    Frame(); // b goes at the end of this frame
    Frame();
    EXPECT_TRUE(renderer.drawList().commands().empty());
    EXPECT_EQ(renderer.drawableCount(), 0u);
}

TEST_F(RenderScene, UnknownSortingLayerWarnsAndDrawsInDefault) {
    AddCamera(3.0f);
    LogCapture log;
    auto* s = AddShape("Odd", ShapeKind::Circle, {0, 0}, Color::White(), 0, "Nowhere");
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nowhere"));
    EXPECT_EQ(s->SortingLayerIndex(), renderer.FindSortingLayer("Default"));
}

TEST(SpriteAtlas, GunAtlasHasAnIconPerGunAndBakesThem) {
    EngineConfig c = SoftwareConfig({64, 64});
    Engine engine(c);
    const SpriteAtlas* atlas = engine.platform().renderer().atlases().Get("Gun");
    ASSERT_NE(atlas, nullptr);
    ASSERT_GE(atlas->frameCount(), 6u);
    const Image& pic = atlas->picture();
    for (int id = 0; id < 6; ++id) {
        int index = atlas->Find(std::to_string(id));
        ASSERT_GE(index, 0) << "gun " << id;
        const SpriteFrame& f = atlas->frame(index);
        // Some opaque pixels inside the sprite's own region.
        int covered = 0;
        for (int y = int(f.uvMin.y * float(pic.height)); y < int(f.uvMax.y * float(pic.height)); ++y)
            for (int x = int(f.uvMin.x * float(pic.width)); x < int(f.uvMax.x * float(pic.width)); ++x)
                covered += pic.At(x, y).a > 200;
        EXPECT_GT(covered, 500) << "gun " << id;
    }
    EXPECT_EQ(atlas->Find("no such gun"), -1);
}

TEST(SpriteAtlas, BadFilesAreRejectedWithFileAndField) {
    struct Case { const char* json; const char* message; };
    Case cases[] = {
        {R"({"format": 2, "sprites": []})", "/format"},
        {R"({"format": 1})", "/sprites"},
        {R"({"format": 1, "sprites": [{"name": "a", "shapes": [{"kind": "Blob"}]}]})", "/sprites/0/shapes"},
        {R"({"format": 1, "sprites": [{"name": "a", "size": [0, 1], "shapes": []}]})", "/sprites/0/size"},
        {R"({"format": 1, "sprites": [{"name": "a", "shapes": []}, {"name": "a", "shapes": []}]})", "defined twice"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto atlas = SpriteAtlas::Parse(nlohmann::json::parse(c.json), "Atlas/Test.json", error);
        EXPECT_FALSE(atlas) << c.json;
        EXPECT_NE(error.find("Atlas/Test.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(NullBackend, HeadlessRunsBuildNothing) {
    Engine engine; // default platform: null renderer
    GameObject* g = engine.scene().CreateObject("Camera");
    g->AddComponent<Camera>();
    engine.scene().CreateObject("Shape")->AddComponent<ShapeRenderer>();
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(engine.platform().backend().kind(), BackendKind::Null);
    EXPECT_TRUE(engine.platform().renderer().drawList().commands().empty());
    engine.platform().renderer().alwaysBuild = true;
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(engine.platform().renderer().drawList().commands().size(), 1u);
}
