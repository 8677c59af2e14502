/*
 * Asks for rewarded videos and toggles the device's network from the keyboard, for debugging.
 * Update polls the keys and the one timed request, and both ways of asking end in RequestVideo,
 * which pays only from the callback it hands to the game manager.
 */
#include "ui/panels/VideoAdDebugKeys.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "foundation/RxManager.h"
#include "services/platform/PlatformServices.h"

namespace slowshot {

void VideoAdDebugKeys::AddTo(engine::Engine& engine) {
    engine::GameObject* keys = engine.scene().CreateObject("[VideoAdDebugKeys]");
    VideoAdDebugKeys* k = keys->AddComponent<VideoAdDebugKeys>();
    // Without the platform services the time stays at -1, and only the V key asks.
    if (PlatformServices* platform = PlatformServices::Instance())
        k->requestAtSeconds = platform->settings().debugVideoAtSeconds;
    engine.scene().DontDestroyOnLoad(keys);
}

void VideoAdDebugKeys::RequestVideo() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    engine::Log::Info("Debug: asking for a rewarded video");
    gm->ShowVideoReward(
        [] {
            engine::Log::Info("Debug: video watched, " + std::to_string(kRewardCoins) + " coins paid");
            if (GameManager* g = GameManager::Instance()) g->AddMoneyTween(kRewardCoins);
        },
        FirebaseManager::RewardFor::AddCoin);
}

void VideoAdDebugKeys::Update() {
    if (requestAtSeconds >= 0.0 && time().time >= requestAtSeconds) {
        // Cleared before the request, so later frames do not ask again.
        requestAtSeconds = -1.0;
        RequestVideo();
    }
    const engine::Input& input = engine().platform().input();
    if (input.GetKeyDown('v')) RequestVideo();
    if (input.GetKeyDown('o')) {
        PlatformServices* platform = PlatformServices::Instance();
        // The new state is the opposite of what the device reports now, not of the last key press;
        // log and notice follow only if the change is accepted.
        online_ = !(platform && platform->reachability().IsReachable());
        if (platform && platform->SetDeviceReachable(online_)) {
            engine::Log::Info(online_ ? "Debug: network on" : "Debug: network off");
            RxManager::ActionNotice.Publish(online_ ? "Network on" : "Network off");
        }
    }
}

} // namespace slowshot
