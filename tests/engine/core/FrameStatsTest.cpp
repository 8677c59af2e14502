// The frame statistics: the frame time from one frame's start to the next, its mean and 99th
// percentile over the window, and the shares of the work by cost; and the scene timing its
// phases into them.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"

namespace {

using engine::FrameCost;
using engine::FrameStats;
using Ms = std::chrono::duration<double, std::milli>;

FrameStats::Clock::time_point At(double ms) {
    return FrameStats::Clock::time_point(std::chrono::duration_cast<FrameStats::Clock::duration>(Ms(ms)));
}

TEST(FrameStats, FramesAreTimedStartToStartWithTheirPercentileAndShares) {
    FrameStats stats;
    // 99 frames of 16 ms and one of 50 ms; each frame works 8 ms: 2 physics, 6 drawing.
    double t = 1000.0;
    for (int i = 0; i < 100; ++i) {
        stats.BeginFrame(At(t));
        stats.Add(FrameCost::Physics, std::chrono::duration_cast<FrameStats::Clock::duration>(Ms(2.0)));
        stats.Add(FrameCost::Draw, std::chrono::duration_cast<FrameStats::Clock::duration>(Ms(6.0)));
        stats.EndFrame(At(t + 8.0));
        t += i == 50 ? 50.0 : 16.0;
    }
    stats.BeginFrame(At(t)); // ends the hundredth frame
    const FrameStats::Summary s = stats.Summarize();
    EXPECT_EQ(s.frames, 100u);
    EXPECT_NEAR(s.frameMs, (99 * 16.0 + 50.0) / 100.0, 1e-3);
    EXPECT_NEAR(s.fps, 1000.0 / s.frameMs, 1e-3);
    EXPECT_NEAR(s.frameP99Ms, 50.0, 1e-3) << "the one slow frame is the 99th percentile of a hundred";
    EXPECT_NEAR(s.workMs, 8.0, 1e-3);
    EXPECT_NEAR(s.share[size_t(FrameCost::Physics)], 0.25, 1e-4);
    EXPECT_NEAR(s.share[size_t(FrameCost::Draw)], 0.75, 1e-4);
    EXPECT_EQ(s.share[size_t(FrameCost::Update)], 0.0f);
}

TEST(FrameStats, OnlyTheLastFourSecondsCount) {
    FrameStats stats;
    double t = 0.0;
    for (size_t i = 0; i < FrameStats::kWindow; ++i, t += 100.0) { // a slow start, then...
        stats.BeginFrame(At(t));
        stats.EndFrame(At(t + 1.0));
    }
    for (size_t i = 0; i < FrameStats::kWindow; ++i, t += 10.0) { // ...a window of 10 ms frames
        stats.BeginFrame(At(t));
        stats.EndFrame(At(t + 1.0));
    }
    stats.BeginFrame(At(t));
    const FrameStats::Summary s = stats.Summarize();
    EXPECT_EQ(s.frames, FrameStats::kWindow);
    EXPECT_NEAR(s.frameMs, 10.0, 1e-3);
    EXPECT_NEAR(s.frameP99Ms, 10.0, 1e-3);
    EXPECT_EQ(FrameStats().Summarize().frames, 0u) << "nothing measured, nothing made up";
}

TEST(FrameStats, TheSceneTimesItsSystemsByTheirCost) {
    engine::EngineConfig config;
    config.deterministic = true;
    config.platform.video = engine::VideoMode::Null;
    engine::Engine e(config);
    auto busy = [](double ms) {
        const auto until = FrameStats::Clock::now() + std::chrono::duration_cast<FrameStats::Clock::duration>(Ms(ms));
        while (FrameStats::Clock::now() < until) {
        }
    };
    e.scene().AddSystem(engine::FramePhase::FixedUpdate, 50, [&] { busy(3.0); });               // physics by its phase
    e.scene().AddSystem(engine::FramePhase::Render, 50, FrameCost::Ui, [&] { busy(3.0); });     // told otherwise
    for (int i = 0; i < 5; ++i) e.Tick(1.0f / 60.0f);
    const FrameStats::Summary s = e.scene().frameStats().Summarize();
    // Lower bounds only: each system runs at least its 3 ms, however busy the machine is.
    EXPECT_EQ(s.frames, 5u);
    EXPECT_GE(s.workMs, 6.0f);
    EXPECT_GE(s.meanMs[size_t(FrameCost::Physics)], 3.0f);
    EXPECT_GE(s.meanMs[size_t(FrameCost::Ui)], 3.0f);
}

} // namespace
