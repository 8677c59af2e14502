#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/render/DrawBatches.h"
#include "engine/render/DrawList.h"
#include "engine/render/Tessellator.h"

using namespace engine;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Area covered by the solid (fully opaque) triangles of a command.
float OpaqueArea(const DrawList& list) {
    float area = 0.0f;
    for (const DrawCommand& c : list.commands())
        for (uint32_t i = 0; i + 2 < c.indexCount; i += 3) {
            const Vertex& a = list.vertices()[c.firstVertex + uint32_t(list.indices()[c.firstIndex + i])];
            const Vertex& b = list.vertices()[c.firstVertex + uint32_t(list.indices()[c.firstIndex + i + 1])];
            const Vertex& d = list.vertices()[c.firstVertex + uint32_t(list.indices()[c.firstIndex + i + 2])];
            if (a.color.a < 255 || b.color.a < 255 || d.color.a < 255) continue;
            area += 0.5f * std::abs((b.position.x - a.position.x) * (d.position.y - a.position.y) -
                                    (d.position.x - a.position.x) * (b.position.y - a.position.y));
        }
    return area;
}

} // namespace

TEST(DrawList, SortsByCameraThenLayerThenOrderThenSubmission) {
    struct Case { int camera, layer, order; };
    // Submitted in this order; expected drawing order is given by `rank`.
    std::vector<Case> cases = {{1, 0, 0}, {0, 2, -5}, {0, 1, 7}, {0, 1, -3}, {0, 1, 7}, {2, 0, -100}, {0, 0, 32767}};
    std::vector<int> expectedSubmission = {6, 3, 2, 4, 1, 0, 5};
    DrawList list;
    Tessellator tess(list);
    for (size_t i = 0; i < cases.size(); ++i) {
        list.Begin(DrawList::MakeKey(cases[i].camera, cases[i].layer, cases[i].order, uint32_t(i)));
        tess.Rect(Affine2::Translation({float(i), 0}), {1, 1}, Fill{});
        list.End();
    }
    list.Sort();
    ASSERT_EQ(list.commands().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(list.commands()[i].key & 0xffffffffu, uint64_t(expectedSubmission[i])) << "position " << i;
}

TEST(DrawList, OrderOutsideItsRangeIsClampedNotWrapped) {
    EXPECT_LT(DrawList::MakeKey(0, 0, -100000, 0), DrawList::MakeKey(0, 0, -32767, 0));
    EXPECT_GT(DrawList::MakeKey(0, 0, 100000, 0), DrawList::MakeKey(0, 0, 32766, 0));
    EXPECT_LT(DrawList::MakeKey(0, 0, 100000, 0), DrawList::MakeKey(0, 1, -100000, 0));
}

TEST(DrawList, EmptyCommandIsDropped) {
    DrawList list;
    list.Begin(1);
    list.End();
    EXPECT_TRUE(list.commands().empty());
    EXPECT_TRUE(list.vertices().empty());
}

// Batching must keep every triangle, in drawing order, with the corners it had: the commands
// are submitted out of order (so the sort moves their vertices apart) and each is a rect at
// its own place, so a wrong index shift or a merge across textures shows.
TEST(DrawBatches, ConsecutiveCommandsOfOneTextureShareACall) {
    struct Case {
        const char* name;
        std::vector<TextureId> textures; // in drawing order
        std::vector<TextureId> expectedCalls;
        uint32_t switches;
    };
    const Case cases[] = {
        {"all flat", {0, 0, 0, 0}, {0}, 0},
        {"one texture between flat runs", {0, 0, 3, 3, 0}, {0, 3, 0}, 2},
        {"alternating", {0, 5, 0, 5}, {0, 5, 0, 5}, 3},
        {"two textures", {4, 4, 7, 7, 7, 4}, {4, 7, 4}, 3},
        {"one command", {9}, {9}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        Tessellator tess(list);
        // Submitted last-drawn first: the order in layer puts them back.
        for (size_t k = c.textures.size(); k-- > 0;) {
            list.Begin(DrawList::MakeKey(0, 0, int(k), uint32_t(c.textures.size() - k)), c.textures[k]);
            tess.Quad(Affine2::Translation({10.0f * float(k), 0}), {0, 0}, {4, 4}, {0, 0}, {1, 1}, Color::White());
            list.End();
        }
        list.Sort();
        DrawBatches batches;
        batches.Build(list);
        ASSERT_EQ(batches.batches().size(), c.expectedCalls.size());
        // Each triangle, in the order the batches draw them, is where its command put it.
        std::vector<glm::vec2> fromList, fromBatches;
        for (const DrawCommand& d : list.commands())
            for (uint32_t i = 0; i < d.indexCount; ++i)
                fromList.push_back(list.vertices()[d.firstVertex + uint32_t(list.indices()[d.firstIndex + i])].position);
        for (size_t b = 0; b < batches.batches().size(); ++b) {
            const DrawBatch& d = batches.batches()[b];
            EXPECT_EQ(d.texture, c.expectedCalls[b]) << "call " << b;
            for (uint32_t i = 0; i < d.indexCount; ++i) {
                int at = batches.indices()[d.firstIndex + i];
                ASSERT_GE(at, 0);
                ASSERT_LT(uint32_t(at), d.vertexCount);
                fromBatches.push_back(batches.vertices()[d.firstVertex + uint32_t(at)].position);
            }
        }
        EXPECT_EQ(fromBatches, fromList);
        DrawStats s = batches.Stats();
        EXPECT_EQ(s.commands, c.textures.size());
        EXPECT_EQ(s.geometryCalls, c.expectedCalls.size());
        EXPECT_EQ(s.textureSwitches, c.switches);
        EXPECT_EQ(s.vertices, list.vertices().size());
        EXPECT_EQ(s.triangles, list.TriangleCount());
        EXPECT_EQ(PerCommandStats(list).geometryCalls, c.textures.size());
    }
}

TEST(Tessellator, FilledShapesCoverTheirArea) {
    struct Case { const char* name; float expected; std::function<void(Tessellator&, const Affine2&)> draw; };
    Affine2 m = Affine2::Scaling({10, 10}); // 10 pixels per unit
    std::vector<glm::vec2> ell = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}; // concave L, area 5
    std::vector<glm::vec2> ellClockwise(ell.rbegin(), ell.rend());
    std::vector<Case> cases = {
        {"rect", 2 * 3 * 100, [](Tessellator& t, const Affine2& a) { t.Rect(a, {2, 3}, Fill{}); }},
        {"circle", kPi * 100, [](Tessellator& t, const Affine2& a) { t.Circle(a, {0, 0}, 1, Fill{}); }},
        {"rounded rect", (4 * 2 - (4 - kPi) * 0.25f) * 100,
         [](Tessellator& t, const Affine2& a) { t.RoundedRect(a, {4, 2}, 0.5f, Fill{}); }},
        {"capsule", (2 * 1 + kPi * 0.25f) * 100,
         [](Tessellator& t, const Affine2& a) { t.Capsule(a, {-1, 0}, {1, 0}, 0.5f, Fill{}); }},
        {"concave polygon", 5 * 100, [&](Tessellator& t, const Affine2& a) { t.Polygon(a, ell, Fill{}); }},
        {"concave polygon, other winding", 5 * 100,
         [&](Tessellator& t, const Affine2& a) { t.Polygon(a, ellClockwise, Fill{}); }},
        {"ring", kPi * (1.0f - 0.25f) * 100,
         [](Tessellator& t, const Affine2& a) { t.Ring(a, {0, 0}, 0.5f, 1.0f, Color::White()); }},
    };
    for (const Case& c : cases) {
        DrawList list;
        Tessellator tess(list);
        list.Begin(0);
        c.draw(tess, m);
        list.End();
        EXPECT_NEAR(OpaqueArea(list), c.expected, c.expected * 0.02f) << c.name;
    }
}

TEST(Tessellator, OutlineSurroundsTheFill) {
    DrawList list;
    Tessellator tess(list);
    Fill fill;
    fill.outlineWidth = 0.5f;
    list.Begin(0);
    tess.Rect(Affine2::Scaling({10, 10}), {2, 2}, fill);
    list.End();
    // The outline is the 3x3 square drawn first, then the 2x2 fill over it.
    EXPECT_NEAR(OpaqueArea(list), (3 * 3 + 2 * 2) * 100.0f, 20.0f);
    float minX = 1e9f, maxX = -1e9f;
    for (const Vertex& v : list.vertices()) { minX = std::min(minX, v.position.x); maxX = std::max(maxX, v.position.x); }
    EXPECT_NEAR(maxX - minX, 30.0f + 2.0f, 0.5f); // 3 units wide plus a pixel of feather each side
}

TEST(Tessellator, GradientRunsFromBottomColourToTopColour) {
    DrawList list;
    Tessellator tess(list);
    Fill fill;
    fill.color = Color::Hex(0xFF0000);
    fill.gradient = true;
    fill.gradientColor = Color::Hex(0x0000FF);
    list.Begin(0);
    tess.Rect(Affine2::Scaling({10, -10}), {2, 2}, fill); // screen y down: local top is screen top
    list.End();
    for (size_t i = 0; i < 4; ++i) {
        const Vertex& v = list.vertices()[i];
        if (v.position.y > 0) EXPECT_EQ(v.color, (Rgba8{255, 0, 0, 255})); // local bottom
        else EXPECT_EQ(v.color, (Rgba8{0, 0, 255, 255}));
    }
}
