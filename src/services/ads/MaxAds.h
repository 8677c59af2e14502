#pragma once
// The one door to rewarded videos: keeps one video loaded through the ad network, reloads it
// after each use, retries failed loads with a growing delay, and reports every step to the
// analytics and attribution services. Reward panels go through GameManager::ShowVideoReward.
//
// Cycle: not initialised -> initialised -> loading <-> (failed -> waiting for the retry)
//        -> loaded -> showing -> hidden -> loading.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "foundation/SingletonDontDestroy.h"

namespace slowshot {

class AdNetwork;
struct AdInfo;

class MaxAds : public SingletonDontDestroy<MaxAds> {
public:
    static void Reflect(engine::TypeBuilder<MaxAds>& t);

    /// Rewarded ad unit on Android (scene data).
    std::string AndroidRewardedAdUnitId;
    /// Rewarded ad unit on every other platform (scene data).
    std::string IOSRewardedAdUnitId;

    /// Reload delays in seconds, by retry count. Starts from 2, 4, 8, 16, 32, 64 at each launch.
    std::vector<int> timeDelayVideo{2, 4, 8, 16, 32, 64};
    /// Consecutive failed loads; 0 after a successful load.
    int rewardedRetryAttempt = 0;
    /// What runs when the current video pays out (kept after it runs).
    std::function<void()> videoRewardSuccess;

    /// The ad unit in use: Android's on Android, the other one elsewhere.
    const std::string& RewardedAdUnitId() const;
    /// Whether a rewarded video is loaded for the ad unit in use.
    bool IsRewardedAdReady();
    /// Keeps `onSuccess` (replacing the previous one) and shows the loaded video; when none is
    /// loaded nothing else happens.
    void ShowRewardedAd(std::function<void()> onSuccess);
    /// Replaces timeDelayVideo by a comma-separated list of whole numbers ("3,6,12"); an empty
    /// text changes nothing; the list stops at the first piece that is not a whole number.
    static void SetTimeDelayLoadVideo(const std::string& config);
    /// Seconds of game time to wait before loading again after the `failures`-th failure in a row.
    double RetryDelaySeconds(int failures) const;

    /// Whether the ad network reported its start.
    bool initialized() const { return initialized_; }
    /// Whether a retry is waiting for its delay.
    bool retryPending() const { return bool(retry_); }

protected:
    void Start() override;

private:
    AdNetwork* Network();
    void OnSdkInitialized();
    void LoadRewardedAd();
    void OnLoaded();
    void OnLoadFailed();
    void OnDisplayed();
    void OnHidden();
    void OnDisplayFailed();
    void OnRewardReceived();
    void ReportImpression(const AdInfo& ad);
    void ReportRevenue(const AdInfo& ad);
    void SetMasterVolume(float volume);
    engine::Routine LoadAfter(double seconds);

    bool initialized_ = false;
    engine::RoutineHandle retry_;
};

} // namespace slowshot
