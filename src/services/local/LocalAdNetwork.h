#pragma once
// The ad network of this machine: rewarded "videos" played as a full-screen overlay with a
// countdown and a close button. Loads take `loadLatencySeconds` of real time and fill with
// probability `fillRate`; an unavailable network or an unreachable device fails them. A video
// watched to the end earns its reward once; closing it early earns nothing. Each impression
// pays a revenue drawn between revenueMin and revenueMax. With videoSeconds = 0 (headless runs)
// a video is displayed, paid, rewarded and hidden in one Poll.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "services/local/RewardedVideoPlayback.h"
#include "services/local/ServiceSettings.h"
#include "services/platform/AdNetwork.h"

namespace engine { class Scene; class GameObject; }

namespace slowshot {

class DeviceReachability;
class RewardedVideoOverlay;

class LocalAdNetwork : public AdNetwork {
public:
    static constexpr const char* kNetworkName = "LocalVideo";
    static constexpr const char* kPlatformName = "LocalMediation";
    static constexpr const char* kFormat = "REWARDED";
    /// Error codes, as an SDK reports them.
    static constexpr int kErrorNoFill = 204;
    static constexpr int kErrorNoNetwork = -1009;
    static constexpr int kErrorNotInitialized = -5;
    static constexpr int kErrorNotReady = -23;

    /// `scene` gets the overlay while a video plays (nullptr: no overlay, the video still plays).
    LocalAdNetwork(AdNetworkSettings settings, const DeviceReachability& device, const engine::Time& time,
                   engine::Scene* scene);
    ~LocalAdNetwork() override;

    void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return initialized_; }
    void SetRewardedListener(RewardedAdListener listener) override { listener_ = std::move(listener); }
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    std::string CountryCode() const override { return settings_.countryCode; }
    std::string PlatformName() const override { return kPlatformName; }
    void Poll(const engine::Time& time) override;

    AdNetworkSettings& settings() { return settings_; }
    /// The video on screen, if one plays (for the overlay and for tests that press its buttons).
    std::shared_ptr<RewardedVideoPlayback> playback() const { return playback_; }

    /// Whether `key` has the shape of a mediation SDK key: 86 letters, digits, "-" or "_".
    static bool IsWellFormedSdkKey(const std::string& key);

private:
    enum class Slot { Empty, Loading, Ready, Showing };

    void FinishLoad();
    void FinishShow();

    AdNetworkSettings settings_;
    const DeviceReachability& device_;
    const engine::Time& time_;
    engine::Scene* scene_;
    engine::Random random_;
    RewardedAdListener listener_;

    bool initialized_ = false;
    std::function<void()> onInitialized_;
    uint64_t initFrame_ = 0;
    bool initPending_ = false;

    Slot slot_ = Slot::Empty;
    std::string adUnit_;
    AdInfo ad_;
    uint64_t loadFrame_ = 0;
    double loadDueAt_ = 0.0;

    bool displayFailPending_ = false;
    uint64_t displayFailFrame_ = 0;
    AdInfo displayFailAd_;

    std::shared_ptr<RewardedVideoPlayback> playback_;
    uint64_t showFrame_ = 0;
    bool displayedReported_ = false;
    engine::Ref<engine::GameObject> overlay_;
};

} // namespace slowshot
