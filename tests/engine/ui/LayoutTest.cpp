// Canvas scaling, anchors and layout groups on phone and tablet screens.
#include <cmath>

#include "engine/ui/LayoutGroup.h"
#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The rule the game's UI manager applies: fit the width on screens narrower than the
// reference, the height on wider ones.
float MatchFor(glm::ivec2 screen) { return 1080.0f / 1920.0f >= float(screen.x) / float(screen.y) ? 0.0f : 1.0f; }

struct ScreenCase {
    const char* name;
    glm::ivec2 screen;
    float scale;       // expected screen pixels per canvas unit
    glm::vec2 canvas;  // expected canvas size in canvas units
};

class ScalerAndAnchors : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScalerAndAnchors, ElementsLandWhereTheirAnchorsPutThem) {
    const ScreenCase& c = GetParam();
    uitest::UiScene ui(c.screen);
    ui.canvas->matchWidthOrHeight = MatchFor(c.screen);
    // Top-left corner button inside the safe margin, a bottom bar that stretches, a centred dialog
    // and a child anchored to the dialog's top-right corner.
    auto* corner = ui.Element("Corner", {0, 1}, {48, -48}, {160, 160});
    auto* bar = ui.Element("Bar", {0, 0}, {0, 0}, {0, 200});
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0};
    bar->pivot = {0.5f, 0};
    bar->sizeDelta = {-96, 200};
    bar->anchoredPosition = {0, 48};
    auto* dialog = ui.Element("Dialog", {0.5f, 0.5f}, {0, 100}, {900, 1200});
    auto* close = ui.Element("Close", {1, 1}, {-24, -24}, {120, 120}, dialog->transform());
    ui.Frame();

    const float s = c.scale;
    EXPECT_NEAR(ui.canvas->scaleFactor(), s, 1e-4f);
    EXPECT_NEAR(ui.canvas->size().x, c.canvas.x, 0.05f);
    EXPECT_NEAR(ui.canvas->size().y, c.canvas.y, 0.05f);

    UiRect r = corner->screenRect();
    EXPECT_NEAR(r.min.x, 48 * s, 0.01f);
    EXPECT_NEAR(r.min.y, 48 * s, 0.01f);
    EXPECT_NEAR(r.max.x, 208 * s, 0.01f);

    r = bar->screenRect();
    EXPECT_NEAR(r.min.x, 48 * s, 0.01f);
    EXPECT_NEAR(r.max.x, float(c.screen.x) - 48 * s, 0.01f);
    EXPECT_NEAR(r.max.y, float(c.screen.y) - 48 * s, 0.01f);
    EXPECT_NEAR(r.size().y, 200 * s, 0.01f);

    glm::vec2 mid = glm::vec2(c.screen) * 0.5f;
    r = dialog->screenRect();
    EXPECT_NEAR(r.center().x, mid.x, 0.01f);
    EXPECT_NEAR(r.center().y, mid.y - 100 * s, 0.01f);
    EXPECT_NEAR(r.size().x, 900 * s, 0.01f);

    r = close->screenRect();
    EXPECT_NEAR(r.max.x, dialog->screenRect().max.x - 24 * s, 0.01f); // pivot at its own top-right corner
    EXPECT_NEAR(r.min.y, dialog->screenRect().min.y + 24 * s, 0.01f);
    // Layout writes the pivot's position into the Transform, in canvas units.
    EXPECT_NEAR(close->transform()->localPosition.x, 450 - 24, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScalerAndAnchors,
    ::testing::Values(ScreenCase{"Reference", {1080, 1920}, 1.0f, {1080, 1920}},
                      ScreenCase{"TallPhone", {720, 1560}, 720.0f / 1080.0f, {1080, 2340}},
                      ScreenCase{"Tablet", {1536, 2048}, 2048.0f / 1920.0f, {1440, 1920}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, RowPlacesChildrenLeftToRightAndFitsItsWidth) {
    uitest::UiScene ui({1080, 1920});
    auto* row = ui.Element("Row", {0.5f, 0.5f}, {0, 0}, {10, 200});
    auto* layout = row->gameObject()->AddComponent<HorizontalLayout>();
    layout->spacing = 20;
    layout->padding = {10, 30, 0, 0};
    layout->childAlignment = Alignment::MiddleCenter;
    layout->fitContent = true;
    RectTransform* items[3];
    for (int i = 0; i < 3; ++i) items[i] = ui.Element("Item", {0.5f, 0.5f}, {0, 0}, {100, 80 + 20.0f * float(i)}, row->transform());
    items[1]->gameObject()->SetActive(false); // inactive children take no place
    ui.Frame();
    EXPECT_FLOAT_EQ(row->size().x, 10 + 100 + 20 + 100 + 30);
    UiRect r0 = items[0]->screenRect(), r2 = items[2]->screenRect();
    EXPECT_NEAR(r0.min.x, row->screenRect().min.x + 10, 1e-3f);
    EXPECT_NEAR(r2.min.x, r0.max.x + 20, 1e-3f);
    EXPECT_NEAR(r0.center().y, row->screenRect().center().y, 1e-3f); // centred across
    EXPECT_NEAR(r2.center().y, row->screenRect().center().y, 1e-3f);
}

TEST(Layout, GridFillsRowsFromTheTopLeft) {
    uitest::UiScene ui({1080, 1920});
    auto* grid = ui.Element("Grid", {0.5f, 0.5f}, {0, 0}, {700, 10});
    auto* layout = grid->gameObject()->AddComponent<GridLayout>();
    layout->cellSize = {200, 100};
    layout->cellSpacing = {30, 10};
    layout->fitContent = true;
    RectTransform* cells[5];
    for (auto*& c : cells) c = ui.Element("Cell", {0.5f, 0.5f}, {0, 0}, {1, 1}, grid->transform());
    ui.Frame();
    ui.Frame(); // the fitted height uses the width laid out the frame before
    EXPECT_EQ(layout->ColumnsFor(700), 3);
    EXPECT_FLOAT_EQ(grid->size().y, 210);
    UiRect g = grid->screenRect();
    EXPECT_NEAR(cells[0]->screenRect().min.x, g.min.x, 1e-3f);
    EXPECT_NEAR(cells[0]->screenRect().min.y, g.min.y, 1e-3f);
    EXPECT_NEAR(cells[2]->screenRect().min.x, g.min.x + 460, 1e-3f);
    EXPECT_NEAR(cells[3]->screenRect().min.y, g.min.y + 110, 1e-3f); // second row
    EXPECT_NEAR(cells[4]->screenRect().size().x, 200, 1e-3f);
}

} // namespace
