/*
 * Drives the pointer and back input through whole frames and checks the down, held and up flags
 * and the position seen during each. The early cases inject events straight into an Input and call
 * BeginFrame themselves; the later ones go through Engine::Tick, which begins the input frame.
 * Events have to be queued before the frame that is to show them, so the cases queue, run the
 * frame, then read. Further cases turn a pixel into world units through two cameras and start from
 * raw SDL events on a real window.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// The defaulted comparison covers all three flags, so one EXPECT_EQ checks a whole step.
struct PointerState {
    bool down, held, up;
    bool operator==(const PointerState&) const = default;
};
// The values are matched to down, held and up by position, so the order here must follow the
// struct.
PointerState StateOf(const Input& in) { return {in.GetPointerDown(), in.GetPointer(), in.GetPointerUp()}; }

} // namespace

TEST(Input, PointerDownHeldUpAcrossFrames) {
    // Events queued before a frame, and the state every component sees during it.
    struct Step { std::vector<PointerAction> events; PointerState expected; };
    // One Input runs through all the steps, so each expected state builds on the ones before. The
    // stray release does nothing because the tap has already let go. In the last step a single
    // release gives an up although the step before pressed twice, so presses are not counted.
    std::vector<Step> steps = {
        {{}, {false, false, false}},
        {{PointerAction::Press}, {true, true, false}},
        {{}, {false, true, false}},
        {{PointerAction::Move}, {false, true, false}},
        {{PointerAction::Release}, {false, false, true}},
        {{}, {false, false, false}},
        {{PointerAction::Press, PointerAction::Release}, {true, false, true}}, // a tap inside one frame
        {{PointerAction::Release}, {false, false, false}},                      // a stray release
        {{PointerAction::Press, PointerAction::Press}, {true, true, false}},    // mouse and Space together
        {{PointerAction::Release, PointerAction::Press}, {true, true, true}},   // released and pressed again
    };
    Input input;
    for (size_t i = 0; i < steps.size(); ++i) {
        for (PointerAction a : steps[i].events) input.Inject({a, {float(i), 2.0f * float(i)}});
        input.BeginFrame();
        EXPECT_EQ(StateOf(input), steps[i].expected) << "step " << i;
    }
    // The position encodes the step it came from: the last step is 9, giving (9, 2 * 9).
    EXPECT_EQ(input.pointerPosition(), glm::vec2(9, 18));
}

TEST(Input, BackLastsOneFrame) {
    Input input;
    input.Back();
    input.BeginFrame();
    EXPECT_TRUE(input.GetBackDown());
    input.BeginFrame();
    EXPECT_FALSE(input.GetBackDown());
}

TEST(Input, ScriptFeedsEventsOnTheirFrames) {
    Engine engine;
    Input& input = engine.platform().input();
    InputScript script;
    // The tap puts its press and release into frame 3, so that frame appears in both lists below;
    // the other pair is split over frames 5 and 8.
    script.TapAt(3, {10, 20}).At(5, PointerAction::Press, {30, 40}).At(8, PointerAction::Release, {50, 60});
    std::vector<uint64_t> downs, ups;
    for (uint64_t frame = 1; frame <= 10; ++frame) {
        // Feeding comes before the tick because the tick begins the input frame; events fed after
        // it would show one frame late.
        script.Feed(input, frame);
        engine.Tick(1.0f / 60.0f); // Input::BeginFrame runs in EarlyUpdate
        if (input.GetPointerDown()) downs.push_back(frame);
        if (input.GetPointerUp()) ups.push_back(frame);
    }
    EXPECT_EQ(downs, (std::vector<uint64_t>{3, 5}));
    EXPECT_EQ(ups, (std::vector<uint64_t>{3, 8}));
    EXPECT_TRUE(script.finished());
}

TEST(Input, PointerWorldPositionGoesThroughTheGameplayCamera) {
    EngineConfig config;
    config.platform.size = {200, 400};
    Engine engine(config);
    GameObject* cam = engine.scene().CreateObject("Camera");
    cam->transform()->localPosition = {5, 1, -10};
    auto* gameplay = cam->AddComponent<Camera>();
    gameplay->orthographicSize = 10; // 20 pixels per unit
    // The two masks split the layers: this camera sees everything except layer 5, the UI camera
    // sees only that one.
    gameplay->cullingMask = ~(1 << 5);
    GameObject* ui = engine.scene().CreateObject("UICamera");
    auto* uiCam = ui->AddComponent<Camera>();
    uiCam->depth = 100;
    uiCam->cullingMask = 1 << 5;
    uiCam->orthographicSize = 960;
    Input& input = engine.platform().input();
    input.Press({150, 100}); // 50 px right of and 100 px above the centre
    engine.Tick(1.0f / 60.0f);
    glm::vec2 world = input.PointerWorldPosition();
    // The view is 2 * 10 units over 400 pixels, so 50 pixels are 2.5 units and 100 pixels are 5,
    // added to the camera's position (5, 1). Pixel y grows downwards, so y = 100 lies above the
    // centre at 200.
    EXPECT_NEAR(world.x, 5 + 2.5f, 1e-4f);
    EXPECT_NEAR(world.y, 1 + 5.0f, 1e-4f);
    glm::vec2 canvas = input.PointerWorldPosition(5);
    EXPECT_NEAR(canvas.x, 50 * 4.8f, 1e-3f); // 960 / 200 canvas units per pixel
}

// The window's SDL events become pointer events: mouse, touch, Space as a tap, Escape as back.
TEST(Input, WindowEventsMapToThePointer) {
    EngineConfig config;
    config.platform.video = VideoMode::Window; // SDL_VIDEODRIVER=offscreen in tests: a window with no display
    config.platform.size = {200, 400};
    // SDL's own software renderer on the window: the GL drivers of a display-less machine leak at exit.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Both hints must be set before the engine opens its window; this one keeps SDL from
    // accelerating the window surface through a 3D driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Engine engine(config);
    if (!engine.platform().hasWindow()) GTEST_SKIP() << "no window could be opened here";
    Input& input = engine.platform().input();
    // SDL copies the event into its queue, so the same struct can be changed and pushed again.
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    auto frame = [&] { engine.Tick(1.0f / 60.0f); };

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40;
    e.button.y = 60;
    push(e);
    frame();
    EXPECT_EQ(StateOf(input), (PointerState{true, true, false}));
    EXPECT_EQ(input.pointerPosition(), glm::vec2(40, 60));
    // Only the type changes; the button and coordinates stay from the press.
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    frame();
    EXPECT_EQ(StateOf(input), (PointerState{false, false, true}));

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window: 0.5 * 200 and 0.25 * 400 both come to
    // 100.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    push(f);
    frame();
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(100, 100));
    f.type = SDL_FINGERUP;
    push(f);
    frame();
    EXPECT_TRUE(input.GetPointerUp());

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_SPACE;
    push(k);
    frame();
    EXPECT_TRUE(input.GetPointerDown());
    k.type = SDL_KEYUP;
    push(k);
    frame();
    EXPECT_TRUE(input.GetPointerUp());
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    push(k);
    frame();
    EXPECT_TRUE(input.GetBackDown());
    // Escape must reach back alone and not count as a press, as Space does.
    EXPECT_FALSE(input.GetPointerDown());
}
