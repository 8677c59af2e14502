/*
 * Simulates rewarded ads with a single slot that goes from Empty through Loading and Ready to
 * Showing, and back to Empty. The public calls start an operation and note its frame; Poll reports
 * the outcome to the listener on a later frame, so no handler runs inside the call that caused it.
 * Within one Poll, initialisation is settled before a load, and a load before a show. The slot is
 * emptied before a failed load or the end of a video is reported, so that handler can ask for the
 * next load at once.
 */
#include "services/local/LocalAdNetwork.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "services/local/RewardedVideoOverlay.h"
#include "services/platform/DeviceReachability.h"

namespace slowshot {

// The seed is read from the member because the parameter has been moved from by then; this relies
// on settings_ being declared before random_.
LocalAdNetwork::LocalAdNetwork(AdNetworkSettings settings, const DeviceReachability& device,
                               const engine::Time& time, engine::Scene* scene)
    : settings_(std::move(settings)), device_(device), time_(time), scene_(scene), random_(settings_.seed) {}

LocalAdNetwork::~LocalAdNetwork() {
    if (engine::GameObject* g = overlay_.Get(); g && scene_) scene_->Destroy(g);
}

bool LocalAdNetwork::IsWellFormedSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    // The cast matters: isalnum is undefined for a negative char, which bytes above 127 can be.
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

void LocalAdNetwork::Initialize(const std::string& sdkKey, std::function<void()> onInitialized) {
    // A real SDK refuses a bad key; this one only needs it to look right, so a missing key is
    // a warning and the local network starts anyway.
    if (!IsWellFormedSdkKey(sdkKey))
        engine::Log::Info("Ad network: the SDK key (ads.sdkKey in services.json) is not 86 letters, digits, "
                             "'-' or '_'; the local network starts without one");
    onInitialized_ = std::move(onInitialized);
    initFrame_ = time_.frameCount;
    initPending_ = true;
}

void LocalAdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    // The slot is shared by all ad units, so a request for a different unit is dropped too while
    // one is loading or ready.
    if (slot_ == Slot::Loading || slot_ == Slot::Ready) return;
    if (slot_ == Slot::Showing) return; // the next load starts once the video is hidden
    slot_ = Slot::Loading;
    adUnit_ = adUnitId;
    loadFrame_ = time_.frameCount;
    loadDueAt_ = time_.realtimeSinceStartup + settings_.loadLatencySeconds;
}

bool LocalAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    return slot_ == Slot::Ready && adUnit_ == adUnitId;
}

void LocalAdNetwork::ShowRewardedAd(const std::string& adUnitId) {
    if (!IsRewardedAdReady(adUnitId)) {
        // The slot is left alone, so a load under way goes on; Poll reports the failure on a later
        // frame.
        displayFailPending_ = true;
        displayFailFrame_ = time_.frameCount;
        displayFailAd_ = AdInfo{adUnitId, kFormat, "", "", 0.0};
        return;
    }
    slot_ = Slot::Showing;
    playback_ = std::make_shared<RewardedVideoPlayback>(settings_.videoSeconds);
    showFrame_ = time_.frameCount;
    displayedReported_ = false;
    if (scene_) {
        engine::GameObject* g = scene_->CreateObject("[RewardedVideoOverlay]");
        g->AddComponent<RewardedVideoOverlay>()->Bind(playback_);
        scene_->DontDestroyOnLoad(g);
        overlay_ = g;
    }
}

void LocalAdNetwork::FinishLoad() {
    // Copied because a handler may call LoadRewardedAd, which overwrites adUnit_ while the
    // handler's argument is still in use.
    const std::string unit = adUnit_;
    auto fail = [&](int code, const char* message) {
        slot_ = Slot::Empty;
        if (listener_.onLoadFailed) listener_.onLoadFailed(unit, AdError{code, message});
    };
    if (!initialized_) return fail(kErrorNotInitialized, "The SDK is not initialised");
    if (!device_.IsReachable()) return fail(kErrorNoNetwork, "No network connection");
    if (!settings_.available) return fail(kErrorNoNetwork, "The ad server cannot be reached");
    // The draw can return 1 exactly, so a fill rate of 1 never asks it.
    const bool filled = settings_.fillRate >= 1.0 || (settings_.fillRate > 0.0 && random_.Value() < float(settings_.fillRate));
    // At a fill rate of 0.25 a draw of 0.2 fills and one of 0.25 does not; a rate of 0 fails
    // without drawing.
    if (!filled) return fail(kErrorNoFill, "No fill");
    slot_ = Slot::Ready;
    ad_ = AdInfo{unit, kFormat, kNetworkName, "",
                 double(random_.Range(float(settings_.revenueMin), float(settings_.revenueMax)))};
    if (listener_.onLoaded) listener_.onLoaded(unit, ad_);
}

void LocalAdNetwork::FinishShow() {
    if (engine::GameObject* g = overlay_.Get(); g && scene_) scene_->Destroy(g);
    overlay_.Reset();
    playback_.reset();
    slot_ = Slot::Empty;
    const AdInfo ad = ad_;
    if (listener_.onHidden) listener_.onHidden(ad);
}

void LocalAdNetwork::Poll(const engine::Time& time) {
    if (initPending_ && time.frameCount > initFrame_) {
        initPending_ = false;
        initialized_ = true;
        // Moved out before it runs, so a handler that calls Initialize again can store a new
        // callback.
        if (auto done = std::move(onInitialized_)) done();
    }
    // Both tests must pass: a latency of 0 still waits for the next frame, and 1.5 seconds asked
    // for at 10.0 ends on the first Poll at 11.5 or later.
    if (slot_ == Slot::Loading && time.frameCount > loadFrame_ && time.realtimeSinceStartup >= loadDueAt_)
        FinishLoad();
    if (displayFailPending_ && time.frameCount > displayFailFrame_) {
        displayFailPending_ = false;
        if (listener_.onDisplayFailed)
            listener_.onDisplayFailed(AdError{kErrorNotReady, "No rewarded video is loaded"}, displayFailAd_);
    }
    if (slot_ != Slot::Showing || time.frameCount <= showFrame_) return;

    // This copy keeps the playback alive after FinishShow resets the member, and shows below
    // whether the handlers changed it.
    std::shared_ptr<RewardedVideoPlayback> playback = playback_;
    if (!displayedReported_) {
        // Set before the handlers run, so a Poll made from one of them does not report the display
        // and its revenue twice.
        displayedReported_ = true;
        if (listener_.onDisplayed) listener_.onDisplayed(ad_);
        for (const auto& paid : listener_.onRevenuePaid)
            if (paid) paid(ad_);
        if (playback_ != playback) return; // a handler ended the show
    }
    // The overlay went away without the network (the scene was cleared): the video ends.
    if (!overlay_.IsUnset() && !overlay_.Get()) playback->Close();
    for (int clicks = playback->TakeClicks(); clicks > 0; --clicks)
        if (listener_.onClicked) listener_.onClicked(ad_);
    // Advance stands first in the condition so that the video moves on even when no reward handler
    // is set.
    if (playback->Advance(time.unscaledDeltaTime) && listener_.onRewardReceived) listener_.onRewardReceived(ad_);
    // A watched video with no end card closes in the same Poll as its reward (headless runs).
    if (playback->state() == RewardedVideoPlayback::State::Closed) FinishShow();
}

} // namespace slowshot
