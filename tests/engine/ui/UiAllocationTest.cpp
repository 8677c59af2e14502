// A panel built hidden (as the panel manager clones its panels) and made ready beforehand is
// shown without allocating: the frame that first shows it wakes nothing and finds the
// layout's records made.
#include <gtest/gtest.h>

#include "UiFixture.h"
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
    ui.Frame(3);
    RectTransform* panel = ui.Element("Panel", {0.5f, 0.5f}, {0, 0}, {900, 1500});
    panel->gameObject()->SetActive(false);
    std::vector<ListensToItsButton*> rows;
    for (int i = 0; i < 12; ++i) {
        engine::ui::Image* row = ui.Panel("Row", {0.5f, 1.0f}, {0, -60.0f - 110.0f * float(i)}, {800, 100}, panel->transform());
        Button* b = ui.AddButton("Button", {1.0f, 0.5f}, {-80, 0}, {140, 80}, nullptr, row->transform());
        rows.push_back(b->gameObject()->AddComponent<ListensToItsButton>());
    }
    ui.engine.scene().Awaken(panel->gameObject());
    ui.canvas->Prepare(*panel);
    ui.Frame(2);
    ASSERT_TRUE(CounterSeesAnAllocation());
    const long before = allocations.load();
    panel->gameObject()->SetActive(true);
    ui.Frame();
    EXPECT_EQ(allocations.load() - before, 0);
    // Shown and laid out as any panel: the last row's button is on screen and takes a tap.
    RectTransform* last = rows.back()->gameObject()->GetComponent<RectTransform>();
    ASSERT_GT(last->screenRect().size().x, 0.0f);
    ui.input().Tap(uitest::UiScene::ScreenCenter(*last));
    ui.Frame();
    EXPECT_EQ(rows.back()->clicks, 1) << "its listener was added once, as it woke";
}

} // namespace
