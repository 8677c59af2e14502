#pragma once
// The game's event bus: one subject per loosely coupled notification, all declared here
// so a reader sees every event the game sends. Delivery is synchronous, in subscription
// order; a value published while nobody listens is lost.
//
// Subscribers that live on an object tie the subscription to it:
//   RxManager::ActionNotice.Subscribe([this](const std::string& m) { Show(m); }).AddTo(this);
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/reactive/Subject.h"

namespace slowshot {

class Checkpoint;

struct RxManager {
    /// The equipped gun changed (gun id); its skin is back to 1.
    static inline engine::Subject<int> SetCurrentGun;
    /// The equipped gun's selected skin changed (the skin number as stored).
    static inline engine::Subject<int> SetCurrentGunSkin;
    /// The selected outfit changed (outfit id): what shows the player's figure follows it.
    static inline engine::Subject<int> SetCurrentOutfit;
    /// Text for the notice pop-up ("Coming Soon!").
    static inline engine::Subject<std::string> ActionNotice;
    /// A sound effect to play, by its resource path.
    static inline engine::Subject<std::string> playAudioE;
    /// Play the click sound.
    static inline engine::Subject<bool> audioClick;
    /// The player entered a checkpoint.
    static inline engine::Subject<engine::Ref<Checkpoint>> AddCheckPoint;
    /// Run this callback behind a screen transition, at its midpoint.
    static inline engine::Subject<std::function<void()>> ActionTranstion;
    /// The player fired (always true).
    static inline engine::Subject<bool> ShotInGame;
    /// Block input for this many seconds.
    static inline engine::Subject<float> ActiveInvisiblePanel;
    /// Whether the daily free coins can be claimed now.
    static inline engine::Subject<bool> CheckCoinDailyFree;
};

} // namespace slowshot
