#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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

// Batching must keep every triangle with the corners it had, and the drawing order of any two
// commands that share pixels: the commands are submitted out of order (so the sort moves their
// vertices apart) and each is a 4-pixel square at its own x, so a wrong index shift, a merge
// across textures or a command moved past one it overlaps shows. Squares 10 pixels apart share
// no pixel and may join an earlier batch of their texture; stacked ones keep their order.
TEST(DrawBatches, CommandsOfOneTextureShareACallUnlessAnOverlapKeepsThemApart) {
    struct Case {
        const char* name;
        std::vector<TextureId> textures; // in drawing order
        std::vector<float> xs;           // each command's square
        std::vector<TextureId> expectedCalls;
        uint32_t switches;
    };
    const Case cases[] = {
        {"all flat", {0, 0, 0, 0}, {0, 10, 20, 30}, {0}, 0},
        {"stacked: a texture between flat runs", {0, 0, 3, 3, 0}, {0, 0, 0, 0, 0}, {0, 3, 0}, 2},
        {"stacked: alternating", {0, 5, 0, 5}, {0, 0, 0, 0}, {0, 5, 0, 5}, 3},
        {"stacked: two textures", {4, 4, 7, 7, 7, 4}, {0, 0, 0, 0, 0, 0}, {4, 7, 4}, 3},
        {"apart: a texture between flat runs", {0, 0, 3, 3, 0}, {0, 10, 20, 30, 40}, {0, 3}, 1},
        {"apart: alternating", {0, 5, 0, 5}, {0, 10, 20, 30}, {0, 5}, 1},
        {"apart: two textures", {4, 4, 7, 7, 7, 4}, {0, 10, 20, 30, 40, 50}, {4, 7}, 2},
        // The last flat square lies on the textured one before it (not on the first): it stays after it.
        {"blocked by the batch between", {0, 5, 0}, {0, 20, 22}, {0, 5, 0}, 2},
        // ...but may pass a batch it does not touch to reach the one of its texture beyond.
        {"passes one, joins the next", {0, 5, 6, 5}, {0, 20, 40, 22}, {0, 5, 6}, 2},
        // Squares a pixel apart (20-24 and 25-29) do not overlap, but within the margin they count as touching.
        {"within a pixel's margin", {0, 5, 0}, {0, 20, 25}, {0, 5, 0}, 2},
        {"one command", {9}, {0}, {9}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        Tessellator tess(list);
        // Submitted last-drawn first: the order in layer puts them back.
        for (size_t k = c.textures.size(); k-- > 0;) {
            list.Begin(DrawList::MakeKey(0, 0, int(k), uint32_t(c.textures.size() - k)), c.textures[k]);
            tess.Quad(Affine2::Translation({c.xs[k], 0}), {0, 0}, {4, 4}, {0, 0}, {1, 1}, Color::White());
            list.End();
        }
        list.Sort();
        DrawBatches batches;
        batches.Build(list);
        ASSERT_EQ(batches.batches().size(), c.expectedCalls.size());
        // Each command's triangles, as the list has them; and the command each drawn triangle
        // comes from, found by its corners (every square lies at its own x or is stacked, so
        // the first corner's x and the command's texture tell which).
        struct Drawn { TextureId texture; std::array<glm::vec2, 3> corners; };
        std::vector<Drawn> fromList, fromBatches;
        for (const DrawCommand& d : list.commands())
            for (uint32_t i = 0; i < d.indexCount; i += 3) {
                Drawn t{d.texture, {}};
                for (int j = 0; j < 3; ++j)
                    t.corners[size_t(j)] = list.vertices()[d.firstVertex + uint32_t(list.indices()[d.firstIndex + i + uint32_t(j)])].position;
                fromList.push_back(t);
            }
        for (size_t b = 0; b < batches.batches().size(); ++b) {
            const DrawBatch& d = batches.batches()[b];
            EXPECT_EQ(d.texture, c.expectedCalls[b]) << "call " << b;
            for (uint32_t i = 0; i < d.indexCount; i += 3) {
                Drawn t{d.texture, {}};
                for (int j = 0; j < 3; ++j) {
                    int at = batches.indices()[d.firstIndex + i + uint32_t(j)];
                    ASSERT_GE(at, 0);
                    ASSERT_LT(uint32_t(at), d.vertexCount);
                    t.corners[size_t(j)] = batches.vertices()[d.firstVertex + uint32_t(at)].position;
                }
                fromBatches.push_back(t);
            }
        }
        ASSERT_EQ(fromBatches.size(), fromList.size());
        // Every triangle is drawn once, and two triangles whose squares share pixels (the same
        // or a near x) are drawn in the list's order.
        auto near = [](const Drawn& a, const Drawn& b) { return std::abs(a.corners[0].x - b.corners[0].x) < 8.0f; };
        auto same = [](const Drawn& a, const Drawn& b) { return a.texture == b.texture && a.corners == b.corners; };
        std::vector<size_t> drawnAt(fromList.size(), SIZE_MAX);
        for (size_t i = 0; i < fromList.size(); ++i)
            for (size_t j = 0; j < fromBatches.size(); ++j)
                if (same(fromList[i], fromBatches[j]) && std::find(drawnAt.begin(), drawnAt.end(), j) == drawnAt.end()) {
                    drawnAt[i] = j;
                    break;
                }
        for (size_t i = 0; i < fromList.size(); ++i) {
            ASSERT_NE(drawnAt[i], SIZE_MAX) << "triangle " << i << " is not drawn";
            for (size_t j = i + 1; j < fromList.size(); ++j)
                if (near(fromList[i], fromList[j]) && !same(fromList[i], fromList[j]))
                    EXPECT_LT(drawnAt[i], drawnAt[j]) << "triangles " << i << " and " << j << " overlap and swapped";
        }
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
