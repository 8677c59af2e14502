/*
 * Checks how a JumpAction turns its timeline position, 0 to 1, into the global game speed. Point
 * entries dip the scale to 0.2 around a centre, range entries read it from a curve, and an entry
 * whose enemies are all dead eases the speed back towards 1 instead. Fixture helpers build the
 * entries and place an action that holds them. Tests then query the scale at a chosen t, or set
 * timeLine and call UpdateTime, which writes the result to engine.time(). Recovery starts from the
 * timeScale and deltaTime found there, so its tests set or tick the clock first.
 */
#include <cmath>
#include <vector>

#include "ActionFixture.h"

using namespace slowshot;
using namespace slowshot::testing;
using engine::KeyframeCurve;

namespace {

class TimeScaleTest : public ActionTest {
protected:
    /// An action of `seconds` whose timeline windows are listed in `points`.
    JumpAction* Timed(float seconds, std::vector<SlowMotionData> points) {
        // The lambda holds `seconds` and `points` by reference and moves from `points`, so it must
        // run once, before Timed returns.
        return Place<JumpAction>({0, 0}, [&](JumpAction& a) {
            a.timeTotal = seconds;
            a.slowMotionPoints = std::move(points);
        });
    }
    // The entry stores just its centre. The width comes from the action as 0.8 / timeTotal, so the
    // same entry covers 0.4 of a 2 s action but 0.2 of a 4 s one.
    SlowMotionData Point(float at, std::vector<engine::Ref<EnemyBase>> enemies = {}) {
        SlowMotionData d;
        d.time = at;
        d.enemyTarget = std::move(enemies);
        return d;
    }
    SlowMotionData Range(float from, float to, KeyframeCurve curve, std::vector<engine::Ref<EnemyBase>> enemies = {}) {
        SlowMotionData d;
        d.time = 0;
        // The curve's time axis is the fraction (t - from) / (to - from), so keys at 0 and 1 line
        // up with the two ends of the range.
        d.curveByDeltaTimeLine = {from, to, std::move(curve)};
        d.enemyTarget = std::move(enemies);
        return d;
    }
};

struct ScaleCase {
    float t;
    float expected;
};

// Passes t straight to the query, so the action's own timeLine plays no part. EXPECT rather than
// ASSERT lets the remaining cases run after a mismatch.
void ExpectScales(ActionBase* a, std::initializer_list<ScaleCase> cases, const char* what) {
    for (const ScaleCase& c : cases) EXPECT_NEAR(a->GetTimeScaleByTimeLife(c.t), c.expected, 1e-5f) << what << " at t = " << c.t;
}

TEST_F(TimeScaleTest, PointWindowDipsToTheSlowestAtItsCentre) {
    // 2 s gives a window 0.4 wide: an entry at 0.5 covers 0.3 < t < 0.7.
    JumpAction* a = Timed(2.0f, {Point(0.5f, {Enemy()})});
    EXPECT_FLOAT_EQ(a->deltaTimeLifeSlow(), 0.4f);
    // u = 0.025 at t = 0.31: 1 - 0.8 * (3u'^2 - 2u'^3) with u' = 0.05.
    ExpectScales(a, {{0.2f, 1.0f}, {0.31f, 0.9942f}, {0.4f, 0.6f}, {0.5f, 0.2f}, {0.6f, 0.6f}, {0.8f, 1.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}},
                 "2 s action, point at 0.5");
}

TEST_F(TimeScaleTest, PointWindowEdgesAreExcluded) {
    // 1.6 s gives a window exactly 0.5 wide: edges at 0.25 and 0.75 are representable.
    JumpAction* a = Timed(1.6f, {Point(0.5f, {Enemy()})});
    // Exact equality matters here: a width off by one rounding step could put 0.25 or 0.75 inside
    // the window and spoil the edge cases below.
    ASSERT_EQ(a->deltaTimeLifeSlow(), 0.5f);
    // Just inside, u = 0.02: 1 - 0.8 * smoothstep(0.04) = 0.9962624.
    ExpectScales(a, {{0.25f, 1.0f}, {0.75f, 1.0f}, {0.26f, 0.9962624f}, {0.74f, 0.9962624f}}, "edges");
    // The entry lookup must use the same open bounds as the scale, or an edge would have an entry
    // but no slowdown.
    EXPECT_EQ(a->GetSlowMotionDataByTimeLife(0.25f), nullptr);
    EXPECT_NE(a->GetSlowMotionDataByTimeLife(0.26f), nullptr);
}

TEST_F(TimeScaleTest, WithoutEntriesTheGameRunsAtFullSpeed) {
    JumpAction* a = Timed(2.0f, {});
    ExpectScales(a, {{0.0f, 1.0f}, {0.3f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}}, "no entries");
    EXPECT_EQ(a->GetSlowMotionDataByTimeLife(0.5f), nullptr);
}

TEST_F(TimeScaleTest, RangeEntryFollowsItsCurveInsideTheOpenRange) {
    // Scale from 0.5 to 0.9 over the range (0.2, 0.6).
    JumpAction* a = Timed(2.0f, {Range(0.2f, 0.6f, KeyframeCurve::Linear(0, 0.5f, 1, 0.9f), {Enemy()})});
    // At t = 0.3 the fraction is 0.1 / 0.4 = 0.25, giving 0.5 + 0.4 * 0.25 = 0.6. Both ends read
    // 1, not the curve's 0.5 and 0.9.
    ExpectScales(a, {{0.2f, 1.0f}, {0.3f, 0.6f}, {0.4f, 0.7f}, {0.5f, 0.8f}, {0.6f, 1.0f}, {0.7f, 1.0f}}, "range");
    EXPECT_EQ(a->GetSlowMotionDataByTimeLife(0.2f), nullptr);
    EXPECT_EQ(a->GetSlowMotionDataByTimeLife(0.6f), nullptr);
    EXPECT_NE(a->GetSlowMotionDataByTimeLife(0.4f), nullptr);
    // The curve is read at the range fraction without clamping it: t = 0.8 is fraction 1.5.
    CurveByDeltaTimeLine longer{0.2f, 0.6f, KeyframeCurve::Linear(0, 0.5f, 2, 1.3f)};
    EXPECT_NEAR(a->GetCurrentValueCurveByTime(longer, 0.8f), 1.1f, 1e-6f);
}

TEST_F(TimeScaleTest, EmptyOrReversedRangeNeverMatches) {
    // No t satisfies from < t < to in either entry. Equal bounds that did match would make the
    // fraction 0 / 0 at t = 0.5.
    JumpAction* a = Timed(2.0f, {Range(0.5f, 0.5f, KeyframeCurve::Constant(0, 1, 0.3f), {Enemy()}),
                                 Range(0.6f, 0.4f, KeyframeCurve::Constant(0, 1, 0.3f), {Enemy()})});
    ExpectScales(a, {{0.45f, 1.0f}, {0.5f, 1.0f}, {0.55f, 1.0f}}, "empty ranges");
    EXPECT_EQ(a->GetSlowMotionDataByTimeLife(0.5f), nullptr);
}

TEST_F(TimeScaleTest, RangeIsConsultedOnlyWhenNoPointWindowSlows) {
    JumpAction* a = Timed(2.0f, {Point(0.5f, {Enemy()}), Range(0.0f, 1.0f, KeyframeCurve::Constant(0, 1, 0.1f), {Enemy()})});
    // At 0.5 the range alone would give 0.1, yet the point's 0.2 stands, so the two kinds are not
    // combined by taking the minimum. At 0.2 and 0.8 the point window is over and the range
    // applies.
    ExpectScales(a, {{0.4f, 0.6f}, {0.5f, 0.2f}, {0.2f, 0.1f}, {0.8f, 0.1f}}, "point over range");
}

TEST_F(TimeScaleTest, FirstMatchingRangeSetsTheScale) {
    JumpAction* a = Timed(2.0f, {Range(0.0f, 0.6f, KeyframeCurve::Constant(0, 1, 0.4f), {Enemy()}),
                                 Range(0.4f, 1.0f, KeyframeCurve::Constant(0, 1, 0.7f), {Enemy()})});
    // Both ranges cover 0.5: the scale comes from the first, 0.4, while the lookup below returns
    // the second. The two searches differ in which match they keep.
    ExpectScales(a, {{0.3f, 0.4f}, {0.5f, 0.4f}, {0.7f, 0.7f}}, "two ranges");
    // The entry that covers t is the last matching one in list order.
    EXPECT_EQ(a->GetSlowMotionDataByTimeLife(0.5f), &a->slowMotionPoints[1]);
}

TEST_F(TimeScaleTest, OverlappingPointWindowsTakeTheLowerValue) {
    // Windows of 0.4 at 0.5 and 0.6. At t = 0.52: first u = 0.55 -> 0.2 + 0.8 * smoothstep(0.1) = 0.2224;
    // second u = 0.3 -> 1 - 0.8 * smoothstep(0.6) = 0.4816.
    JumpAction* a = Timed(2.0f, {Point(0.5f, {Enemy()}), Point(0.6f, {Enemy()})});
    // At 0.35 just the first window applies: u = 0.05 / 0.4 = 0.125, and smoothstep(0.25) =
    // 0.15625. At 0.6 the first window has risen to 0.6, so the second's centre value of 0.2 wins.
    ExpectScales(a, {{0.52f, 0.2224f}, {0.6f, 0.2f}, {0.35f, 1.0f - 0.8f * 0.15625f}}, "overlap");
    EXPECT_EQ(a->GetSlowMotionDataByTimeLife(0.52f), &a->slowMotionPoints[1]);
    EXPECT_EQ(a->GetSlowMotionDataByTimeLife(0.35f), &a->slowMotionPoints[0]);
}

TEST_F(TimeScaleTest, OverlapClearedTestUsesTheLaterEntry) {
    engine.time().timeScale = 0.5f;
    engine.time().deltaTime = 0.0f; // no step: the recovery holds the current scale
    // First entry cleared, second alive: the dip plays.
    JumpAction* a = Timed(2.0f, {Point(0.5f, {Enemy(true)}), Point(0.6f, {Enemy()})});
    EXPECT_NEAR(a->GetTimeScaleByTimeLife(0.52f), 0.2224f, 1e-5f);
    // First alive, second cleared: the later entry decides, so the game recovers.
    JumpAction* b = Timed(2.0f, {Point(0.5f, {Enemy()}), Point(0.6f, {Enemy(true)})});
    // 0.5 is the scale set above, held by the zero step. A dip would have given 0.2224.
    EXPECT_EQ(b->GetTimeScaleByTimeLife(0.52f), 0.5f);
}

TEST_F(TimeScaleTest, ClearedWindowRecoversWithCriticallyDampedSmoothing) {
    // From 0.2, frames of 1/60 s real time: each frame's game delta is 1/60 of the previous scale.
    JumpAction* a = Timed(2.0f, {Point(0.5f, {Enemy(true)})});
    // Parks the timeline inside the cleared window, so every frame below takes the recovery path.
    a->timeLine = 0.5f;
    engine.time().timeScale = 0.2f;
    const float expected[] = {0.201649f, 0.206457f, 0.214218f, 0.224877f, 0.238486f, 0.255170f,
                              0.275103f, 0.298475f, 0.325468f, 0.356217f, 0.390763f, 0.429010f};
    for (size_t frame = 0; frame < std::size(expected); ++frame) {
        // Tick comes first because it derives deltaTime from the scale the previous frame left.
        // The first step is 0.2 / 60 = 0.0033 s, which is why recovery starts slowly and speeds
        // up.
        engine.Tick(1.0f / 60.0f);
        a->UpdateTime(0.0f); // sets the global scale; the timeline stays at the centre
        EXPECT_NEAR(engine.time().timeScale, expected[frame], 2e-6f) << "frame " << frame + 1;
    }
    // It settles at 1 without overshooting.
    float previous = engine.time().timeScale;
    for (int frame = 0; frame < 600; ++frame) {
        engine.Tick(1.0f / 60.0f);
        a->UpdateTime(0.0f);
        EXPECT_GE(engine.time().timeScale, previous);
        EXPECT_LE(engine.time().timeScale, 1.0f);
        previous = engine.time().timeScale;
    }
    EXPECT_NEAR(previous, 1.0f, 1e-4f);
}

TEST_F(TimeScaleTest, ClearedRangeRecoversToo) {
    JumpAction* a = Timed(2.0f, {Range(0.2f, 0.6f, KeyframeCurve::Constant(0, 1, 0.3f), {Enemy(true)})});
    engine.time().timeScale = 0.2f;
    // The rate is 2 / 0.1 = 20, so this step decays by about 0.7263. The offset -0.8 becomes (-0.8
    // - 20 * 0.8 * 0.016) * 0.7263 = -0.767, hence 0.2330. The curve's 0.3 is not used.
    engine.time().deltaTime = 0.016f;
    // One step of 0.016 s from 0.2 towards 1 with smoothing time 0.1 s.
    EXPECT_NEAR(a->GetTimeScaleByTimeLife(0.4f), 0.233033f, 1e-5f);
}

// An empty list must not pass as "all dead", or a window without enemies would recover instead of
// dipping to 0.2.
TEST_F(TimeScaleTest, EntryWithoutEnemiesNeverCountsAsCleared) {
    JumpAction* a = Timed(2.0f, {Point(0.5f)});
    EXPECT_FALSE(a->slowMotionPoints[0].IsAllEnemyDie());
    EXPECT_NEAR(a->GetTimeScaleByTimeLife(0.5f), 0.2f, 1e-6f);
    a->timeLine = 0.5f;
    EXPECT_FALSE(a->IsNotTargetEnemy());
}

TEST_F(TimeScaleTest, AllDeadMeansEveryListedEnemy) {
    TestEnemy* first = Enemy();
    TestEnemy* second = Enemy();
    SlowMotionData d = Point(0.5f, {first, second});
    EXPECT_FALSE(d.IsAllEnemyDie());
    second->Die();
    EXPECT_FALSE(d.IsAllEnemyDie());
    first->Die();
    EXPECT_TRUE(d.IsAllEnemyDie());
    // An enemy whose object is gone has nothing left to shoot: it counts as dead.
    TestEnemy* third = Enemy();
    SlowMotionData e = Point(0.5f, {third});
    // Immediate destruction matters: the reference in `e` has to be stale by the next line.
    // `third` dangles from here on.
    scene.DestroyImmediate(third->gameObject());
    EXPECT_TRUE(e.IsAllEnemyDie());
}

TEST_F(TimeScaleTest, StopAimingOnlyWhereAClearedLastTargetCovers) {
    struct Case {
        const char* what;
        bool lastTarget;
        bool dead;
        float timeLine;
        bool expected;
    };
    const Case cases[] = {
        {"cleared last target inside", true, true, 0.5f, true},
        {"cleared last target outside", true, true, 0.1f, false},
        {"alive inside", true, false, 0.5f, false},
        {"not the last target", false, true, 0.5f, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own enemy and action, so a death or timeline position cannot leak
        // into the next. The window covers 0.3 to 0.7, which puts 0.1 outside.
        SlowMotionData d = Point(0.5f, {Enemy(c.dead)});
        d.lastTarget = c.lastTarget;
        JumpAction* a = Timed(2.0f, {d});
        a->timeLine = c.timeLine;
        EXPECT_EQ(a->IsNotTargetEnemy(), c.expected) << c.what;
    }
}

TEST_F(TimeScaleTest, UpdateTimeWritesTheScaleAtTheTimelineBeforeAdvancing) {
    JumpAction* a = Timed(2.0f, {Point(0.5f, {Enemy()})});
    a->timeLine = 0.4f;
    a->UpdateTime(0.2f); // 0.2 s of game time = 0.1 of the timeline
    EXPECT_NEAR(engine.time().timeScale, 0.6f, 1e-5f);
    EXPECT_NEAR(a->timeLine, 0.5f, 1e-6f);
    // A zero step still writes the scale, now for the 0.5 reached by the previous call. The global
    // speed thus trails the timeline by one update.
    a->UpdateTime(0.0f);
    EXPECT_NEAR(engine.time().timeScale, 0.2f, 1e-5f);
}

TEST_F(TimeScaleTest, LeavingARangeThatEndsLowSnapsBackToFullSpeed) {
    JumpAction* a = Timed(2.0f, {Range(0.2f, 0.6f, KeyframeCurve::Constant(0, 1, 0.5f), {Enemy()})});
    a->timeLine = 0.55f;
    a->UpdateTime(0.1f); // to 0.6
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.5f);
    // This call reads at 0.6, the excluded end, so the scale jumps from 0.5 to 1 in one update.
    // The enemy is alive, so no smoothing applies.
    a->UpdateTime(0.1f);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(TimeScaleTest, ActionWithoutDurationHasNoWindowsAndCompletesAtOnce) {
    JumpAction* a = Timed(0.0f, {Point(0.5f, {Enemy()})});
    // A width of 0 replaces the division by a zero duration, and the open bounds then leave no t
    // inside the window.
    EXPECT_EQ(a->deltaTimeLifeSlow(), 0.0f);
    a->UpdateTime(0.016f);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_EQ(a->timeLine, 1.0f);
}

TEST_F(TimeScaleTest, EnablingResetsTheTimelineAndBuildsTheWindowShape) {
    JumpAction* a = Timed(4.0f, {});
    a->timeLine = 0.7f;
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(a->timeLine, 0.0f);
    EXPECT_FLOAT_EQ(a->deltaTimeLifeSlow(), 0.2f);
    // Three keys shape the dip: full speed at both ends and the minimum in the middle, where u =
    // 0.5.
    ASSERT_EQ(a->slowMotionCurve().keys().size(), 3u);
    EXPECT_FLOAT_EQ(a->slowMotionCurve().Evaluate(0.5f), ActionBase::minSlow);
}

} // namespace
