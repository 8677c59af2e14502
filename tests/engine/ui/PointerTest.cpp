// The UI takes presses before gameplay: buttons, canvas groups, scroll views and input fields.
#include <cmath>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/LayoutGroup.h"
#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Shared ground for the press tests: one button on a 540x960 screen, half the reference, so its
// 300x160 units cover pixels 195 to 345 across and 440 to 520 down. Input calls take effect in the
// next ui.Frame(), which is why each step queues input, runs a frame and then checks.
class Pointer : public ::testing::Test {
protected:
    uitest::UiScene ui{{540, 960}};
    int clicks = 0;
    // Member order matters here: ui must be built before AddButton is called on it, and the
    // button's listener keeps the address of clicks.
    Button* button = ui.AddButton("Fire?", {0.5f, 0.5f}, {0, 0}, {300, 160}, &clicks);
    glm::vec2 onButton{270, 480};
    glm::vec2 offButton{270, 200};
    // One frame lays the button out first, so that the presses meet a real rectangle.
    void SetUp() override { ui.Frame(); }
};

TEST_F(Pointer, APressOnAButtonNeverReachesGameplay) {
    ui.input().Press(onButton);
    ui.Frame();
    EXPECT_FALSE(ui.input().GetPointerDown());
    EXPECT_FALSE(ui.input().GetPointer());
    // The raw query still reports the press that the UI withheld from the filtered ones, which
    // shows it was consumed and not lost.
    EXPECT_TRUE(ui.input().RawPointerDown());
    EXPECT_TRUE(button->pressed());
    ui.Frame(10);
    EXPECT_LT(button->visualScale(), 0.96f); // shrinks while held
    EXPECT_EQ(clicks, 0);                    // a click is a press and a release
    ui.input().Release(onButton);
    ui.Frame();
    EXPECT_FALSE(ui.input().GetPointerUp());
    EXPECT_EQ(clicks, 1);
    // The next press, away from the UI, is gameplay's again.
    ui.input().Press(offButton);
    ui.Frame();
    EXPECT_TRUE(ui.input().GetPointerDown());
    ui.input().Release(offButton);
    ui.Frame();
    EXPECT_TRUE(ui.input().GetPointerUp());
    EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, ATapWithinOneFrameClicksOnce) {
    // Press and release are both queued before a single frame, so the button must handle the two
    // in one update.
    ui.input().Tap(onButton);
    ui.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui.input().GetPointerDown());
    EXPECT_FALSE(ui.input().GetPointerUp());
}

TEST_F(Pointer, ReleasingAwayFromTheButtonCancelsTheClick) {
    ui.input().Press(onButton);
    ui.Frame();
    ui.input().Release(offButton);
    ui.Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->pressed());
}

TEST_F(Pointer, WhatTakesAPress) {
    // Blocking and clicking are separate results: a disabled button swallows the press without
    // clicking, while a group with blocksRaycasts off lets it through to gameplay.
    struct Case {
        const char* name;
        void (*setup)(Button&);
        bool reachesGameplay;
        bool clicks;
    };
    const Case cases[] = {
        {"enabled button", [](Button&) {}, false, true},
        {"button not interactable still blocks", [](Button& b) { b.interactable = false; }, false, false},
        {"group not interactable still blocks",
         [](Button& b) { b.gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, false, false},
        {"group letting presses through",
         [](Button& b) { b.gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, true, false},
        {"image that takes no presses",
         [](Button& b) { b.gameObject()->GetComponent<ui::Image>()->raycastTarget = false; }, true, false},
        {"hidden button", [](Button& b) { b.gameObject()->SetActive(false); }, true, false},
        {"transparent image still blocks", [](Button& b) { b.gameObject()->GetComponent<ui::Image>()->SetAlpha(0); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case keeps one setup from leaking into the next. It has the
        // fixture's screen size and button rectangle, so onButton still hits.
        uitest::UiScene scene{{540, 960}};
        int n = 0;
        Button* b = scene.AddButton("B", {0.5f, 0.5f}, {0, 0}, {300, 160}, &n);
        // Runs before the first frame, so the change is already in force when the press arrives.
        c.setup(*b);
        scene.Frame();
        scene.input().Press(onButton);
        scene.Frame();
        EXPECT_EQ(scene.input().GetPointerDown(), c.reachesGameplay);
        scene.input().Release(onButton);
        scene.Frame();
        EXPECT_EQ(n > 0, c.clicks);
    }
}

TEST_F(Pointer, TheTopmostCanvasTakesThePressFirst) {
    GameObject* g = ui.engine.scene().CreateObject("Overlay");
    auto* top = g->AddComponent<Canvas>();
    top->sortingOrder = 10;
    int overlayClicks = 0;
    // The last argument parents the cover to the new canvas; left null, it would land on the
    // fixture's canvas and the sorting order would not be tested.
    ui.AddButton("Cover", {0.5f, 0.5f}, {0, 0}, {1080, 1920}, &overlayClicks, g->transform());
    ui.Frame();
    ui.input().Tap(onButton);
    ui.Frame();
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(clicks, 0);
}

// A full-screen layer above the canvases that owns the pointer, as a video overlay does.
struct Blocker : ModalInputBlocker {
    // Screen positions in order of arrival. Comparing the whole list later also catches a press
    // delivered twice.
    std::vector<glm::vec2> presses;
    void OnModalPress(glm::vec2 screen) override { presses.push_back(screen); }
};

TEST_F(Pointer, AModalBlockerTakesEveryPressWhileShown) {
    Blocker blocker;
    // The UI is handed the address of a local, so the blocker has to be removed before the test
    // returns; the last RemoveModal does that.
    ui.engine.ui().PushModal(&blocker);
    for (glm::vec2 at : {onButton, offButton}) {
        ui.input().Press(at);
        ui.Frame();
        EXPECT_FALSE(ui.input().GetPointerDown()); // gameplay sees no press
        EXPECT_FALSE(button->pressed());
        ui.input().Release(at);
        ui.Frame();
        EXPECT_FALSE(ui.input().GetPointerUp());
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(blocker.presses, (std::vector<glm::vec2>{onButton, offButton}));
    EXPECT_EQ(ui.engine.ui().Raycast(onButton), nullptr);
    // Raycast finds no element under the blocker, yet the pointer still counts as over the UI.
    EXPECT_TRUE(ui.engine.ui().IsPointerOverUi());

    // A press held on the button when the blocker is shown ends without a click.
    ui.engine.ui().RemoveModal(&blocker);
    ui.input().Press(onButton);
    ui.Frame();
    ASSERT_TRUE(button->pressed());
    ui.engine.ui().PushModal(&blocker);
    // A single frame under the blocker drops the held press, before any release comes.
    ui.Frame();
    EXPECT_FALSE(button->pressed());
    ui.input().Release(onButton);
    ui.Frame();
    EXPECT_EQ(clicks, 0);

    // Once it is gone the button is pressed again.
    ui.engine.ui().RemoveModal(&blocker);
    ui.input().Tap(onButton);
    ui.Frame();
    EXPECT_EQ(clicks, 1);
    // Still the two presses from the loop: the one already held when the blocker appeared was not
    // passed on to it.
    EXPECT_EQ(blocker.presses.size(), 2u);
}

// A list of five entries, 200 units tall each, in a 400-unit viewport.
class Scrolling : public ::testing::Test {
protected:
    uitest::UiScene ui{{540, 960}}; // half the reference: 0.5 screen pixels per canvas unit
    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
    int entryClicks = 0;

    void SetUp() override {
        ui::Image* view = ui.Panel("View", {0.5f, 0.5f}, {0, 0}, {600, 400});
        view->gameObject()->AddComponent<RectMask>();
        // Anchored at the viewport's top edge, so the list grows downwards; the layout replaces
        // the zero height with 5 x 200 = 1000 units.
        content = ui.Element("Content", {0.5f, 1}, {0, 0}, {600, 0}, view->transform());
        auto* column = content->gameObject()->AddComponent<VerticalLayout>();
        column->fitContent = true;
        // The entries share one counter, so a test learns how many clicks there were but not which
        // entry took them.
        for (int i = 0; i < 5; ++i) ui.AddButton("Entry", {0.5f, 0.5f}, {0, 0}, {600, 200}, &entryClicks, content->transform());
        scroll = view->gameObject()->AddComponent<ScrollView>();
        scroll->content = content;
        ui.Frame();
    }
    // Drags the pointer by `dy` screen pixels over `frames` frames.
    void DragBy(float dy, int frames, bool release = true) {
        // Starts 140 pixels, or 280 units, below the viewport's top, on the second entry's button,
        // so every drag begins as a possible click.
        glm::vec2 p{270, 520};
        ui.input().Press(p);
        ui.Frame();
        for (int i = 1; i <= frames; ++i) {
            // Moves in equal steps: -100 over 5 frames is 20 pixels a frame. With release false
            // the pointer stays down and the caller must let go.
            ui.input().Move(p + glm::vec2(0, dy * float(i) / float(frames)));
            ui.Frame();
        }
        if (release) {
            ui.input().Release(p + glm::vec2(0, dy));
            ui.Frame();
        }
    }
};

TEST_F(Scrolling, ContentFollowsTheDragAndADragIsNoClick) {
    DragBy(-100, 5, false); // up 100 screen pixels = 200 canvas units
    // Screen y grows downwards and canvas y upwards, so an upward drag raises the value. The tight
    // tolerance means no travel is lost at the start of the drag.
    EXPECT_NEAR(content->anchoredPosition.y, 200.0f, 1e-3f);
    EXPECT_TRUE(scroll->dragging());
    EXPECT_FALSE(ui.input().GetPointer());
    ui.input().Release(glm::vec2(270, 420));
    ui.Frame();
    EXPECT_EQ(entryClicks, 0);
}

TEST_F(Scrolling, InertiaCarriesTheContentOnAndStops) {
    DragBy(-60, 6);
    float released = content->anchoredPosition.y;
    EXPECT_GT(scroll->velocity().y, 100.0f);
    int frames = 0;
    // Waits for a velocity of exactly zero, so inertia must come to a full stop and not merely
    // fade. The cap of 600 frames, ten seconds, keeps a failure from hanging the test.
    while (scroll->velocity() != glm::vec2(0.0f) && frames < 60 * 10) {
        ui.Frame();
        ++frames;
    }
    EXPECT_LT(frames, 60 * 10) << "inertia never stopped";
    EXPECT_GT(content->anchoredPosition.y, released + 10.0f);
    float stopped = content->anchoredPosition.y;
    ui.Frame(30);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, stopped);
}

TEST_F(Scrolling, ContentDraggedPastItsEndSpringsBack) {
    DragBy(+150, 5); // pulls the top of the list down into the viewport
    EXPECT_GT(content->anchoredPosition.y, -300.0f); // follows less than the full drag (300)
    EXPECT_LT(content->anchoredPosition.y, -20.0f);
    ui.Frame(60);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 0.05f);
    EXPECT_EQ(scroll->OverscrollOffset(), glm::vec2(0.0f));
    // The far end: the list holds 1000 units in a 400-unit view, so it stops at 600.
    DragBy(-500, 10);
    // The drag asked for 1000 units, well past the end; two seconds leave time for the spring to
    // settle.
    ui.Frame(120);
    EXPECT_NEAR(content->anchoredPosition.y, 600.0f, 0.05f);
}

TEST_F(Scrolling, TheMaskHidesEntriesOutsideTheViewportFromPresses) {
    // Entry 3 sits below the viewport: a press there is not the list's.
    ui.input().Tap(glm::vec2(270, 480 + 150));
    // The tap at y 630 is below the viewport's edge at 580, but 500 units down the list, where the
    // third entry would take it without the mask.
    ui.Frame();
    EXPECT_EQ(entryClicks, 0);
    EXPECT_TRUE(ui.input().RawPointerDown());
    ui.input().Tap(glm::vec2(270, 480));
    ui.Frame();
    // This tap falls 200 units down, on the seam between the first two entries, and still counts
    // once.
    EXPECT_EQ(entryClicks, 1);
}

TEST(InputFieldTest, ATapFocusesTypingEditsAndEnterEnds) {
    uitest::UiScene ui{{540, 960}};
    ui::Image* box = ui.Panel("Field", {0.5f, 0.5f}, {0, 0}, {500, 120});
    auto* label = ui.Element("Text", {0.5f, 0.5f}, {0, 0}, {480, 100}, box->transform())->gameObject()->AddComponent<Text>();
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->textComponent = label;
    field->contentType = ContentType::IntegerNumber;
    field->characterLimit = 3;
    std::string ended;
    int endings = 0;
    field->onEndEdit.AddListener([&](const std::string& s) { ended = s; ++endings; });
    ui.Frame();
    ui.input().Tap({270, 480});
    ui.Frame();
    EXPECT_TRUE(field->isFocused());
    ui.input().Type("4x2-7");
    ui.Frame();
    // The integer type drops the letter and the minus sign in the middle, leaving three digits,
    // exactly the limit.
    EXPECT_EQ(field->text, "427");
    ui.input().Type("9"); // over the limit
    ui.input().Backspace();
    ui.Frame();
    // The 9 is refused at the limit before the backspace removes the 7; in the reverse order the
    // text would be 429.
    EXPECT_EQ(field->text, "42");
    // Only the first two characters are compared, as a caret may follow them while the field has
    // focus.
    EXPECT_EQ(label->text.substr(0, 2), "42");
    ui.input().Submit();
    ui.Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "42");
    EXPECT_EQ(label->text, "42"); // no caret once editing ended
    // A tap elsewhere also ends an edit, once.
    ui.input().Tap({270, 480});
    ui.Frame();
    ui.input().Tap({20, 20});
    ui.Frame();
    EXPECT_FALSE(field->isFocused());
    // One ending from Submit and one from the tap at (20, 20), outside the field's pixels 145 to
    // 395 by 450 to 510.
    EXPECT_EQ(endings, 2);
}

} // namespace
