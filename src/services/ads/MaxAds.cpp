/*
 * Turns the ad network's callbacks into a loop of loading, showing and reloading one rewarded ad
 * unit. Start initialises the network, and its answer installs the listener and asks for the first
 * video. Load results steer the retry counter and the waiting routine; display results mute or
 * restore the sound and ask for the next video. ShowRewardedAd keeps the pay-out action, which
 * OnRewardReceived runs when the network grants the reward.
 */
#include "services/ads/MaxAds.h"

#include <charconv>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"
#include "services/analytics/AnalyticsRevenueAds.h"
#include "services/analytics/ApsflyerTracking.h"
#include "services/analytics/FirebaseManager.h"
#include "services/platform/PlatformServices.h"

namespace slowshot {

void MaxAds::Reflect(engine::TypeBuilder<MaxAds>& t) {
    t.Field("AndroidRewardedAdUnitId", &MaxAds::AndroidRewardedAdUnitId)
        .Field("IOSRewardedAdUnitId", &MaxAds::IOSRewardedAdUnitId);
}

const std::string& MaxAds::RewardedAdUnitId() const {
#if defined(__ANDROID__)
    return AndroidRewardedAdUnitId;
#else
    return IOSRewardedAdUnitId;
#endif
}

AdNetwork* MaxAds::Network() {
    PlatformServices* platform = PlatformServices::Instance();
    return platform ? &platform->ads() : nullptr;
}

void MaxAds::Start() {
    PlatformServices* platform = PlatformServices::Instance();
    if (!platform) return;
    platform->ads().Initialize(platform->settings().ads.sdkKey, [self = engine::Ref<MaxAds>(this)] {
        if (MaxAds* ads = self.Get()) ads->OnSdkInitialized();
    });
}

void MaxAds::OnSdkInitialized() {
    initialized_ = true;
    // Callbacks hold a Ref: after this manager is gone they do nothing.
    const engine::Ref<MaxAds> self(this);
    // The wrapper swallows whatever arguments a callback brings, so one form fits listeners of
    // different signatures. The revenue callbacks need their AdInfo and are therefore written out.
    auto with = [self](auto fn) {
        return [self, fn](auto&&...) {
            if (MaxAds* ads = self.Get()) (ads->*fn)();
        };
    };
    RewardedAdListener l;
    l.onLoaded = with(&MaxAds::OnLoaded);
    l.onLoadFailed = with(&MaxAds::OnLoadFailed);
    l.onDisplayFailed = with(&MaxAds::OnDisplayFailed);
    l.onDisplayed = with(&MaxAds::OnDisplayed);
    l.onClicked = [](const AdInfo&) { engine::Log::Info("Rewarded video clicked"); };
    l.onHidden = with(&MaxAds::OnHidden);
    l.onRewardReceived = with(&MaxAds::OnRewardReceived);
    // Two listeners for one payment: the first sends the plain impression event, the second feeds
    // the batching in AnalyticsRevenueAds.
    l.onRevenuePaid.push_back([self](const AdInfo& ad) {
        if (MaxAds* ads = self.Get()) ads->ReportImpression(ad);
    });
    l.onRevenuePaid.push_back([self](const AdInfo& ad) {
        if (MaxAds* ads = self.Get()) ads->ReportRevenue(ad);
    });
    Network()->SetRewardedListener(std::move(l));
    // Comes after the listener is set, or the result of this first load could go unheard.
    LoadRewardedAd();
}

void MaxAds::LoadRewardedAd() {
    if (AdNetwork* network = Network()) network->LoadRewardedAd(RewardedAdUnitId());
}

bool MaxAds::IsRewardedAdReady() {
    AdNetwork* network = Network();
    return initialized_ && network && network->IsRewardedAdReady(RewardedAdUnitId());
}

void MaxAds::ShowRewardedAd(std::function<void()> onSuccess) {
    // Replaced before the readiness test, so the action of an earlier request is dropped even when
    // no video is shown.
    videoRewardSuccess = std::move(onSuccess);
    if (!IsRewardedAdReady()) return;
    engine::SettingsStore& store = engine().settings();
    // Restarts the count that CheckInternetPlayMap compares with its threshold, and saves it
    // before the video takes the screen.
    store.SetInt(ProfileKeys::NumberInterFail, 0);
    store.Save();
    Network()->ShowRewardedAd(RewardedAdUnitId());
}

void MaxAds::SetTimeDelayLoadVideo(const std::string& config) {
    if (config.empty()) return;
    MaxAds* ads = Instance();
    if (!ads) return;
    // The old list goes before parsing starts: if the very first piece is bad, the list stays
    // empty and RetryDelaySeconds uses powers of two.
    ads->timeDelayVideo.clear();
    size_t begin = 0;
    // For "3,6,12" begin takes 0, 2 and 4, giving 3, 6 and 12, then 7, which is past the size of 6
    // and ends the loop. After a trailing comma begin equals the size, and the empty piece fails
    // to parse.
    while (begin <= config.size()) {
        const size_t end = std::min(config.find(',', begin), config.size());
        int value = 0;
        auto [ptr, ec] = std::from_chars(config.data() + begin, config.data() + end, value);
        // A parse that stops short of the piece's end, as in "6s", is refused whole instead of
        // being read as 6.
        if (ec != std::errc() || ptr != config.data() + end) break;
        ads->timeDelayVideo.push_back(value);
        begin = end + 1;
    }
}

double MaxAds::RetryDelaySeconds(int failures) const {
    // The exponent is held to 0 to 6, so the delay runs from 1 to 64 seconds; 3 failures give 8.
    if (timeDelayVideo.empty()) return double(1 << std::min(6, std::max(0, failures)));
    // The failure count is itself the index, held inside the list: with the built-in list 1 picks
    // 4 seconds, and 5 or more picks the last entry, 64.
    const int i = std::clamp(failures, 0, int(timeDelayVideo.size()) - 1);
    return timeDelayVideo[size_t(i)];
}

void MaxAds::OnLoaded() {
    ApsflyerTracking::SendEventLoadedReward();
    rewardedRetryAttempt = 0;
}

void MaxAds::OnLoadFailed() {
    rewardedRetryAttempt += 1;
    const int n = rewardedRetryAttempt;
    if (FirebaseManager* firebase = FirebaseManager::Instance()) firebase->LogLoadVideoFail(n);
    // Stops a retry still waiting before starting another, so one failure cannot leave two loads
    // scheduled.
    StopRoutine(retry_);
    retry_ = StartRoutine(LoadAfter(RetryDelaySeconds(n)));
}

engine::Routine MaxAds::LoadAfter(double seconds) {
    co_await engine::WaitForSeconds(seconds); // game time: a paused game delays the retry
    // Cleared before loading: a failure reported from within the load call would otherwise make
    // OnLoadFailed stop the very routine that is running.
    retry_ = {};
    LoadRewardedAd();
}

void MaxAds::OnDisplayed() {
    ApsflyerTracking::SendEventDisplayReward();
    SetMasterVolume(0.0f);
}

void MaxAds::OnHidden() {
    LoadRewardedAd();
    SetMasterVolume(1.0f);
}

// No volume change here, since the mute is applied in OnDisplayed.
void MaxAds::OnDisplayFailed() { LoadRewardedAd(); }

void MaxAds::OnRewardReceived() {
    // Copied: the pay-out may ask for the next video, which replaces the kept action.
    if (std::function<void()> payout = videoRewardSuccess) payout();
}

void MaxAds::ReportImpression(const AdInfo& ad) {
    PlatformServices* platform = PlatformServices::Instance();
    if (!platform) return;
    platform->analytics().LogEvent("ad_impression", {
        {"ad_platform", platform->ads().PlatformName()},
        {"ad_source", ad.networkName},
        {"ad_unit_name", ad.adUnitIdentifier},
        {"ad_format", ad.format},
        {"value", ad.revenue},
        {"currency", std::string("USD")},
    });
}

void MaxAds::ReportRevenue(const AdInfo& ad) {
    PlatformServices* platform = PlatformServices::Instance();
    ImpressionData data;
    data.AdFormat = "video_reward";
    data.AdUnitIdentifier = ad.adUnitIdentifier;
    data.CountryCode = platform ? platform->ads().CountryCode() : "";
    data.NetworkName = ad.networkName;
    data.Placement = ad.placement;
    data.Revenue = ad.revenue;
    AnalyticsRevenueAds::SendEvent(data, AdFormat::video_rewarded);
}

// The volume acts as a switch: the mixer takes decibels, so anything above 0 becomes 0 dB, the
// unchanged level, and the rest becomes silence.
void MaxAds::SetMasterVolume(float volume) {
    // The Master group is the video's alone: the settings' switches use Music and Sound.
    engine().platform().audio().mixer().SetFloat("Master", volume > 0.0f ? 0.0f : engine::AudioMixer::kSilenceDb);
}

} // namespace slowshot
