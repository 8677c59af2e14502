// A panel built hidden (as the panel manager clones its panels) and made ready beforehand is
// shown without allocating: the frame that first shows it wakes nothing and finds the
// layout's records made. A label whose text keeps changing (a count in the HUD or a panel) is
// laid out again without allocating.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include "support/AllocationCounter.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A component that does its set-up when it awakes, as the game's panels do (a listener on
// its button).
class ListensToItsButton : public Component {
public:
    int clicks = 0;
    void Awake() override {
        if (auto* b = gameObject()->GetComponent<Button>()) b->onClick.AddListener([this] { ++clicks; }, this);
    }
};

TEST(UiAllocation, APreparedHiddenPanelIsShownWithoutAllocating) {
    uitest::UiScene ui;
    ui.engine.scene().CreateObject("Camera")->AddComponent<Camera>();
    ui.engine.platform().renderer().alwaysBuild = true;
    ui.Panel("Shown already", {0.5f, 0.5f}, {0, 0}, {200, 200});
    // A game that has run a while: bold labels of the panel's sizes shown and dropped from the
    // text cache, whose room the panel's first pictures take; the panel's own font (regular) at
    // those sizes no frame has opened.
    Text* earlier = ui.Element("Earlier", {0.5f, 0.0f}, {0, 100}, {1000, 100})->gameObject()->AddComponent<Text>();
    earlier->bold = true;
    for (int i = 0; i < int(TextCache::kKeepFrames) * 3; ++i) {
        earlier->fontSize = 24.0f + float(i % 12);
        earlier->SetText("An earlier line of text, number " + std::to_string(i));
        ui.Frame();
    }
    earlier->gameObject()->SetActive(false);
    ui.Frame(3);
    RectTransform* panel = ui.Element("Panel", {0.5f, 0.5f}, {0, 0}, {900, 1500});
    panel->gameObject()->SetActive(false);
    std::vector<ListensToItsButton*> rows;
    std::vector<Text*> labels;
    for (int i = 0; i < 12; ++i) {
        engine::ui::Image* row = ui.Panel("Row", {0.5f, 1.0f}, {0, -60.0f - 110.0f * float(i)}, {800, 100}, panel->transform());
        Button* b = ui.AddButton("Button", {1.0f, 0.5f}, {-80, 0}, {140, 80}, nullptr, row->transform());
        rows.push_back(b->gameObject()->AddComponent<ListensToItsButton>());
        // A label of its own size, wrapped, half of them marked up.
        Text* label = ui.Element("Label", {0.0f, 0.5f}, {260, 0}, {480, 100}, row->transform())->gameObject()->AddComponent<Text>();
        label->text = i % 2 ? "<color=yellow>Reward</color> number " + std::to_string(i) + " <color=yellow>of the offer</color>"
                            : "Reward number " + std::to_string(i) + " of the offer, in words long enough to wrap";
        label->richText = i % 2 == 1;
        label->fontSize = 24.0f + float(i);
        labels.push_back(label);
    }
    ui.engine.scene().Awaken(panel->gameObject());
    ui.canvas->Prepare(*panel);
    ui.Frame(2);
    ASSERT_TRUE(CounterSeesAnAllocation());
    const long before = allocations.load();
    panel->gameObject()->SetActive(true);
    ui.Frame();
    EXPECT_EQ(allocations.load() - before, 0);
    for (const Text* label : labels) EXPECT_GT(label->lineCount(), 0) << label->text;
    EXPECT_GT(labels[0]->lineCount(), 1) << "wrapped in its rectangle";
    // Shown and laid out as any panel: the last row's button is on screen and takes a tap.
    RectTransform* last = rows.back()->gameObject()->GetComponent<RectTransform>();
    ASSERT_GT(last->screenRect().size().x, 0.0f);
    ui.input().Tap(uitest::UiScene::ScreenCenter(*last));
    ui.Frame();
    EXPECT_EQ(rows.back()->clicks, 1) << "its listener was added once, as it woke";
}

// A fresh game (an empty text cache, labels never drawn): what the canvas's tree holds hidden
// from its first layout (the HUD's hint that shows a few seconds into level 1), and panels
// built later and made ready one by one, then opened together over what is shown after a
// level's worth of frames (past the text cache's sweep), draw their first frame without
// allocating or rasterising: the hidden parts' layout records, labels and pictures were made
// as they were made ready, and held until shown. Once shown, their pictures are the cache's
// to drop again when unused.
TEST(UiAllocation, AFreshGamesHiddenPartsShowWithoutAllocating) {
    struct Case { const char* name; bool madeReadyApart; };
    const Case cases[] = {{"hidden in the tree from the start", false}, {"two panels made ready apart", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uitest::UiScene ui;
        ui.engine.scene().CreateObject("Camera")->AddComponent<Camera>();
        ui.engine.platform().renderer().alwaysBuild = true;
        // The HUD's bar and its level label, drawn from the first frame (the cache's first page
        // of pictures opens with it).
        ui.Panel("Shown", {0.5f, 1.0f}, {0, -100}, {1000, 150});
        ui.Element("Level", {0.5f, 1.0f}, {0, -100}, {600, 100})->gameObject()->AddComponent<Text>()->text = "LEVEL 1";
        std::vector<RectTransform*> parts;
        std::vector<Text*> labels;
        auto part = [&](const char* name, float y) {
            RectTransform* p = ui.Element(name, {0.5f, 0.5f}, {0, y}, {900, 600});
            p->gameObject()->SetActive(false);
            for (int i = 0; i < 6; ++i) {
                ui.Panel("Row", {0.5f, 1.0f}, {0, -50.0f - 95.0f * float(i)}, {800, 90}, p->transform());
                Text* label = ui.Element("Label", {0.5f, 1.0f}, {0, -50.0f - 95.0f * float(i)}, {760, 90}, p->transform())
                                  ->gameObject()->AddComponent<Text>();
                label->text = i % 2 ? "Tap anywhere to <color=#FFD23F><b>shoot</b></color> while time slows down, " + std::to_string(i)
                                    : "A reward of the level's end, number " + std::to_string(i);
                label->fontSize = 30.0f + float(i);
                label->outlineWidth = i % 3 == 0 ? 3.0f : 0.0f;
                labels.push_back(label);
            }
            parts.push_back(p);
        };
        if (!c.madeReadyApart) {
            part("Hint", 200);
            part("Counter", -500);
        }
        ui.Frame(2); // the first layout
        if (c.madeReadyApart) {
            part("Win panel", 200);
            ui.canvas->Prepare(*parts.back());
            ui.Frame();
            part("Offer", -500);
            ui.canvas->Prepare(*parts.back());
        }
        TextCache& cache = ui.engine.platform().renderer().text();
        ui.Frame(int(TextCache::kKeepFrames) + 60);
        const uint64_t rasterised = cache.rasterisedCount();
        const size_t held = cache.size();
        ASSERT_TRUE(CounterSeesAnAllocation());
        const long before = threadAllocations; // the frame's own (the loader's thread may work meanwhile)
        for (RectTransform* p : parts) p->gameObject()->SetActive(true);
        ui.Frame();
        EXPECT_EQ(threadAllocations - before, 0);
        EXPECT_EQ(cache.rasterisedCount() - rasterised, 0u) << "their pictures were made as they were made ready";
        for (const Text* label : labels) EXPECT_GT(label->lineCount(), 0) << label->text;
        for (RectTransform* p : parts) p->gameObject()->SetActive(false);
        ui.Frame(int(TextCache::kKeepFrames) + 60);
        EXPECT_LT(cache.size(), held) << "shown and hidden again, their pictures went with the sweep";
    }
}

// Plain and marked-up labels, each changed every frame to a value shown long before (the text
// cache has dropped its pictures and takes their room again): no frame allocates, and each
// change is laid out and drawn again.
TEST(UiAllocation, ALabelWhoseTextChangesIsLaidOutAgainWithoutAllocating) {
    struct Case { const char* name; bool rich; const char* format; };
    const Case cases[] = {
        {"plain", false, "Enemies left %05d of the level"},
        {"marked up", true, "<b>COINS</b> <color=yellow>+%05d</color> <size=30>of the level's best</size>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uitest::UiScene ui;
        ui.engine.scene().CreateObject("Camera")->AddComponent<Camera>();
        ui.engine.platform().renderer().alwaysBuild = true;
        Text* label = ui.Element("Count", {0.5f, 0.5f}, {0, 0}, {900, 300})->gameObject()->AddComponent<Text>();
        label->richText = c.rich;
        const int kValues = int(TextCache::kKeepFrames) * 2;
        std::vector<std::string> values; // made before the frames, so the test's strings do not count
        for (int i = 0; i < kValues; ++i) {
            char text[128];
            std::snprintf(text, sizeof text, c.format, i);
            values.emplace_back(text);
        }
        auto frame = [&](int i) {
            label->SetText(values[size_t(i % kValues)]);
            ui.Frame();
        };
        for (int i = 0; i < kValues; ++i) frame(i);
        const uint64_t rasterised = ui.engine.platform().renderer().text().rasterisedCount();
        ASSERT_TRUE(CounterSeesAnAllocation());
        const long before = allocations.load();
        for (int i = 0; i < 120; ++i) frame(i);
        EXPECT_EQ(allocations.load() - before, 0);
        EXPECT_GE(ui.engine.platform().renderer().text().rasterisedCount() - rasterised, 120u);
        EXPECT_GT(label->textSize().x, 0.0f);
    }
}

// A scroll view cuts the triangles that cross its edges. The first cut of a fresh clipper, in
// the frame a scroll view first draws, allocates nothing: the polygon lists have their room.
TEST(UiAllocation, AFreshClipperCutsTrianglesWithoutAllocating) {
    struct Case { const char* name; int planes; };
    const Case cases[] = {{"a rectangle's four sides", 4}, {"eight sides", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A triangle far larger than the region around its centre: every plane cuts it.
        const std::vector<Vertex> triangle = {{{-1000, -1000}, {255, 255, 255, 255}, {0, 0}},
                                              {{1000, -1000}, {255, 0, 0, 255}, {1, 0}},
                                              {{0, 1000}, {0, 0, 255, 255}, {0, 1}}};
        const std::vector<int> indices = {0, 1, 2};
        ClipRegion region;
        for (int p = 0; p < c.planes; ++p) {
            const float angle = 6.2831853f * float(p) / float(c.planes);
            region.Add({{-std::cos(angle), -std::sin(angle)}, -50.0f}); // a regular polygon of radius 50
        }
        DrawList target;
        target.Reserve(64, 64, 4);
        target.Begin(0);
        TriangleClipper clipper; // built with its canvas
        ASSERT_TRUE(CounterSeesAnAllocation());
        const long before = allocations.load();
        clipper.Copy(triangle, indices, target, region);
        EXPECT_EQ(allocations.load() - before, 0);
        EXPECT_EQ(target.TriangleCount(), size_t(c.planes - 2)) << "the cut polygon, fanned";
    }
}

} // namespace
