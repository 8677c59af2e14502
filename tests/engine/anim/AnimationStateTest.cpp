#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimFixture.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Rig {
    std::shared_ptr<const SkeletonData> data = animtest::ArmData();
    Skeleton skeleton{data};
    AnimationState state{data};
    int upper = data->FindBone("upper"), lower = data->FindBone("lower");

    void Pose(float dt) {
        state.Update(dt);
        skeleton.SetToSetupPose();
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
    }
    float Rot(int bone) const { return skeleton.bones()[size_t(bone)].rotation; }
};

TEST(AnimationSampling, KeysAndInterpolation) {
    struct Case { const char* anim; float time; float rotation; };
    const Case cases[] = {
        {"spin", 0.0f, 0.0f},  {"spin", 0.25f, 22.5f}, {"spin", 0.5f, 45.0f},  {"spin", 1.0f, 90.0f},
        {"step", 0.5f, 0.0f},  {"step", 0.99f, 0.0f},  {"step", 1.0f, 90.0f},
        {"ease", 0.5f, 50.0f}, // symmetric ease: half way at the middle
        {"ease", 0.1f, 3.0f},  // slow start: well under the linear 10
    };
    for (const Case& c : cases) {
        Rig r;
        TrackEntry* e = r.state.SetAnimation(0, c.anim, false);
        ASSERT_NE(e, nullptr);
        r.Pose(c.time);
        if (std::string(c.anim) == "ease" && c.time == 0.1f)
            EXPECT_LT(r.Rot(r.upper), 5.0f) << c.anim << " at " << c.time;
        else
            EXPECT_NEAR(r.Rot(r.upper), c.rotation, 0.2f) << c.anim << " at " << c.time;
    }
}

TEST(AnimationSampling, HoldsEndsAndWrapsLoops) {
    Rig r;
    r.state.SetAnimation(0, "spin", false);
    r.Pose(5.0f);
    EXPECT_NEAR(r.Rot(r.upper), 90.0f, 1e-4f); // a finished animation holds its last key
    Rig l;
    l.state.SetAnimation(0, "spin", true);
    l.Pose(1.25f);
    EXPECT_NEAR(l.Rot(l.upper), 22.5f, 1e-3f); // a looping one starts over
}

TEST(AnimationSampling, TranslateScaleAndSlotTimelines) {
    Rig r;
    r.state.SetAnimation(0, "move", false);
    r.Pose(1.0f);
    const Bone& b = r.skeleton.bones()[size_t(r.upper)];
    EXPECT_NEAR(b.x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.y, -1.0f, 1e-4f);
    EXPECT_NEAR(b.scaleX, 2.0f, 1e-4f);
    EXPECT_NEAR(b.scaleY, 1.0f, 1e-4f);

    Rig s;
    int front = s.data->FindSlot("front");
    s.state.SetAnimation(0, "hide", false);
    s.Pose(0.25f);
    ASSERT_NE(s.skeleton.slots()[size_t(front)].attachment, nullptr);
    EXPECT_NEAR(s.skeleton.slots()[size_t(front)].color.r, 0.75f, 1e-3f);
    s.Pose(0.5f);
    EXPECT_EQ(s.skeleton.slots()[size_t(front)].attachment, nullptr); // hidden from 0.5 on
}

TEST(AnimationTracks, HigherTracksOverrideOnlyWhatTheyKey) {
    Rig r;
    r.state.SetAnimation(0, "bend", true); // upper 10, lower 30
    r.state.SetAnimation(1, "lift", true); // upper 45 only
    r.Pose(0.1f);
    EXPECT_NEAR(r.Rot(r.upper), 45.0f, 1e-4f);
    EXPECT_NEAR(r.Rot(r.lower), 30.0f, 1e-4f); // track 0 shows through
    r.state.ClearTrack(1);
    r.Pose(0.1f);
    EXPECT_NEAR(r.Rot(r.upper), 10.0f, 1e-4f);
    r.state.ClearTracks();
    r.Pose(0.1f);
    EXPECT_NEAR(r.Rot(r.upper), 0.0f, 1e-4f); // back to the rest pose
    EXPECT_EQ(r.state.GetCurrent(0), nullptr);
}

TEST(AnimationTracks, SetAnimationReplacesAndMixes) {
    Rig r;
    r.state.SetAnimation(0, "bend", true);
    r.Pose(0.1f);
    r.state.SetAnimation(0, "lift", true); // no mix configured: replaced at once
    r.Pose(0.0f);
    EXPECT_NEAR(r.Rot(r.upper), 45.0f, 1e-4f);
    EXPECT_NEAR(r.Rot(r.lower), 0.0f, 1e-4f);

    // spin -> lift has a 0.2 s mix: half way through it the pose lies between the two.
    Rig m;
    m.state.SetAnimation(0, "spin", true);
    m.Pose(0.5f); // upper at 45 from spin
    TrackEntry* e = m.state.SetAnimation(0, "lift", true);
    EXPECT_FLOAT_EQ(e->mixDuration, 0.2f);
    m.Pose(0.1f); // spin now at 54, lift at 45, mix 0.5
    EXPECT_GT(m.Rot(m.upper), 45.0f);
    EXPECT_LT(m.Rot(m.upper), 54.0f);
    m.Pose(0.2f);
    EXPECT_NEAR(m.Rot(m.upper), 45.0f, 1e-4f); // mixed in fully
}

TEST(AnimationTracks, QueuedAnimationsStartInTurn) {
    Rig r;
    r.state.SetAnimation(0, "spin", false);
    TrackEntry* next = r.state.AddAnimation(0, "lift", true, 0.0f); // when spin completes
    ASSERT_NE(next, nullptr);
    r.Pose(0.9f);
    EXPECT_EQ(r.state.GetCurrent(0)->animation()->name, "spin");
    r.Pose(0.2f);
    EXPECT_EQ(r.state.GetCurrent(0), next);
    EXPECT_NEAR(next->trackTime, 0.1f, 1e-4f); // the spare time carries over
    EXPECT_NEAR(r.Rot(r.upper), 67.5f, 1e-3f);  // half way through the 0.2 s mix from spin's end (90)
    r.Pose(0.1f);
    EXPECT_NEAR(r.Rot(r.upper), 45.0f, 1e-4f);

    // A positive delay counts from the start of the entry before it.
    Rig d;
    d.state.SetAnimation(0, "bend", true);
    d.state.AddAnimation(0, "spin", false, 0.3f);
    TrackEntry* third = d.state.AddAnimation(0, "lift", false, 0.0f);
    d.Pose(0.25f);
    EXPECT_EQ(d.state.GetCurrent(0)->animation()->name, "bend");
    d.Pose(0.1f);
    EXPECT_EQ(d.state.GetCurrent(0)->animation()->name, "spin");
    d.Pose(1.0f);
    EXPECT_EQ(d.state.GetCurrent(0), third); // the queue keeps going after the first hand-over

    // A looping entry hands over at the end of its current cycle.
    Rig l;
    l.state.SetAnimation(0, "spin", true);
    l.Pose(1.3f);
    l.state.AddAnimation(0, "lift", false, 0.0f);
    l.Pose(0.5f);
    EXPECT_EQ(l.state.GetCurrent(0)->animation()->name, "spin");
    l.Pose(0.3f);
    EXPECT_EQ(l.state.GetCurrent(0)->animation()->name, "lift");
}

TEST(AnimationTracks, SetAnimationDropsTheQueue) {
    Rig r;
    r.state.SetAnimation(0, "spin", false);
    bool ended = false;
    TrackEntry* queued = r.state.AddAnimation(0, "lift", false, 0.0f);
    queued->onEnd = [&](TrackEntry&) { ended = true; };
    r.state.SetAnimation(0, "bend", true);
    EXPECT_TRUE(ended);
    r.Pose(2.0f);
    EXPECT_EQ(r.state.GetCurrent(0)->animation()->name, "bend");
}

TEST(AnimationListeners, LoopsCompleteEveryCycle) {
    struct Case { float step; int steps; int completions; };
    // Small steps, steps landing exactly on the end, and one step spanning two cycles.
    const Case cases[] = {{0.1f, 35, 3}, {0.25f, 8, 2}, {2.5f, 1, 2}, {1.0f, 3, 3}};
    for (const Case& c : cases) {
        Rig r;
        int entryCount = 0, streamCount = 0;
        TrackEntry* e = r.state.SetAnimation(0, "beat", true);
        e->onComplete = [&](TrackEntry&) { ++entryCount; };
        auto sub = r.state.completions.Subscribe([&](TrackEntry* const&) { ++streamCount; });
        for (int i = 0; i < c.steps; ++i) r.Pose(c.step);
        EXPECT_EQ(entryCount, c.completions) << "step " << c.step;
        EXPECT_EQ(streamCount, c.completions) << "step " << c.step;
        EXPECT_EQ(e->completions(), c.completions);
        sub.Dispose();
    }
}

TEST(AnimationListeners, NonLoopingCompletesOnce) {
    Rig r;
    int count = 0;
    r.state.SetAnimation(0, "spin", false)->onComplete = [&](TrackEntry&) { ++count; };
    for (int i = 0; i < 30; ++i) r.Pose(0.1f);
    EXPECT_EQ(count, 1);
}

TEST(AnimationListeners, EventsFireOncePerPass) {
    struct Case { float step; int steps; int hits; int starts; };
    const Case cases[] = {
        {0.05f, 60, 3, 3},  // three cycles in small steps
        {0.5f, 6, 3, 3},    // steps landing exactly on the key times
        {0.3f, 1, 0, 1},    // the key at 0 fires on the first update
        {3.2f, 1, 3, 4},    // one long step crosses several cycles
    };
    for (const Case& c : cases) {
        Rig r;
        int hits = 0, starts = 0;
        TrackEntry* e = r.state.SetAnimation(0, "beat", true);
        e->onEvent = [&](TrackEntry&, const EventData& ev) { (ev.name == "hit" ? hits : starts)++; };
        for (int i = 0; i < c.steps; ++i) r.Pose(c.step);
        EXPECT_EQ(hits, c.hits) << "step " << c.step;
        EXPECT_EQ(starts, c.starts) << "step " << c.step;
    }
    // A one-shot animation fires its events once and no more while it holds its end.
    Rig once;
    std::vector<std::string> seen;
    auto sub = once.state.events.Subscribe([&](const SkeletonEvent& ev) { seen.push_back(ev.event->name); });
    once.state.SetAnimation(0, "beat", false);
    for (int i = 0; i < 20; ++i) once.Pose(0.25f);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "hit"}));
}

TEST(AnimationListeners, TimeScalesSpeedUpAndFreeze) {
    Rig r;
    TrackEntry* e = r.state.SetAnimation(0, "spin", false);
    e->timeScale = 2.0f;
    r.state.timeScale = 0.5f;
    r.Pose(0.5f);
    EXPECT_NEAR(r.Rot(r.upper), 45.0f, 1e-3f);
    r.state.timeScale = 0.0f;
    r.Pose(10.0f);
    EXPECT_NEAR(r.Rot(r.upper), 45.0f, 1e-3f);
}

TEST(AnimationListeners, ListenerMaySetAnimations) {
    // The gun swap: a one-shot step at the next completion plays another animation.
    Rig r;
    int swaps = 0;
    auto sub = r.state.completions.Subscribe([&](TrackEntry* const& done) {
        if (done->animation()->name == "beat" && swaps++ == 0) r.state.SetAnimation(0, "lift", true);
    });
    r.state.SetAnimation(0, "beat", true);
    for (int i = 0; i < 15; ++i) r.Pose(0.1f);
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(r.state.GetCurrent(0)->animation()->name, "lift");
    EXPECT_NEAR(r.Rot(r.upper), 45.0f, 1e-4f);
}

TEST(AnimationNames, UnknownNamesAreLoggedAndHarmless) {
    Rig r;
    r.state.SetAnimation(0, "spin", false);
    r.Pose(0.5f);
    LogCapture log;
    EXPECT_EQ(r.state.SetAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(r.state.AddAnimation(0, "dance", true, 0.0f), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Skeleton \"arm\" has no animation \"dance\""));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    r.Pose(0.0f);
    EXPECT_NEAR(r.Rot(r.upper), 45.0f, 1e-3f); // still playing what it was
    EXPECT_EQ(r.state.SetAnimation(-1, "spin", true), nullptr);
    EXPECT_EQ(r.state.SetAnimation(1000, "spin", true), nullptr);
}

} // namespace
