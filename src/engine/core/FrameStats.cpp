/*
 * Records frame timings in a fixed ring of kWindow slots and reduces them to averages, a
 * percentile and shares of work. Each frame runs BeginFrame, then any number of Add calls, then
 * EndFrame, which turns the accumulated costs into one slot. The next BeginFrame goes back to that
 * slot to fill in its full duration.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>

namespace engine {

namespace {
float Ms(FrameStats::Clock::duration d) { return std::chrono::duration<float, std::milli>(d).count(); }
} // namespace

void FrameStats::BeginFrame(Clock::time_point now) {
    if (started_ && count_ > 0) {
        // The frame before ends where this one starts: presenting and waiting count.
        Frame& last = frames_[(next_ + kWindow - 1) % kWindow];
        // next_ has already moved past the finished frame, so its slot is one back; adding kWindow
        // first keeps the unsigned index from wrapping below zero, and next_ = 0 gives slot 239.
        last.frameMs = Ms(now - lastStart_);
    }
    lastStart_ = frameStart_ = now;
    started_ = true;
    current_.fill(Clock::duration::zero());
}

void FrameStats::EndFrame(Clock::time_point now) {
    Frame& f = frames_[next_];
    f.workMs = Ms(now - frameStart_);
    f.frameMs = f.workMs; // until the next frame starts
    for (size_t i = 0; i < current_.size(); ++i) f.costMs[i] = Ms(current_[i]);
    next_ = (next_ + 1) % kWindow;
    count_ = std::min(count_ + 1, kWindow);
}

FrameStats::Summary FrameStats::Summarize() const {
    Summary s;
    s.frames = count_;
    if (count_ == 0) return s;
    std::array<float, kWindow> times{};
    float frame = 0.0f, work = 0.0f;
    std::array<float, size_t(FrameCost::Count)> costs{};
    for (size_t i = 0; i < count_; ++i) {
        // Walks from oldest to newest: with 3 frames stored and next_ = 3 it reads slots 0, 1, 2;
        // once the ring is full it starts at next_, the slot to be overwritten next.
        const Frame& f = frames_[(next_ + kWindow - count_ + i) % kWindow];
        times[i] = f.frameMs;
        frame += f.frameMs;
        work += f.workMs;
        for (size_t c = 0; c < costs.size(); ++c) costs[c] += f.costMs[c];
    }
    s.frameMs = frame / float(count_);
    s.workMs = work / float(count_);
    s.fps = s.frameMs > 0.0f ? 1000.0f / s.frameMs : 0.0f;
    // The 99th percentile: the frame that 1 % of the window's frames are slower than.
    const size_t rank = std::min(count_ - 1, size_t(float(count_) * 0.99f));
    // Only the rank needs to be in place, so a full sort is avoided. With 240 frames the rank is
    // 237, leaving two entries after it. The range ends at count_ to keep the unused zeros out.
    std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(rank), times.begin() + std::ptrdiff_t(count_));
    s.frameP99Ms = times[rank];
    float measured = 0.0f;
    for (float c : costs) measured += c;
    for (size_t c = 0; c < costs.size(); ++c) {
        s.meanMs[c] = costs[c] / float(count_);
        // Shares are relative to the summed costs, not to workMs, so they add up to about 1 even
        // when some work was not timed; with nothing measured they stay 0.
        if (measured > 0.0f) s.share[c] = costs[c] / measured;
    }
    return s;
}

const char* FrameStats::Name(FrameCost cost) {
    switch (cost) {
    case FrameCost::Update: return "update";
    case FrameCost::Physics: return "physics";
    case FrameCost::Animation: return "animation";
    case FrameCost::Ui: return "UI";
    case FrameCost::Draw: return "drawing";
    case FrameCost::Count: break;
    }
    return "";
}

} // namespace engine
