/*
 * Checks where an action tells the gun to aim and the camera to look at a given point of its
 * timeline. Aiming first picks the window covering the time and then blends between that window's
 * two targets, relative to the object; the camera blends between two local offsets. In both cases
 * the curve supplies the progress, which is clamped to 0..1.
 */
#include "ActionFixture.h"

using namespace slowshot;
using namespace slowshot::testing;
using engine::KeyframeCurve;

namespace {

using AimTest = ActionTest;

// At 0.4 the window is a quarter through: (0.4 - 0.3) / 0.4 = 0.25, giving (4.25, 3.75), plus the
// object's (10, 2) makes (14.25, 5.75). Both ends belong to the window.
TEST_F(AimTest, DefaultWindowSweepsBetweenItsTargetsInclusively) {
    // The default window: 0.3..0.7 from (4, 4) to (5, 3), linear, relative to the object at (10, 2).
    JumpAction* a = Place<JumpAction>({10, 2});
    struct Case {
        float t;
        bool inside;
        glm::vec2 aim;
    };
    const Case cases[] = {
        {0.29f, false, {}},        {0.3f, true, {14, 6}},   {0.4f, true, {14.25f, 5.75f}},
        {0.5f, true, {14.5f, 5.5f}}, {0.7f, true, {15, 5}}, {0.71f, false, {}},
    };
    for (const Case& c : cases) {
        const TargetGun* g = a->GetTargetGunByTime(c.t);
        // Stops the test on a mismatch, since g is dereferenced below; outside the window the aim
        // column is unused.
        ASSERT_EQ(g != nullptr, c.inside) << "t = " << c.t;
        if (!g) continue;
        glm::vec2 aim = a->GetTargetPosByTime(*g, c.t);
        EXPECT_NEAR(aim.x, c.aim.x, 1e-5f) << "t = " << c.t;
        EXPECT_NEAR(aim.y, c.aim.y, 1e-5f) << "t = " << c.t;
    }
}

TEST_F(AimTest, FirstCoveringWindowWins) {
    TargetGun early{0.0f, 0.6f, {1, 0}, {2, 0}, KeyframeCurve::Linear(0, 0, 1, 1)};
    TargetGun late{0.4f, 1.0f, {-1, 0}, {-2, 0}, KeyframeCurve::Linear(0, 0, 1, 1)};
    JumpAction* a = Place<JumpAction>({0, 0}, [&](JumpAction& j) { j.targetGun = {early, late}; });
    // The windows overlap from 0.4 to 0.6. The earlier entry keeps the inclusive end at 0.6, and
    // the second takes over just after it.
    EXPECT_EQ(a->GetTargetGunByTime(0.5f), &a->targetGun[0]);
    EXPECT_EQ(a->GetTargetGunByTime(0.6f), &a->targetGun[0]);
    EXPECT_EQ(a->GetTargetGunByTime(0.61f), &a->targetGun[1]);
    a->targetGun.clear();
    EXPECT_EQ(a->GetCurrentTargetGunData(), nullptr);
}

TEST_F(AimTest, AimProgressIsClampedAndFollowsTheObject) {
    // A curve that overshoots to 1.5 and dips to -0.5 keeps the aim between its targets.
    TargetGun g{0.0f, 1.0f, {0, 0}, {10, 0},
                KeyframeCurve({KeyframeCurve::Key(0, -0.5f), KeyframeCurve::Key(0.5f, 1.5f), KeyframeCurve::Key(1, 1)})};
    JumpAction* a = Place<JumpAction>({0, 0}, [&](JumpAction& j) { j.targetGun = {g}; });
    EXPECT_FLOAT_EQ(a->GetTargetPosByTime(a->targetGun[0], 0.0f).x, 0.0f);
    EXPECT_FLOAT_EQ(a->GetTargetPosByTime(a->targetGun[0], 0.5f).x, 10.0f);
    // The position is read when the aim is asked for, so moving the object to (3, -1) shifts the
    // end target from (10, 0) to (13, -1).
    a->transform()->SetPosition({3, -1, 0});
    a->timeLine = 1.0f;
    glm::vec2 aim = a->GetTargetPos(a->targetGun[0]);
    EXPECT_FLOAT_EQ(aim.x, 13.0f);
    EXPECT_FLOAT_EQ(aim.y, -1.0f);
}

TEST_F(AimTest, CameraOffsetFollowsItsClampedProgress) {
    JumpAction* a = Place<JumpAction>({0, 0}, [](JumpAction& j) {
        j.SetStartCamPoint({0, 1});
        j.SetEndCamPoint({4, 3});
    });
    struct Case {
        const char* what;
        KeyframeCurve curve;
        float t;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {"start", KeyframeCurve::Linear(0, 0, 1, 1), 0.0f, {0, 1}},
        {"halfway", KeyframeCurve::Linear(0, 0, 1, 1), 0.5f, {2, 2}},
        {"end", KeyframeCurve::Linear(0, 0, 1, 1), 1.0f, {4, 3}},
        {"overshoot clamps to the end", KeyframeCurve({KeyframeCurve::Key(0, 0), KeyframeCurve::Key(0.5f, 2), KeyframeCurve::Key(1, 1)}), 0.5f, {4, 3}},
        {"undershoot clamps to the start", KeyframeCurve::Linear(0, -1, 1, 1), 0.25f, {0, 1}},
    };
    // For the undershoot, the line from -1 to 1 is at -0.5 when t is 0.25, so progress is held at
    // 0 and the camera stays at its start offset.
    for (const Case& c : cases) {
        a->cameraTarget = c.curve;
        a->timeLine = c.t;
        glm::vec2 cam = a->GetLocalPointTargetCam();
        EXPECT_NEAR(cam.x, c.expected.x, 1e-6f) << c.what;
        EXPECT_NEAR(cam.y, c.expected.y, 1e-6f) << c.what;
    }
}

} // namespace
