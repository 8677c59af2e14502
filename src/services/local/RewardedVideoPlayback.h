#pragma once
// What a playing rewarded video is doing: the countdown, the close button and the end card.
// Shared by the local ad network (which advances it and reports the callbacks) and the
// overlay on screen (which draws it and forwards the player's taps), so neither holds a
// pointer into the other.
#include <cmath>

namespace slowshot {

class RewardedVideoPlayback {
public:
    enum class State { Playing, EndCard, Closed };

    /// Seconds the end card ("Reward earned") stays up after a watched video, unless closed.
    static constexpr double kEndCardSeconds = 1.0;

    explicit RewardedVideoPlayback(double videoSeconds)
        : duration_(videoSeconds), remaining_(videoSeconds), endCard_(videoSeconds > 0.0 ? kEndCardSeconds : 0.0) {}

    State state() const { return state_; }
    double duration() const { return duration_; }
    double remaining() const { return remaining_; }
    /// The whole seconds the countdown shows: 5, 4, ... 1 while playing.
    int SecondsShown() const { return int(std::ceil(remaining_)); }
    /// 0 at the start of the video, 1 at its end.
    float Progress() const { return duration_ > 0.0 ? float(1.0 - remaining_ / duration_) : 1.0f; }
    /// Whether the player watched to the end (and so earned the reward).
    bool completed() const { return completed_; }
    bool closedEarly() const { return state_ == State::Closed && !completed_; }

    /// The close button. While playing it ends the video without the reward.
    void Close() {
        if (state_ != State::Closed) state_ = State::Closed;
    }
    /// A tap on the video itself (the advertiser's link).
    void Click() { if (state_ != State::Closed) ++clicks_; }
    /// Clicks not yet reported; reporting takes them.
    int TakeClicks() { int n = clicks_; clicks_ = 0; return n; }

    /// Advances by `seconds` of real time. True exactly once: when the countdown reaches its end.
    bool Advance(double seconds) {
        if (state_ == State::Playing) {
            remaining_ -= seconds;
            if (remaining_ > 0.0) return false;
            remaining_ = 0.0;
            completed_ = true;
            state_ = endCard_ > 0.0 ? State::EndCard : State::Closed;
            return true;
        }
        if (state_ == State::EndCard) {
            endCard_ -= seconds;
            if (endCard_ <= 0.0) state_ = State::Closed;
        }
        return false;
    }

private:
    double duration_;
    double remaining_;
    double endCard_;
    State state_ = State::Playing;
    bool completed_ = false;
    int clicks_ = 0;
};

} // namespace slowshot
