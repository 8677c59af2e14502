// Tweens driven by the real frame loop of an Engine.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Colored.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// Durations in these tests are written as frame counts of this step: 60 frames make one second, so
// a 0.5 s tween needs 30. Changing the step shifts the expected counts throughout.
constexpr float kFrame = 1.0f / 60.0f;

/// A drawable stand-in: the smallest component with a colour.
class Swatch : public Component, public Colored {
public:
    Color tint = Color::White();
    Color color() const override { return tint; }
    void SetColor(const Color& c) override { tint = c; }
};

class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    // Bound from `engine`, so `engine` has to stay declared above it; members are initialised in
    // declaration order.
    TweenSystem& tweens = engine.tweens();
    // Goes through Engine::Tick rather than TweenSystem::Update, so time scaling and the
    // end-of-frame destruction of objects take part as they do in a game.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }
    GameObject* Object(const char* name = "Thing") { return engine.scene().CreateObject(name); }
};

// With scale 0.2 a frame is worth 1/300 s of game time, so a one-second tween takes 300 frames; a
// tween that ignores the scale still takes 60, even at scale 0.
TEST_F(TweenTest, CompletesAfterItsDurationInGameTimeOrRealTime) {
    struct Case { float timeScale; bool ignoreTimeScale; int frames; };
    const Case cases[] = {
        {1.0f, false, 60},
        {0.2f, false, 300}, // slow motion stretches it five times
        {0.2f, true, 60},   // a menu tween keeps real time
        {0.0f, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " ignore " << c.ignoreTimeScale);
        engine.time().timeScale = c.timeScale;
        float value = -1.0f;
        // `frame` is declared outside the loops because the completion callback captures it by
        // reference and records the frame being ticked.
        int completions = 0, completedOnFrame = -1, frame = 0;
        tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
            .SetEase(Ease::Linear)
            .SetIgnoreTimeScale(c.ignoreTimeScale)
            .OnComplete([&] { ++completions; completedOnFrame = frame; });
        // Stops at half the frames, where a linear tween from 0 to 1 must read 0.5. The next loop
        // has no initialiser and carries on from this count.
        for (frame = 1; frame <= c.frames / 2; ++frame) engine.Tick(kFrame);
        EXPECT_NEAR(value, 0.5f, 1e-3f);
        // Five frames more than needed show that completion fires once only. They also make sure
        // the tween has ended before the locals its lambdas refer to go out of scope.
        for (; frame <= c.frames + 5; ++frame) engine.Tick(kFrame);
        EXPECT_EQ(completions, 1);
        // Exact on purpose: the rounding in adding up 1/60 s steps must not push the end to one
        // frame later.
        EXPECT_EQ(completedOnFrame, c.frames);
        EXPECT_FLOAT_EQ(value, 1.0f);
    }
}

// At scale 0 the tween neither moves nor ends over 120 frames, four times its length. With the
// scale back at 1 it needs its full 30 frames, so none of the frozen time was counted.
TEST_F(TweenTest, TimeScaleZeroFreezesAGameTimeTween) {
    engine.time().timeScale = 0.0f;
    float value = 0.0f;
    Tween t = tweens.Float(0.0f, 10.0f, 0.5f, [&](float v) { value = v; });
    Frames(120);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(value, 0.0f);
    engine.time().timeScale = 1.0f;
    Frames(30);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, TransformTweensStartFromWhereTheTargetIsWhenTheyStart) {
    GameObject* g = Object();
    Transform* t = g->transform();
    t->localScale = glm::vec3(2.0f);
    // The start position is read when the delay is over, not when the tween is created; the
    // SetPosition call during the delay checks this.
    tweens.Move(t, {10, 0, 0}, 1.0f).SetDelay(0.5f); // default ease OutQuad
    tweens.Scale(t, glm::vec3(4.0f), 1.0f).SetEase("Linear");
    Frames(15);
    EXPECT_EQ(t->position().x, 0.0f); // still waiting for its delay
    t->SetPosition({2, 5, 0});      // moved by the game meanwhile
    // Together with the first 15 frames this makes 60, or 1.0 s. OutQuad gives 1 - (1 - 0.5)² =
    // 0.75, so x goes from 2 to 8 and y falls from 5 to 1.25.
    Frames(15 + 30);                // 0.5 s delay + half the duration
    // OutQuad at half time covers 75 % of the way from where it started.
    EXPECT_NEAR(t->position().x, 2.0f + 0.75f * 8.0f, 1e-3f);
    EXPECT_NEAR(t->position().y, 5.0f * 0.25f, 1e-3f);
    // Frame 100 is past both ends: the scale tween finished at frame 60 and the delayed move at
    // frame 90. The end values are compared exactly, so the last step has to write the target
    // itself.
    Frames(40);
    EXPECT_EQ(t->position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(t->localScale, glm::vec3(4.0f));

    // LocalMove works in the parent's space.
    GameObject* child = engine.scene().CreateObject("Child", t);
    tweens.LocalMove(child->transform(), {1, 1, 0}, 0.25f);
    Frames(20);
    EXPECT_EQ(child->transform()->localPosition, glm::vec3(1, 1, 0));
    EXPECT_NEAR(child->transform()->position().x, 10.0f + 4.0f, 1e-4f); // parent scale 4
}

// The colour channels must come out of the fade unchanged while alpha goes from 1 to 0. Frame 15
// is half of the 0.5 s, hence alpha 0.5.
TEST_F(TweenTest, FadeChangesOnlyTheAlpha) {
    auto* swatch = Object()->AddComponent<Swatch>();
    swatch->tint = Color{0.2f, 0.4f, 0.6f, 1.0f};
    tweens.Fade(swatch, 0.0f, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(swatch->tint.a, 0.5f, 1e-3f);
    Frames(20);
    EXPECT_EQ(swatch->tint, (Color{0.2f, 0.4f, 0.6f, 0.0f}));
    // Starts from the faded colour and moves the channels that Fade left alone; 0.1 s is 6 frames,
    // within the 10 that run.
    tweens.ColorTo(swatch, Color::White(), 0.1f);
    Frames(10);
    EXPECT_EQ(swatch->tint, Color::White());
}

TEST_F(TweenTest, IntCountUpStepsOncePerFrameAndEndsOnTheTarget) {
    std::vector<int> steps;
    int updates = 0;
    tweens.Int(1000, 1100, 1.0f, [&](int v) { steps.push_back(v); }).OnUpdate([&] { ++updates; });
    Frames(70);
    // An ASSERT, because front() and back() below need a non-empty list. Ten of the 70 frames come
    // after the end and must add no step.
    ASSERT_EQ(steps.size(), 60u);
    EXPECT_EQ(updates, 60);
    // Equal neighbours are allowed. With the default OutQuad, frame n adds (121 - 2n) / 36, which
    // is below 1 from frame 43 on, so the same integer may be passed to the setter twice.
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i - 1], steps[i]);
    EXPECT_GT(steps.front(), 1000);
    EXPECT_EQ(steps.back(), 1100);

    // A count-up by 0 keeps the value and still completes.
    int last = -1;
    bool done = false;
    tweens.Int(50, 50, 1.0f, [&](int v) { last = v; }).OnComplete([&] { done = true; });
    Frames(61);
    EXPECT_EQ(last, 50);
    EXPECT_TRUE(done);
}

// Each loop lasts 1 s. At 1.25 s the second loop is a quarter through: Restart reads 0.25, Yoyo
// reads 1 - 0.25 = 0.75. At 2.5 s both loops are over and the value rests at its end.
TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case { LoopType type; float at; float expected; };
    const Case cases[] = {
        {LoopType::Restart, 1.25f, 0.25f},
        {LoopType::Yoyo, 1.25f, 0.75f}, // second loop runs back
        {LoopType::Restart, 2.5f, 1.0f},
        {LoopType::Yoyo, 2.5f, 0.0f},   // two loops of a yoyo end where it began
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        float value = -1.0f;
        int completions = 0;
        tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
            .SetEase(Ease::Linear)
            .SetLoops(2, c.type)
            .OnComplete([&] { ++completions; });
        Frames(int(std::lround(c.at * 60.0f)));
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_EQ(completions, c.at > 2.0f ? 1 : 0);
        // The cases sampled at 1.25 s leave their tween running. It has to go before the next
        // case, since its lambdas refer to locals of this iteration.
        tweens.KillAll();
    }
    // Forever: still running after many loops, until killed.
    int completions = 0;
    Tween forever = tweens.Float(0, 1, 0.1f, [](float) {}).SetLoops(-1).OnComplete([&] { ++completions; });
    // Ten seconds, about a hundred loops of 0.1 s. Neither the end of a loop nor the plain Kill()
    // below counts as completion.
    Frames(600);
    EXPECT_TRUE(forever.IsActive());
    forever.Kill();
    EXPECT_FALSE(forever.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, SequencePlaysItsPartsOnOneTimeline) {
    GameObject* g = Object();
    Transform* t = g->transform();
    std::vector<std::string> log;
    float joined = 0.0f;
    Sequence s = tweens.CreateSequence();
    // The timeline is: first move 0 to 0.5 s, gap to 0.75, callback at 0.75, second move 0.75 to
    // 1.25. Join starts its part together with the last appended one, so the float runs 0.75 to
    // 1.0. InsertCallback takes an absolute time and adds no length.
    s.Append(tweens.Move(t, {1, 0, 0}, 0.5f).OnComplete([&] { log.push_back("moved"); }))
        .AppendInterval(0.25f)
        .AppendCallback([&] { log.push_back("called at " + std::to_string(int(std::lround(engine.time().time * 100)))); })
        .Append(tweens.Move(t, {1, 2, 0}, 0.5f).SetEase(Ease::Linear))
        .Join(tweens.Float(0, 1, 0.25f, [&](float v) { joined = v; }).SetEase(Ease::Linear))
        .InsertCallback(0.1f, [&] { log.push_back("early"); });
    s.OnComplete([&] { log.push_back("sequence done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    EXPECT_EQ(tweens.ActiveCount(), 1u); // parts belong to the sequence

    Frames(36); // 0.6 s: first move done, second not begun
    EXPECT_EQ(t->position(), glm::vec3(1, 0, 0));
    ASSERT_EQ(log.size(), 2u);
    // Callbacks fire in timeline order, not in the order they were added: "early" was added last
    // but sits at 0.1 s.
    EXPECT_EQ(log[0], "early");
    EXPECT_EQ(log[1], "moved");
    Frames(15); // 0.85 s: the callback ran at 0.75; the second move began from (1, 0)
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2], "called at 75");
    // 51 frames are 0.85 s, so 0.1 s of the second move has passed: 2 × 0.1 / 0.5 = 0.4. The
    // joined float is also at 0.1 / 0.25 = 0.4.
    EXPECT_NEAR(t->position().y, 2.0f * 0.1f / 0.5f, 1e-3f);
    EXPECT_NEAR(joined, 0.1f / 0.25f, 1e-3f);
    Frames(30);
    EXPECT_EQ(t->position(), glm::vec3(1, 2, 0));
    EXPECT_EQ(log.back(), "sequence done");
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// A loop is 0.5 s long with the callback at its very end, so at 0.75 s it has run once and the
// float is halfway through its second pass. The part's own OnComplete fires again in each loop.
TEST_F(TweenTest, ALoopingSequenceReplaysItsPartsAndCallbacks) {
    int calls = 0, partCompletions = 0;
    float value = 0.0f;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.Float(0, 1, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear).OnComplete([&] {
         ++partCompletions;
     }))
        .AppendCallback([&] { ++calls; });
    s.SetLoops(3);
    Frames(45); // 0.75 s: half of the second loop
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_EQ(calls, 1);
    Frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(partCompletions, 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsSilently) {
    GameObject* g = Object("Coin");
    auto* swatch = g->AddComponent<Swatch>();
    int completions = 0, steps = 0;
    tweens.Move(g->transform(), {5, 5, 0}, 1.0f).OnComplete([&] { ++completions; });
    tweens.Fade(swatch, 0.0f, 1.0f).OnUpdate([&] { ++steps; }).OnComplete([&] { ++completions; });
    // A plain value tween has no object of its own; SetTarget ties its life to the swatch, so it
    // stops along with the other two.
    tweens.Float(0, 1, 1.0f, [&](float) { ++steps; }).SetTarget(swatch).OnComplete([&] { ++completions; });
    // In a sequence, a part that loses its target goes quiet; the rest plays on.
    bool sequenceDone = false, laterPart = false;
    GameObject* other = Object("Survivor");
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.Move(g->transform(), {1, 0, 0}, 0.5f))
        .Append(tweens.Move(other->transform(), {3, 0, 0}, 0.2f).OnComplete([&] { laterPart = true; }));
    s.OnComplete([&] { sequenceDone = true; });

    Frames(10);
    const int stepsBefore = steps;
    engine.scene().Destroy(g);
    Frames(1); // destroyed at the end of this frame, after the tweens ran
    Frames(100);
    EXPECT_EQ(completions, 0);
    // Destruction waits for the end of the frame, so the fade's OnUpdate and the float's setter
    // each run once more, giving 2. After that neither may touch the dead object.
    EXPECT_EQ(steps, stepsBefore + 2);
    // The lost first part still takes up its 0.5 s; the survivor's move follows it and ends at 0.7
    // s, frame 42.
    EXPECT_TRUE(laterPart);
    EXPECT_TRUE(sequenceDone);
    EXPECT_EQ(other->transform()->position(), glm::vec3(3, 0, 0));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByHandleOrTarget) {
    GameObject* g = Object();
    auto* swatch = g->AddComponent<Swatch>();
    int completions = 0;
    Tween move = tweens.Move(g->transform(), {4, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Tween fade = tweens.Fade(swatch, 0.0f, 1.0f).OnComplete([&] { ++completions; });
    Tween free = tweens.Float(0, 1, 1.0f, [](float) {}).OnComplete([&] { ++completions; });
    Frames(10);

    move.Kill(/*complete=*/true); // jumps to the end and completes
    EXPECT_EQ(g->transform()->position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(move.IsActive());
    move.Kill(true); // a second kill of an ended tween does nothing
    EXPECT_EQ(completions, 1);

    // The count is 1 because `move` has already ended and `free` has no target. The fade was given
    // the component, yet killing by its object finds it.
    EXPECT_EQ(tweens.KillTarget(g), 1); // the fade on a component of the object
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(free.IsActive());
    Frames(100);
    EXPECT_EQ(completions, 2); // only the untargeted tween completed on its own

    // A stale handle never reaches the tween that reuses its slot.
    Tween reused = tweens.Float(0, 1, 1.0f, [](float) {});
    fade.Kill();
    move.Kill(true);
    EXPECT_TRUE(reused.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    float a = 0.0f;
    int steps = 0;
    // Declared before the tween is created because the callback captures it by reference. The
    // callback first runs in a later frame, when the handle has been assigned.
    Tween self;
    self = tweens.Float(0, 1, 1.0f, [&](float v) { a = v; }).OnUpdate([&] {
        if (++steps == 3) self.Kill();
    });
    // A chain: each completion starts the next, 0.1 s each.
    int chained = 0;
    // A std::function, since a lambda held in `auto` could not name itself. It has to outlive the
    // tweens that call it.
    std::function<void()> next = [&] {
        // The tween started below is the first link and this adds four more, so `chained` stops at
        // 5. Five links of 0.1 s take about 30 of the 60 frames.
        if (++chained < 5) tweens.Float(0, 1, 0.1f, [](float) {}).OnComplete(next);
    };
    tweens.Float(0, 1, 0.1f, [](float) {}).OnComplete(next);
    Frames(60);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(chained, 5);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(Ease, NamedEasesStartAtZeroEndAtOneAndMatchTheirCurves) {
    for (int i = 0; i < int(Ease::Count); ++i) {
        Ease e = Ease(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-5f);
        EXPECT_EQ(ParseEase(EaseName(e)), e); // every name reads back
    }
    struct Case { const char* name; float t; float expected; };
    // OutBounce first touches 1 at t = 1 / 2.75; at 0.5 it is in the next arc, 7.5625 × (0.5 - 1.5
    // / 2.75)² + 0.75 = 0.765625. The Back curves leave the range 0 to 1 by design. "outback"
    // checks that case is ignored.
    const Case cases[] = {
        {"Linear", 0.3f, 0.3f},         {"OutQuad", 0.5f, 0.75f},     {"InQuad", 0.5f, 0.25f},
        {"InOutQuad", 0.25f, 0.125f},   {"OutCubic", 0.5f, 0.875f},   {"InOutSine", 0.5f, 0.5f},
        {"InOutSine", 0.25f, 0.1464466f}, {"OutBounce", 1.0f / 2.75f, 1.0f}, {"OutBounce", 0.5f, 0.765625f},
        {"InBack", 0.5f, -0.0876975f},  {"OutBack", 0.5f, 1.0876975f}, {"outback", 0.5f, 1.0876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = ParseEase(c.name);
        ASSERT_TRUE(e.has_value());
        EXPECT_NEAR(Evaluate(*e, c.t), c.expected, 1e-5f);
    }
    // The whole name must match; beginning with a known name is not enough.
    EXPECT_FALSE(ParseEase("OutQuadratic").has_value());
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, AnUnknownEaseNameIsReportedAndTheDefaultKept) {
    // The capture has to exist before SetEase, which reports the unknown name at once and not on
    // the first frame.
    LogCapture log;
    float value = 0.0f;
    tweens.Float(0, 1, 1.0f, [&](float v) { value = v; }).SetEase("Wobbly");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Wobbly"));
    Frames(30);
    EXPECT_NEAR(value, 0.75f, 1e-3f); // OutQuad
}

} // namespace
