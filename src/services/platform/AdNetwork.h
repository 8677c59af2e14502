#pragma once
// The ad mediation SDK as the game uses it: rewarded videos only, one ad unit at a time.
// Calls are made on the main thread; callbacks arrive from Poll() (see PlatformService.h).
#include <functional>
#include <string>
#include <vector>

#include "services/platform/PlatformService.h"

namespace slowshot {

/// What the SDK reports about one ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string format;       ///< the SDK's own format name ("REWARDED")
    std::string networkName;  ///< the network that filled the ad
    std::string placement;
    double revenue = 0.0;     ///< US dollars paid for the impression; 0 before it is shown
};

struct AdError {
    int code = 0;
    std::string message;
};

/// The rewarded-video callbacks. Any of them may be left empty.
struct RewardedAdListener {
    std::function<void(const std::string& adUnitId, const AdInfo&)> onLoaded;
    std::function<void(const std::string& adUnitId, const AdError&)> onLoadFailed;
    std::function<void(const AdError&, const AdInfo&)> onDisplayFailed;
    std::function<void(const AdInfo&)> onDisplayed;
    std::function<void(const AdInfo&)> onClicked;
    /// The video left the screen, watched to the end or closed early.
    std::function<void(const AdInfo&)> onHidden;
    /// The player watched long enough to earn the reward. Comes before onHidden.
    std::function<void(const AdInfo&)> onRewardReceived;
    /// Each paid impression calls every handler, in order.
    std::vector<std::function<void(const AdInfo&)>> onRevenuePaid;
};

class AdNetwork : public PlatformService {
public:
    /// Starts the SDK; `onInitialized` runs once, from a later Poll.
    virtual void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    /// Replaces the rewarded-video callbacks.
    virtual void SetRewardedListener(RewardedAdListener listener) = 0;
    /// Starts loading one rewarded video for the ad unit; answers with onLoaded or onLoadFailed.
    /// A load asked for while one is loading or loaded is ignored.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    /// Shows the loaded video; onDisplayFailed when none is loaded or one is already showing.
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    /// Country of the SDK's configuration (ISO 3166 alpha-2), for revenue reports.
    virtual std::string CountryCode() const = 0;
    /// The mediation platform's fixed name, sent as "ad_platform".
    virtual std::string PlatformName() const = 0;
};

} // namespace slowshot
