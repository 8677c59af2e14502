// The browser's pager: which swipes turn the page and which do not, the held time of a swipe
// within a frame, and arrows whose glyphs point the way they page.
#include "BrowserFixture.h"

using namespace slowshot;
using browsertest::BrowserWorld;

namespace {

TEST(Pager, WhatASwipeDoesOnANineHundredPixelScreen) {
    // W = 900 / 3 = 300 pixels; a flick must be W / 4 = 75 pixels long.
    struct Case { const char* what; glm::vec2 d; float seconds; int step; };
    const Case cases[] = {
        {"200 px left in 0.1 s: quick", {-200, 0}, 0.1f, +1},
        {"200 px right in 0.1 s: quick", {200, 0}, 0.1f, -1},
        {"200 px left in 1 s: neither long nor quick", {-200, 0}, 1.0f, 0},
        {"320 px left in 2 s: long", {-320, 0}, 2.0f, +1},
        {"320 px right in 2 s: long", {320, 0}, 2.0f, -1},
        {"400 px up in 0.1 s: vertical", {30, -400}, 0.1f, 0},
        {"diagonal, more down than across", {-300, 310}, 0.1f, 0},
        {"a tap that slid 20 px", {-20, 0}, 1.0f / 60.0f, 0},
        {"held no time at all", {-200, 0}, 0.0f, +1},
        {"a slide of 10 px held no time", {-10, 0}, 0.0f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MouseDrag::Evaluate(c.d, c.seconds, 900), c.step) << c.what;
}

/// Swipes across the guns page of a 900 x 1600 screen by the pointer: pressed, moved over
/// `frames` frames, released.
void Swipe(BrowserWorld& w, glm::vec2 delta, int frames) {
    auto* rect = w.guns().page->GetComponent<engine::ui::RectTransform>();
    const glm::vec2 from = rect->screenRect().center() + glm::vec2(0.0f, 60.0f);
    w.shell.input().Press(from);
    w.Frames(1);
    for (int i = 1; i < frames; ++i) {
        w.shell.input().Move(from + delta * (float(i) / float(frames)));
        w.Frames(1);
    }
    w.shell.input().Release(from + delta);
    w.Frames(2);
}

TEST(Pager, SwipesOnThePageTurnItAndVerticalOnesNever) {
    BrowserWorld w({900, 1600});
    w.Open();
    TabGuns& tab = w.guns();
    ASSERT_EQ(tab.currentTabGun, TypeOfGuns::Pistols);
    Swipe(w, {-200, 0}, 6); // 0.1 s
    EXPECT_EQ(tab.currentTabGun, TypeOfGuns::SubmachineGuns);
    Swipe(w, {200, 0}, 6);
    EXPECT_EQ(tab.currentTabGun, TypeOfGuns::Pistols);
    Swipe(w, {200, 0}, 6); // nothing before the first page
    EXPECT_EQ(tab.currentTabGun, TypeOfGuns::Pistols);
    Swipe(w, {0, -400}, 6);
    Swipe(w, {20, 400}, 6);
    EXPECT_EQ(tab.currentTabGun, TypeOfGuns::Pistols);
    // Pressed in one frame and released in the next: held one frame, not none.
    Swipe(w, {-10, 0}, 1);
    EXPECT_EQ(tab.currentTabGun, TypeOfGuns::Pistols);
    Swipe(w, {-200, 0}, 1);
    EXPECT_EQ(tab.currentTabGun, TypeOfGuns::SubmachineGuns);
}

TEST(Pager, ASwipeOverWhatCoversTheBrowserTurnsNoPage) {
    BrowserWorld w({900, 1600});
    w.Open();
    w.ui().SetActiveShopPanel(true); // too few coins for something opened the coin shop over it
    w.Seconds(1.0f);
    Swipe(w, {-300, 0}, 6);
    EXPECT_EQ(w.guns().currentTabGun, TypeOfGuns::Pistols);
}

// The left arrow ("<") sits left of the title and goes back, the right one (">") sits right
// of it and goes forward; each shows only while its way has a page.
TEST(Pager, EachArrowPointsTheWayItPages) {
    BrowserWorld w;
    w.Open();
    MouseDrag& drag = *w.guns().mouseDrag;
    auto glyph = [](engine::ui::Button& b) {
        return b.transform()->Find("Label")->gameObject()->GetComponent<engine::ui::Text>()->text;
    };
    auto x = [](engine::ui::Button& b) { return b.gameObject()->GetComponent<engine::ui::RectTransform>()->screenRect().center().x; };
    auto* title = w.guns().textTypeOfGuns->gameObject()->GetComponent<engine::ui::RectTransform>();
    EXPECT_EQ(glyph(*drag.buttonLeft), "\u25c0");
    EXPECT_EQ(glyph(*drag.buttonRight), "\u25b6");
    EXPECT_FALSE(BrowserWorld::Shown(drag.buttonLeft)); // the first page
    EXPECT_GT(x(*drag.buttonRight), title->screenRect().center().x);
    w.TapButton(drag.buttonRight.Get());
    EXPECT_EQ(w.guns().currentTabGun, TypeOfGuns::SubmachineGuns);
    ASSERT_TRUE(BrowserWorld::Shown(drag.buttonLeft));
    EXPECT_LT(x(*drag.buttonLeft), title->screenRect().center().x);
    w.TapButton(drag.buttonLeft.Get());
    EXPECT_EQ(w.guns().currentTabGun, TypeOfGuns::Pistols);
    for (int i = 0; i < 3; ++i) w.TapButton(drag.buttonRight.Get());
    EXPECT_EQ(w.guns().currentTabGun, TypeOfGuns::PremiumGuns);
    EXPECT_FALSE(BrowserWorld::Shown(drag.buttonRight)); // the last page
}

} // namespace
