// A label whose text keeps changing (a counter in the HUD) is rasterised again on each change;
// once the cache has dropped old entries to recycle, doing so allocates nothing. A label that
// pops in is made ready with its level and rasterises nothing when it shows. And the first
// shapes of a level (a muzzle flash's star, a laser's line) draw through the renderer's
// scratch without growing it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextRenderer.h"

#include "support/AllocationCounter.h"

using namespace engine;

// A level's labels go unused together (the level ended, a panel closed): the sweep that drops
// them all keeps their slots and index nodes without allocating.
TEST(TextAllocation, TheSweepDroppingALevelsLabelsAllocatesNothing) {
    Engine engine;
    Renderer& renderer = engine.platform().renderer();
    renderer.alwaysBuild = true;
    engine.scene().CreateObject("Camera")->AddComponent<Camera>()->orthographicSize = 5;
    std::vector<TextRenderer*> labels;
    for (int i = 0; i < 100; ++i) {
        auto* label = engine.scene().CreateObject("Label")->AddComponent<TextRenderer>();
        label->fontSize = 0.5f;
        label->text = "Label number " + std::to_string(i) + " of the level";
        labels.push_back(label);
    }
    engine.Tick(1.0f / 60.0f); // all drawn once
    ASSERT_EQ(renderer.text().size(), 100u);
    for (TextRenderer* label : labels) label->SetEnabled(false);
    engine.Tick(1.0f / 60.0f);
    ASSERT_TRUE(CounterSeesAnAllocation());
    const long before = allocations.load();
    for (uint64_t i = 0; i <= TextCache::kKeepFrames + 60; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(renderer.text().size(), 0u) << "the sweep dropped them";
}

TEST(TextAllocation, ChangedTextIsRasterisedWithoutAllocating) {
    Engine engine; // null backend: the labels are still rasterised and uploaded
    Renderer& renderer = engine.platform().renderer();
    renderer.alwaysBuild = true;
    engine.scene().CreateObject("Camera")->AddComponent<Camera>()->orthographicSize = 5;
    auto* label = engine.scene().CreateObject("Counter")->AddComponent<TextRenderer>();
    label->fontSize = 0.5f;
    struct Case { const char* name; float outline; };
    for (Case c : {Case{"plain", 0.0f}, Case{"outlined", 0.05f}}) {
        SCOPED_TRACE(c.name);
        label->outlineWidth = c.outline;
        // More values than the cache keeps in its 600 frames, all as long as each other, made
        // before the frames so the test's own strings do not count.
        const int kValues = int(TextCache::kKeepFrames) * 2;
        std::vector<std::string> values;
        for (int i = 0; i < kValues; ++i) {
            char text[48];
            std::snprintf(text, sizeof text, "Enemies left %05d of 99999", i);
            values.emplace_back(text);
        }
        auto frame = [&](int i) {
            label->text = values[size_t(i % kValues)];
            engine.Tick(1.0f / 60.0f);
        };
        for (int i = 0; i < kValues; ++i) frame(i); // the cache fills, then drops what went unused
        const uint64_t rasterised = renderer.text().rasterisedCount();
        ASSERT_TRUE(CounterSeesAnAllocation());
        const long before = allocations.load();
        for (int i = 0; i < 120; ++i) frame(i); // each a value dropped long ago: drawn again
        EXPECT_EQ(allocations.load() - before, 0);
        EXPECT_EQ(renderer.text().rasterisedCount() - rasterised, 120u);
    }
}

// A pooled label that pops in (its own scale grows from 0 past full size and settles, as the
// head-shot label's does), built with the level and shown long after (past the sweep): every
// frame of its animation draws it, and none rasterises or allocates. At full size it is the
// very picture a still label of the same text draws.
TEST(TextAllocation, ALabelWhoseScaleAnimatesPopsWithoutRasterising) {
    Engine engine;
    Renderer& renderer = engine.platform().renderer();
    renderer.alwaysBuild = true;
    engine.scene().CreateObject("Camera")->AddComponent<Camera>()->orthographicSize = 5;
    engine.Tick(1.0f / 60.0f);
    GameObject* g = engine.scene().CreateObject("Popping label");
    g->SetActive(false); // as a pool builds it: its fields set before it wakes
    g->transform()->localScale = glm::vec3(0.0f);
    auto* label = g->AddComponent<TextRenderer>();
    label->text = "HEADSHOT!";
    label->fontSize = 0.55f;
    label->bold = true;
    label->outlineWidth = 0.07f;
    label->scaleAnimates = true;
    g->SetActive(true);
    g->SetActive(false); // back in its pool
    for (uint64_t i = 0; i <= TextCache::kKeepFrames + 60; ++i) engine.Tick(1.0f / 60.0f);
    const uint64_t rasterised = renderer.text().rasterisedCount();
    std::vector<float> scales; // 0 to 1.1 over 18 frames, then back to 1
    for (int f = 0; f <= 18; ++f) scales.push_back(1.1f * float(f) / 18.0f);
    for (int f = 1; f <= 6; ++f) scales.push_back(1.1f - 0.1f * float(f) / 6.0f);
    ASSERT_TRUE(CounterSeesAnAllocation());
    const long before = allocations.load();
    g->SetActive(true);
    size_t drawn = 0;
    for (float s : scales) {
        g->transform()->localScale = glm::vec3(s, s, 1.0f);
        engine.Tick(1.0f / 60.0f);
        drawn += renderer.drawList().TriangleCount() > 0;
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(renderer.text().rasterisedCount() - rasterised, 0u);
    EXPECT_EQ(drawn, scales.size() - 1) << "drawn in every frame but the one at scale 0";

    auto* still = engine.scene().CreateObject("Still label")->AddComponent<TextRenderer>();
    still->text = label->text;
    still->fontSize = label->fontSize;
    still->bold = true;
    still->outlineWidth = label->outlineWidth;
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(renderer.text().rasterisedCount() - rasterised, 0u) << "the still label draws the same picture";
}

// A fresh renderer's first star-shaped flash (a concave polygon of many points, cut into ears),
// first outlined panel and first laser line of 12 points: drawn in a frame after they were made,
// they allocate nothing (the tessellator's scratch and a line's colours have room from the start).
TEST(DrawAllocation, TheFirstConcaveShapeAndLineOfAFreshRendererAllocateNothing) {
    Engine engine;
    Renderer& renderer = engine.platform().renderer();
    renderer.alwaysBuild = true;
    engine.scene().CreateObject("Camera")->AddComponent<Camera>()->orthographicSize = 5;
    engine.Tick(1.0f / 60.0f);
    auto* star = engine.scene().CreateObject("Flash")->AddComponent<ShapeRenderer>();
    star->shape.kind = ShapeKind::Polygon;
    for (int i = 0; i < 48; ++i) {
        const float a = float(i) * 6.2831853f / 48.0f, r = i % 2 ? 0.4f : 1.5f;
        star->shape.points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    star->shape.outlineWidth = 0.05f;
    auto* panel = engine.scene().CreateObject("Panel")->AddComponent<ShapeRenderer>();
    panel->shape.kind = ShapeKind::RoundedRect;
    panel->shape.size = {4, 2};
    panel->shape.radius = 0.5f;
    panel->shape.outlineWidth = 0.1f;
    panel->shape.gradient = true;
    auto* line = engine.scene().CreateObject("Laser")->AddComponent<LineRenderer>();
    for (int i = 0; i < 12; ++i) line->points.push_back({float(i) * 0.5f - 3.0f, i % 2 ? 1.0f : -1.0f});
    line->glowWidth = 0.2f;
    line->glowColor = Color::White();
    ASSERT_TRUE(CounterSeesAnAllocation());
    const long before = allocations.load();
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(renderer.drawList().commands().size(), 3u) << "all three were drawn";
}
