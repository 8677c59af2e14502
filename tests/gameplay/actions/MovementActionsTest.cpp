/*
 * Checks how each movement action turns its timeline into a position, a tilt, a character state
 * and the moments for blending or landing. Configured actions are placed in the scene, since
 * values such as a run's duration are worked out on enabling, and then evaluated at chosen
 * timeline fractions from 0 to 1. Runs and slides move at a set speed, jumps follow a ballistic
 * arc, and swings and target moves follow a clamped curve. The last two may also carry another
 * object, so asking them for a position has a side effect on the scene.
 */
#include <cmath>

#include "ActionFixture.h"
#include "engine/core/Log.h"

using namespace slowshot;
using namespace slowshot::testing;
using engine::KeyframeCurve;

namespace {

using MovementTest = ActionTest;

// Compares each axis on its own; a tolerance of 0 demands equality, and what labels the failing
// case.
void ExpectPoint(glm::vec2 actual, glm::vec2 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

TEST_F(MovementTest, RunsAndSlidesTakeTheirDistanceAtTheirSpeed) {
    RunAction* run = Place<RunAction>({3, 1}, [](RunAction& a) { a.endPoint = {12, 0}; });
    SlideAction* slide = Place<SlideAction>({3, 1}, [](SlideAction& a) { a.endPoint = {12, 0}; });
    RunAction* diagonal = Place<RunAction>({0, 0}, [](RunAction& a) { a.endPoint = {6, 8}; });
    // Durations are distance over speed: 12 / 6 for the run, and for the diagonal the straight
    // length of (6, 8), which is 10, over 6.
    EXPECT_FLOAT_EQ(run->timeTotal, 2.0f);
    EXPECT_EQ(slide->GetSpeed(), 6.0f * 1.2f);
    EXPECT_FLOAT_EQ(slide->timeTotal, 12.0f / 7.2000003f);
    EXPECT_NEAR(slide->timeTotal, 1.667f, 5e-4f);
    EXPECT_FLOAT_EQ(diagonal->timeTotal, 10.0f / 6.0f);
    EXPECT_EQ(run->GetStateStart(), StateCharacter::Run);
    EXPECT_EQ(slide->GetStateStart(), StateCharacter::Slide);

    struct Case {
        float t;
        glm::vec2 expected;
    };
    // Run and slide share this table because the timeline is a fraction of the path, independent
    // of speed: 0.25 of 12 is 3, added to the start at 3. Times outside 0..1 are held at the ends.
    const Case cases[] = {{0.0f, {3, 1}}, {0.25f, {6, 1}}, {0.5f, {9, 1}}, {1.0f, {15, 1}}, {1.5f, {15, 1}}, {-0.5f, {3, 1}}};
    for (const Case& c : cases) {
        ExpectPoint(run->GetPositionByTimeLine(c.t), c.expected, 1e-5f, "run at " + std::to_string(c.t));
        ExpectPoint(slide->GetPositionByTimeLine(c.t), c.expected, 1e-5f, "slide at " + std::to_string(c.t));
    }
    ExpectPoint(run->targetPoint(), {15, 1}, 0, "run target");
}

TEST_F(MovementTest, TimelineAdvancesInGameTimeAndStopsAtTheEnd) {
    RunAction* run = Place<RunAction>({0, 0}, [](RunAction& a) { a.endPoint = {12, 0}; });
    // Half a second of a two-second run is 0.25 of its timeline. The fifth step must leave it at 1
    // instead of running on to 1.25.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (float e : expected) {
        run->UpdateTime(0.5f);
        EXPECT_FLOAT_EQ(run->timeLine, e);
    }
    ExpectPoint(run->GetPosition(), {12, 0}, 1e-5f, "finished run");
}

// With no endPoint set the run has length 0 and so a total time of 0. A single step still has to
// finish it, and the position must stay a real number; a NaN from dividing zero by zero would fail
// these comparisons.
TEST_F(MovementTest, RunOfNoLengthCompletesAtOnceWhereItStands) {
    RunAction* run = Place<RunAction>({2, 5});
    EXPECT_EQ(run->timeTotal, 0.0f);
    run->UpdateTime(1.0f / 60.0f);
    EXPECT_EQ(run->timeLine, 1.0f);
    ExpectPoint(run->GetPosition(), {2, 5}, 0, "zero run");
    EXPECT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(MovementTest, TiltComesFromTheRotationCurve) {
    RunAction* run = Place<RunAction>({0, 0}, [](RunAction& a) {
        a.endPoint = {6, 0};
        a.rotationData = KeyframeCurve::Linear(0, 0, 1, 30);
    });
    run->timeLine = 0.5f;
    EXPECT_FLOAT_EQ(run->GetRotation(), 15.0f);
    run->timeLine = 1.0f;
    EXPECT_FLOAT_EQ(run->GetRotation(), 30.0f);
    // The default curve keeps the body upright.
    EXPECT_EQ(Place<JumpAction>({0, 0})->GetRotationByTimeLine(0.7f), 0.0f);
}

// Height is vY * t - 4.9 * t * t: halfway that is 4.242641 - 1.225 = 3.017641, and after one
// second 8.485281 - 4.9 = 3.585281. The arc ends when timeTotal runs out, not when it returns to
// the take-off height.
TEST_F(MovementTest, JumpFollowsItsBallisticArc) {
    struct Case {
        const char* what;
        float angle;
        float t;
        glm::vec2 offset;
    };
    // speed 12, gravity 9.8, timeTotal 1: vX = vY = 8.485281 at 45 degrees.
    const Case cases[] = {
        {"take-off", 45, 0.0f, {0, 0}},
        {"halfway", 45, 0.5f, {4.242641f, 3.017641f}},
        {"landing", 45, 1.0f, {8.485281f, 3.585281f}},
        {"leftwards landing", 135, 1.0f, {-8.485281f, 3.585281f}},
        {"straight up", 90, 1.0f, {0, 7.1f}},
    };
    for (const Case& c : cases) {
        JumpAction* jump = Place<JumpAction>({2, 1}, [&](JumpAction& a) {
            a.angle = c.angle;
            a.timeTotal = 1.0f;
        });
        ExpectPoint(jump->GetPositionByTimeLine(c.t), glm::vec2{2, 1} + c.offset, 2e-5f, c.what);
    }
    // This call takes seconds, not a fraction: one second into a two-second jump gives the same
    // point as the end of the one-second jump above.
    JumpAction* jump = Place<JumpAction>({0, 0}, [](JumpAction& a) { a.timeTotal = 2.0f; });
    ExpectPoint(jump->UpdatePositionByTimeCurrent(1.0f), {8.485281f, 3.585281f}, 2e-5f, "one second after take-off");
    EXPECT_FLOAT_EQ(jump->GetPositionYByTime(1.0f), jump->UpdatePositionByTimeCurrent(1.0f).y);
    EXPECT_EQ(jump->GetStateStart(), StateCharacter::Jump);
}

// The reverse of the arc test: given the landing offset, the jump works out speed and duration
// while keeping the steepness of its angle. For the first case x * x is 72 and x * tan(45) - y is
// 4.9, so the speed is sqrt(72 * 4.9 / 0.5 / 4.9) = 12.
TEST_F(MovementTest, SetEndPointAimsTheJumpAtTheLandingPoint) {
    struct Case {
        const char* what;
        float angle;
        glm::vec2 end;
        float speed;
        float timeTotal;
        float angleAfter;
    };
    const Case cases[] = {
        {"forwards", 45, {8.485281f, 3.585281f}, 12.0f, 1.0f, 45},
        {"backwards mirrors the angle", 45, {-8.485281f, 3.585281f}, 12.0f, 1.0f, 135},
        {"leftwards angle forwards", 135, {8.485281f, 3.585281f}, 12.0f, 1.0f, 45},
        // Down and behind: at 135 degrees sqrt(25 * 4.9 / 0.5 / 15) = 4.041452 for 1.749636 s.
        {"down and behind", 45, {-5, -10}, 4.041452f, 1.749636f, 135},
    };
    for (const Case& c : cases) {
        JumpAction* jump = Place<JumpAction>({1, 1}, [&](JumpAction& a) { a.angle = c.angle; });
        ASSERT_TRUE(jump->SetEndPoint(c.end)) << c.what;
        EXPECT_NEAR(jump->speed, c.speed, 1e-4f) << c.what;
        EXPECT_NEAR(jump->timeTotal, c.timeTotal, 1e-4f) << c.what;
        // A target on the other side turns the angle into 180 minus itself, 45 to 135 or back.
        EXPECT_FLOAT_EQ(jump->angle, c.angleAfter) << c.what;
        // Enabled again with the new values, the arc ends on the point.
        jump->SetEnabled(false);
        jump->SetEnabled(true);
        // The end point is an offset, so the take-off position (1, 1) is added to it.
        ExpectPoint(jump->GetPositionByTimeLine(1.0f), glm::vec2{1, 1} + c.end, 1e-3f, c.what);
    }
}

// At 45 degrees the launch line is only as high as it is far, and gravity pulls the arc below it.
// A point 1 across and 5 up is therefore out of reach at any speed, and one straight above has no
// horizontal distance to cover.
TEST_F(MovementTest, SetEndPointRefusesAPointNoJumpReaches) {
    JumpAction* jump = Place<JumpAction>({0, 0}, [](JumpAction& a) { a.timeTotal = 1.5f; });
    engine::LogCapture log;
    // Steeper than 45 degrees on both sides, and straight up: no arc at 45 / 135 gets there.
    for (glm::vec2 end : {glm::vec2{1, 5}, glm::vec2{-1, 5}, glm::vec2{0, 3}}) {
        EXPECT_FALSE(jump->SetEndPoint(end));
        // A refusal must leave the jump as it was, so speed, time, angle and end point are all
        // compared with their earlier values, (1, 1) being the default end point.
        EXPECT_EQ(jump->speed, 12.0f);
        EXPECT_EQ(jump->timeTotal, 1.5f);
        EXPECT_EQ(jump->angle, 45.0f);
        EXPECT_EQ(jump->endPoint, glm::vec2(1, 1));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains("no jump at 45"));
}

TEST_F(MovementTest, JumpBlendsIntoAFollowingSwingOnceInItsLastFifthOfASecond) {
    SwingAction* swing = Place<SwingAction>({0, 0});
    RunAction* run = Place<RunAction>({0, 0}, [](RunAction& a) { a.endPoint = {6, 0}; });
    MoveTargetAction* move = nullptr;
    {
        // Placing a move action without a target logs an error, which is expected here; the block
        // ends the capture straight afterwards.
        engine::LogCapture quiet;
        move = Place<MoveTargetAction>({0, 0});
    }
    struct Case {
        float timeTotal;
        float timeLine;
        bool blends;
    };
    // The blend starts strictly after (timeTotal - 0.2) / timeTotal.
    const Case cases[] = {{1.0f, 0.5f, false}, {1.0f, 0.8f, false}, {1.0f, 0.81f, true},
                          {2.0f, 0.89f, false}, {2.0f, 0.9f, false}, {2.0f, 0.91f, true}, {2.0f, 1.0f, true}};
    // Dividing by the total time turns the last 0.2 seconds into a fraction: the threshold is 0.8
    // for a one-second jump and 0.9 for a two-second one.
    for (const Case& c : cases) {
        // A new jump for each case, because the blend is granted only once per enabling.
        JumpAction* jump = Place<JumpAction>({0, 0}, [&](JumpAction& a) { a.timeTotal = c.timeTotal; });
        jump->timeLine = c.timeLine;
        // The refused candidates are asked first on purpose: the swing query after them shows that
        // a refusal does not use up the single grant.
        EXPECT_FALSE(jump->CanMixNextAction(run)) << "run never blends";
        EXPECT_FALSE(jump->CanMixNextAction(move)) << "a move-to-target is not a swing";
        EXPECT_FALSE(jump->CanMixNextAction(nullptr));
        EXPECT_EQ(jump->CanMixNextAction(swing), c.blends) << c.timeTotal << " s at " << c.timeLine;
    }
}

TEST_F(MovementTest, JumpBlendIsGrantedOnTheFirstFrameAndOnlyOncePerEnabling) {
    SwingAction* swing = Place<SwingAction>({0, 0});
    JumpAction* jump = Place<JumpAction>({0, 0}, [](JumpAction& a) { a.timeTotal = 1.0f; });
    // Plays the jump to its end, asking on every frame, and returns the first frame that granted
    // the blend. Asking on after the grant is what shows that it is not repeated.
    auto firstGrant = [&] {
        int grantedAt = -1;
        int grants = 0;
        for (int frame = 1; jump->timeLine < 1.0f; ++frame) {
            jump->UpdateTime(0.03f); // timeline 0.03 per frame
            if (jump->CanMixNextAction(swing)) {
                ++grants;
                if (grantedAt < 0) grantedAt = frame;
            }
        }
        EXPECT_EQ(grants, 1);
        return grantedAt;
    };
    // Frame 27 reaches 0.81, the first timeline past 0.8.
    EXPECT_EQ(firstGrant(), 27);
    // Enabling again has to rewind the timeline as well as renew the grant; with the timeline
    // still at 1 the loop would not run and the count would be 0.
    jump->SetEnabled(false);
    jump->SetEnabled(true);
    EXPECT_EQ(firstGrant(), 27);
}

TEST_F(MovementTest, LandingAnimationIsOfferedInTheLastTenthOfASecond) {
    struct Case {
        bool animEndJump;
        float timeTotal;
        float timeLine;
        bool expected;
    };
    const Case cases[] = {{true, 1.0f, 0.85f, false}, {true, 1.0f, 0.95f, true}, {true, 2.0f, 0.94f, false},
                          {true, 2.0f, 0.96f, true},  {false, 1.0f, 1.0f, false}};
    // The last 0.1 seconds start at 0.9 of a one-second jump and at 0.95 of a two-second one, so
    // 0.94 is too early and 0.96 is in time. Without animEndJump not even the end of the timeline
    // offers it.
    for (const Case& c : cases) {
        JumpAction* jump = Place<JumpAction>({0, 0}, [&](JumpAction& a) {
            a.animEndJump = c.animEndJump;
            a.timeTotal = c.timeTotal;
        });
        jump->timeLine = c.timeLine;
        EXPECT_EQ(jump->CanRunAnimEnd(), c.expected) << c.timeTotal << " s at " << c.timeLine;
        // The name comes back in every case, even when the landing is not offered, so callers have
        // to ask CanRunAnimEnd for the moment.
        EXPECT_EQ(jump->GetRunAnimEnd(), "jump_to_idle2");
    }
    EXPECT_TRUE(Place<RunAction>({0, 0})->GetRunAnimEnd().empty());
    EXPECT_FALSE(Place<RunAction>({0, 0})->CanRunAnimEnd());
}

// Curve values below 0 or above 1 are clamped before they are applied to the path, so the body can
// wait at either end but not leave the segment.
TEST_F(MovementTest, SwingStaysOnItsSegmentWhateverItsCurveDoes) {
    // The curve overshoots to 1.5 at 0.5 and starts at -0.5.
    SwingAction* swing = Place<SwingAction>({1, 2}, [](SwingAction& a) {
        a.endPoint = {10, -4};
        a.speed = KeyframeCurve({KeyframeCurve::Key(0, -0.5f), KeyframeCurve::Key(0.5f, 1.5f), KeyframeCurve::Key(1, 1)});
    });
    struct Case {
        float t;
        glm::vec2 expected;
    };
    // At 0.125 the curve is -0.5 + 2 * smoothstep(0.25) = -0.1875: still clamped to the start.
    const Case cases[] = {{0.0f, {1, 2}}, {0.125f, {1, 2}}, {0.5f, {11, -2}}, {1.0f, {11, -2}}};
    for (const Case& c : cases) ExpectPoint(swing->GetPositionByTimeLine(c.t), c.expected, 1e-5f, std::to_string(c.t));
    // In between, smoothstep progress: at 0.25 the curve is -0.5 + 2 * 0.5 = 0.5.
    ExpectPoint(swing->GetPositionByTimeLine(0.25f), {6, 0}, 1e-5f, "0.25");
}

TEST_F(MovementTest, SwingLeavesTheLeftArmFreeOnlyWhenHangingByOneHand) {
    struct Case {
        StateCharacter state;
        bool leftArm;
    };
    const Case cases[] = {{StateCharacter::Hangging1, false}, {StateCharacter::Hangging2, false},
                          {StateCharacter::HanggingLeg, true}, {StateCharacter::Run, true}};
    // Of the states tried, Hangging1 and Hangging2 take the left arm. The answer depends on the
    // configured state alone, which is also returned as the start state.
    for (const Case& c : cases) {
        SwingAction* swing = Place<SwingAction>({0, 0}, [&](SwingAction& a) { a.stateCharacter = c.state; });
        EXPECT_EQ(swing->CanControlHandLeft(), c.leftArm) << int(c.state);
        EXPECT_EQ(swing->GetStateStart(), c.state);
    }
    EXPECT_TRUE(Place<JumpAction>({0, 0})->CanControlHandLeft());
}

TEST_F(MovementTest, SwingCarriesItsTargetFromTheStartOfThePath) {
    engine::GameObject* handle = scene.CreateObject("Handle");
    handle->transform()->SetPosition({50, 50, 3});
    SwingAction* swing = Place<SwingAction>({2, 3}, [&](SwingAction& a) {
        a.endPoint = {8, 0};
        a.targetObject = handle;
    });
    // Enabling puts the target at the start, before the character gets there.
    EXPECT_EQ(handle->transform()->position(), glm::vec3(2, 3, 0));
    swing->timeLine = 0.5f;
    // Called for its side effect, with the result unused: evaluating the position is what moves
    // the target. Halfway along (8, 0) from (2, 3) is (6, 3).
    swing->GetPosition();
    EXPECT_EQ(handle->transform()->position(), glm::vec3(6, 3, 0));
    // A swing without a target moves nothing else.
    SwingAction* bare = Place<SwingAction>({0, 0}, [](SwingAction& a) { a.endPoint = {1, 0}; });
    ExpectPoint(bare->GetPositionByTimeLine(1.0f), {1, 0}, 0, "bare swing");
}

// When the target has a CarriedBody, positions go to that body, both on enabling and on
// evaluation, and the transform is not written.
TEST_F(MovementTest, CarriedTargetWithABodyMovesThroughItsBody) {
    engine::GameObject* cart = scene.CreateObject("Cart");
    cart->transform()->SetPosition({40, 40, 0});
    RecordingBody* body = cart->AddComponent<RecordingBody>();
    SwingAction* swing = Place<SwingAction>({0, 0}, [&](SwingAction& a) {
        a.endPoint = {4, 4};
        a.targetObject = cart;
    });
    EXPECT_EQ(body->position, glm::vec2(0, 0));
    swing->GetPositionByTimeLine(0.75f);
    EXPECT_EQ(body->position, glm::vec2(3, 3));
    // The object itself is left to the physics step.
    EXPECT_EQ(cart->transform()->position(), glm::vec3(40, 40, 0));
}

TEST_F(MovementTest, MoveTargetBringsItsTargetToTheStartAndCarriesIt) {
    engine::GameObject* lift = scene.CreateObject("Lift");
    lift->transform()->SetPosition({-7, 9, 0});
    MoveTargetAction* move = Place<MoveTargetAction>({1, 1}, [&](MoveTargetAction& a) {
        a.endPoint = {0, 10};
        a.stateCharacter = StateCharacter::HanggingLeg;
        a.speed = KeyframeCurve::Linear(0, 0, 1, 2); // reaches the end halfway and stays
        a.targetObject = lift;
    });
    EXPECT_EQ(lift->transform()->position(), glm::vec3(1, 1, 0));
    EXPECT_EQ(move->GetStateStart(), StateCharacter::HanggingLeg);
    EXPECT_TRUE(move->CanControlHandLeft());
    struct Case {
        float t;
        glm::vec2 expected;
    };
    const Case cases[] = {{0.25f, {1, 6}}, {0.5f, {1, 11}}, {0.9f, {1, 11}}};
    // The curve doubles the timeline: 0.25 gives half of the 10 units, so y is 1 + 5 = 6. At 0.9
    // it reads 1.8, which is clamped, so the lift stays at 11.
    for (const Case& c : cases) {
        ExpectPoint(move->GetPositionByTimeLine(c.t), c.expected, 1e-5f, std::to_string(c.t));
        EXPECT_EQ(lift->transform()->position(), glm::vec3(c.expected, 0));
    }
    // Through a body when it has one, at enable and on every evaluation.
    RecordingBody* body = lift->AddComponent<RecordingBody>();
    // Toggling the action repeats the placement at the start, now with a body present to receive
    // it.
    move->SetEnabled(false);
    move->SetEnabled(true);
    EXPECT_EQ(body->position, glm::vec2(1, 1));
    move->GetPositionByTimeLine(0.25f);
    EXPECT_EQ(body->position, glm::vec2(1, 6));
}

TEST_F(MovementTest, MoveTargetWithoutATargetSaysSoAndStillMovesTheCharacter) {
    // Has to exist before the action is placed, because the error is logged while placing it.
    engine::LogCapture log;
    MoveTargetAction* move = Place<MoveTargetAction>({0, 0}, [](MoveTargetAction& a) { a.endPoint = {4, 0}; });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MoveTargetAction \"Action\" has no targetObject"));
    // The missing target costs only the carrying; the path is still evaluated and half of (4, 0)
    // is (2, 0).
    ExpectPoint(move->GetPositionByTimeLine(0.5f), {2, 0}, 1e-6f, "untargeted move");
}

TEST_F(MovementTest, DestroyedTargetIsNoLongerMoved) {
    engine::GameObject* handle = scene.CreateObject("Handle");
    SwingAction* swing = Place<SwingAction>({0, 0}, [&](SwingAction& a) {
        a.endPoint = {4, 0};
        a.targetObject = handle;
    });
    // The swing still refers to the handle at this point. Evaluating it must notice that the
    // object is gone, skip the carrying and still return the end of the path.
    scene.DestroyImmediate(handle);
    ExpectPoint(swing->GetPositionByTimeLine(1.0f), {4, 0}, 0, "after the target is gone");
}

} // namespace
