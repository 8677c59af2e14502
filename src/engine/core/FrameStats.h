#pragma once
// Where a frame's time goes, over the last few seconds: the frame time (start of one frame to
// the start of the next, so waiting for the display counts) with its mean and 99th percentile,
// and the share of the frame's work spent in update, physics, animation, UI and drawing.
// The scene times each of its phases and systems into one of those costs; nothing allocates
// once constructed.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace engine {

/// What a piece of the frame's work counts as.
enum class FrameCost : uint8_t { Update, Physics, Animation, Ui, Draw, Count };

class FrameStats {
public:
    using Clock = std::chrono::steady_clock;
    /// Frames kept: four seconds at 60 frames per second.
    static constexpr size_t kWindow = 240;

    struct Summary {
        float fps = 0.0f;
        float frameMs = 0.0f;    ///< mean frame time
        float frameP99Ms = 0.0f; ///< 99th percentile of the frame time
        float workMs = 0.0f;     ///< mean time the frame's work took
        std::array<float, size_t(FrameCost::Count)> share{}; ///< of the work, 0-1
        std::array<float, size_t(FrameCost::Count)> meanMs{}; ///< mean time per frame of each cost
        size_t frames = 0;
    };

    /// Marks the start of a frame: the time since the last start is the last frame's time.
    void BeginFrame(Clock::time_point now);
    void Add(FrameCost cost, Clock::duration d) { current_[size_t(cost)] += d; }
    /// Marks the end of a frame's work.
    void EndFrame(Clock::time_point now);
    /// The last kWindow frames (fewer at start-up).
    Summary Summarize() const;
    static const char* Name(FrameCost cost);

private:
    struct Frame {
        float frameMs = 0.0f;
        float workMs = 0.0f;
        std::array<float, size_t(FrameCost::Count)> costMs{};
    };
    std::array<Frame, kWindow> frames_{};
    size_t next_ = 0, count_ = 0;
    std::array<Clock::duration, size_t(FrameCost::Count)> current_{};
    Clock::time_point frameStart_{}, lastStart_{};
    bool started_ = false;
};

/// Adds the time from construction to destruction to one cost.
class FrameCostTimer {
public:
    FrameCostTimer(FrameStats& stats, FrameCost cost) : stats_(stats), cost_(cost), start_(FrameStats::Clock::now()) {}
    ~FrameCostTimer() { stats_.Add(cost_, FrameStats::Clock::now() - start_); }
    FrameCostTimer(const FrameCostTimer&) = delete;
    FrameCostTimer& operator=(const FrameCostTimer&) = delete;

private:
    FrameStats& stats_;
    FrameCost cost_;
    FrameStats::Clock::time_point start_;
};

} // namespace engine
