// What the canvas draws: fills, masks, canvas groups, rich text, and the animator's keys.
#include <cstdlib>
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Renders with the software renderer and reads single pixels back, so the tests check what reaches
// the image and not just the state of the components.
class Drawn : public ::testing::Test {
protected:
    // 270 x 480 pixels: a quarter of the reference, 0.25 pixels per canvas unit.
    uitest::UiScene ui{{270, 480}, VideoMode::Software};
    void SetUp() override {
        GameObject* cam = ui.engine.scene().CreateObject("Camera");
        auto* c = cam->AddComponent<Camera>();
        // Anything the canvas leaves unpainted shows this black, which is what IsBlack looks for.
        c->backgroundColor = Color::Black();
    }
    // Runs a frame before capturing, so changes made to the elements since the last shot are in
    // the picture.
    engine::Image Shot() {
        ui.Frame();
        return ui.engine.platform().renderer().Capture();
    }
    static Rgba8 At(const engine::Image& img, int x, int y) { return img.At(x, y); }
    // The two limits leave a wide gap: a half-blended pixel is neither red nor black and fails
    // both checks.
    static bool IsRed(Rgba8 p) { return p.r > 200 && p.g < 60 && p.b < 60; }
    static bool IsBlack(Rgba8 p) { return p.r < 20 && p.g < 20 && p.b < 20; }
    // Writes a picture for viewing only when the environment variable names a directory; the
    // checks do not depend on it.
    void Save(const engine::Image& img, const char* name) {
        if (const char* dir = std::getenv("SLOWSHOT_TEST_OUTPUT")) img.SavePng(std::filesystem::path(dir) / name);
    }
};

// The image covers x 35 to 235 and y 140 to 340, with y growing downwards. Horizontal 0.5 fills x
// 35 to 135; reversed 0.25 fills from the right, x 185 to 235; Vertical 0.3 fills the bottom 60
// pixels, y 280 to 340. Sample points stay clear of these edges.
TEST_F(Drawn, FillAmountShowsPartOfTheImage) {
    struct Case {
        FillMethod method;
        bool reverse;
        float amount;
        glm::ivec2 filled, empty; // pixels inside the 800 x 800 image at the centre (200 x 200 px)
    };
    const Case cases[] = {
        {FillMethod::Horizontal, false, 0.5f, {90, 240}, {180, 240}},
        {FillMethod::Horizontal, true, 0.25f, {220, 240}, {120, 240}},
        {FillMethod::Vertical, false, 0.3f, {135, 320}, {135, 200}},
        {FillMethod::Radial, false, 0.25f, {190, 160}, {80, 160}},   // the top-right quarter
        {FillMethod::Radial, false, 0.75f, {80, 320}, {80, 160}},    // all but the top-left quarter
        {FillMethod::Radial, true, 0.25f, {80, 160}, {190, 160}},    // counter-clockwise: top-left
    };
    ui::Image* img = ui.Panel("Bar", {0.5f, 0.5f}, {0, 0}, {800, 800});
    img->SetColor(Color::Hex(0xFF0000));
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.method) * 100 + int(c.amount * 100));
        // One image serves all the cases, so each sets all three fill fields and nothing carries
        // over from the case before.
        img->fillMethod = c.method;
        img->fillReverse = c.reverse;
        img->fillAmount = c.amount;
        engine::Image shot = Shot();
        ASSERT_FALSE(shot.empty());
        EXPECT_TRUE(IsRed(At(shot, c.filled.x, c.filled.y)));
        EXPECT_TRUE(IsBlack(At(shot, c.empty.x, c.empty.y)));
    }
}

TEST_F(Drawn, AMaskCutsChildrenAndAGroupFadesThem) {
    ui::Image* view = ui.Panel("View", {0.5f, 0.5f}, {0, 0}, {400, 400});
    view->SetColor(Color::Hex(0x202020));
    view->gameObject()->AddComponent<RectMask>();
    // 1000 units are 250 pixels, x 10 to 260, while the view is 100 pixels wide, x 85 to 185. The
    // sample at x = 205 is therefore inside the child but outside the mask.
    ui::Image* child = ui.Panel("Child", {0.5f, 0.5f}, {0, 0}, {1000, 200}, view->transform());
    child->SetColor(Color::Hex(0xFF0000));
    engine::Image shot = Shot();
    Save(shot, "ui_mask.png");
    EXPECT_TRUE(IsRed(At(shot, 135, 240)));
    EXPECT_TRUE(IsRed(At(shot, 135 + 45, 240)));  // inside the viewport (±50 px)
    EXPECT_TRUE(IsBlack(At(shot, 135 + 70, 240))); // the child goes on, the mask stops it
    // The group sits on the view, yet the pixel read belongs to the child, so the alpha must be
    // passed down.
    auto* group = view->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    shot = Shot();
    Rgba8 p = At(shot, 135, 240);
    // Half of 255 is about 128. If the child is blended over the view's own faded grey, about 16,
    // the result is nearer 136; the tolerance of 12 takes both.
    EXPECT_NEAR(p.r, 128, 12);
}

TEST_F(Drawn, RichTextDrawsEachRunInItsColour) {
    auto* rt = ui.Element("Label", {0.5f, 0.5f}, {0, 0}, {1000, 200});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = 120;
    text->text = "<color=#FF0000>RRRR</color><b><color=#00FF00>GGGG</color></b>";
    engine::Image shot = Shot();
    Save(shot, "ui_richtext.png");
    int red = 0, green = 0, redRight = 0;
    // The label is 50 pixels high around y = 240, so rows 200 to 279 cover it with room to spare.
    for (int y = 200; y < 280; ++y)
        for (int x = 0; x < 270; ++x) {
            Rgba8 c = At(shot, x, y);
            // Blended glyph edges match neither colour test and go uncounted; the minimum of 50
            // pixels below therefore asks only for solid strokes, not for an exact glyph shape.
            if (c.r > 180 && c.g < 80) { ++red; if (x > 135) ++redRight; }
            if (c.g > 180 && c.r < 80) ++green;
        }
    EXPECT_GT(red, 50);
    EXPECT_GT(green, 50);
    EXPECT_EQ(redRight, 0); // the red run comes first, on the left
    EXPECT_EQ(text->lineCount(), 1);
}

// The vectors of a case run in parallel, one entry per expected run. Size 0 means that the run
// sets no size: after the closing tags " coins" is back to 0 and has no colour. Unknown tags,
// unreadable colours and negative sizes leave the text as one literal run.
TEST(RichTextParse, Runs) {
    struct Case {
        const char* markup;
        std::vector<std::string> texts;
        std::vector<bool> bold;
        std::vector<float> sizes;
        std::vector<bool> coloured;
    };
    const Case cases[] = {
        {"plain", {"plain"}, {false}, {0}, {false}},
        {"a<b>b</b>c", {"a", "b", "c"}, {false, true, false}, {0, 0, 0}, {false, false, false}},
        {"<size=56><color=yellow>99</color></size> coins", {"99", " coins"}, {false, false}, {56, 0}, {true, false}},
        {"<color=#12345678>x</color>", {"x"}, {false}, {0}, {true}},
        // Not markup: kept as written.
        {"a < b", {"a < b"}, {false}, {0}, {false}},
        {"<i>x</b>", {"<i>x</b>"}, {false}, {0}, {false}},
        {"<color=nope>x", {"<color=nope>x"}, {false}, {0}, {false}},
        {"<size=-3>x", {"<size=-3>x"}, {false}, {0}, {false}},
    };
    std::vector<TextRun> runs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        // `runs` is reused from case to case, so the parser must replace its contents; leftovers
        // would fail the size check.
        ParseRichText(c.markup, false, runs);
        ASSERT_EQ(runs.size(), c.texts.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.texts[i]);
            EXPECT_EQ(runs[i].bold, c.bold[i]);
            EXPECT_EQ(runs[i].size, c.sizes[i]);
            EXPECT_EQ(runs[i].color.has_value(), c.coloured[i]);
        }
    }
}

TEST(TextWrap, LongTextBreaksAtSpacesInsideItsWidth) {
    // Text is laid out when it is drawn: a software renderer draws it.
    uitest::UiScene drawn{{540, 960}, VideoMode::Software};
    drawn.engine.scene().CreateObject("Camera")->AddComponent<Camera>();
    auto* rt2 = drawn.Element("Label", {0.5f, 0.5f}, {0, 0}, {500, 600});
    auto* t2 = rt2->gameObject()->AddComponent<Text>();
    t2->fontSize = 40;
    t2->text = "Video Ads are unavailable at the moment, please try again later";
    // Line count and size are only up to date after a frame, so one is drawn here and another
    // after `wrap` changes.
    drawn.Frame();
    // A lower bound, because the exact number of lines depends on the font's glyph widths.
    EXPECT_GE(t2->lineCount(), 3);
    EXPECT_LE(t2->textSize().x, 500.0f);
    t2->wrap = false;
    drawn.Frame();
    EXPECT_EQ(t2->lineCount(), 1);
    EXPECT_GT(t2->textSize().x, 500.0f);
}

TEST(Animator, TriggersPlayKeysAndHoldTheEnd) {
    uitest::UiScene ui{{540, 960}};
    auto* rt = ui.Element("Notice", {0.5f, 0.5f}, {0, 0}, {600, 160});
    auto* anim = rt->gameObject()->AddComponent<UiAnimator>();
    AnimClip clip;
    clip.name = "Notice";
    // Keys are pairs of time and value: fade in by 0.2 s, hold until 1.8 s, fade out by 2.0 s. The
    // offset track ends at 0.2 s and keeps its last value.
    clip.alpha = {{0, 0}, {0.2f, 1}, {1.8f, 1}, {2.0f, 0}};
    clip.offsetY = {{0, -40}, {0.2f, 0}};
    anim->clips.push_back(clip);
    anim->restAlpha = 0;
    anim->ResetToRest();
    EXPECT_EQ(anim->alpha(), 0.0f);
    // Clips are found by the hash of their name, so this string has to match `clip.name`.
    anim->SetTrigger(UiAnimator::StringToHash("Notice"));
    // Halfway to the keys at 0.2 s: alpha is 0.5 and the offset is half of -40.
    anim->Advance(0.1f);
    EXPECT_NEAR(anim->alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(anim->offset().y, -20.0f, 1e-4f);
    anim->Advance(1.0f);
    EXPECT_NEAR(anim->alpha(), 1.0f, 1e-4f);
    // Advance adds up: 0.1 + 1.0 + 5.0 = 6.1 s, far past the last key at 2.0 s. One large step
    // must stop playback and leave the final key's value.
    anim->Advance(5.0f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(anim->alpha(), 0.0f, 1e-4f);
    // The canvas applies it to the element's subtree.
    ui.Frame();
    EXPECT_NEAR(rt->effectiveAlpha(), 0.0f, 1e-4f);
    EXPECT_NE(UiAnimator::StringToHash("Notice"), UiAnimator::StringToHash("Pulse"));
}

} // namespace
