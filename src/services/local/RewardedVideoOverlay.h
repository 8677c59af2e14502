#pragma once
// The full-screen overlay of a local rewarded video: a dimmed screen, the "video" panel with
// its countdown and progress bar, and a close button. It draws the shared playback state and
// forwards the player's taps to it; the local ad network advances the state and reports the
// ad callbacks. Destroyed by the network when the video is hidden.
#include <memory>

#include "engine/core/Component.h"
#include "services/local/RewardedVideoPlayback.h"

namespace services {

class RewardedVideoOverlay : public engine::Component {
public:
    void Bind(std::shared_ptr<RewardedVideoPlayback> playback) { playback_ = std::move(playback); }
    const std::shared_ptr<RewardedVideoPlayback>& playback() const { return playback_; }

private:
    std::shared_ptr<RewardedVideoPlayback> playback_;
};

} // namespace services
