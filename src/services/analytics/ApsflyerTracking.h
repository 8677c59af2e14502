#pragma once
// The rewarded-video funnel as the attribution service sees it.
#include <string>

namespace slowshot {

struct ApsflyerTracking {
    /// Sends `eventName` with an empty map of values.
    static void SendEventApsflyer(const std::string& eventName);
    /// A reward panel asks for a video: "af_rewarded_ad_eligible".
    static void SendEventShowReward() { SendEventApsflyer("af_rewarded_ad_eligible"); }
    /// A rewarded video finished loading: "af_rewarded_api_called".
    static void SendEventLoadedReward() { SendEventApsflyer("af_rewarded_api_called"); }
    /// A rewarded video is on screen: "af_rewarded_ad_displayed".
    static void SendEventDisplayReward() { SendEventApsflyer("af_rewarded_ad_displayed"); }
};

} // namespace slowshot
