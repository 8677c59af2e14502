#pragma once
// Developer shortcuts for the rewarded videos: V asks for a video as a reward panel does,
// through GameManager::ShowVideoReward (a watched one pays 100 coins), O switches the
// local device's network off and on. `--ads-debug-video-at=S` makes the same request at S
// seconds of game time (screenshots of the overlay).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine { class Engine; }

namespace slowshot {

class VideoAdDebugKeys : public engine::Component {
public:
    static constexpr int kRewardCoins = 100;
    /// Game seconds at which to ask once for a video; negative: never.
    double requestAtSeconds = -1.0;

    static void Reflect(engine::TypeBuilder<VideoAdDebugKeys>& t) {
        t.Field("requestAtSeconds", &VideoAdDebugKeys::requestAtSeconds);
    }

    /// Adds the keys to the scene, kept across loads; they ask once at the time the local
    /// services were started with (`--ads-debug-video-at=S`). Call after StartServices.
    static void AddTo(engine::Engine& engine);

    /// Asks for a video as a reward panel would.
    void RequestVideo();

protected:
    void Update() override;

private:
    bool online_ = true;
};

} // namespace slowshot
