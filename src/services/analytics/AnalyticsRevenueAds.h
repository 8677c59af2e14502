#pragma once
// Ad revenue per paid impression: a real-time event for each, and a batched event once the
// revenue gathered since the last batch reaches "MIN_VALUE_REVENUE" US dollars, or at the
// first impression on or after the "MAX_DAY_SEND_REVENUE"-th midnight since the last batch.
// The gathered revenue and the last batch's time persist in the settings store.
#include <string>

namespace slowshot {

/// The ad formats; the name is part of two settings keys ("revenueAdvideo_rewarded").
enum class AdFormat { interstitial = 0, video_rewarded = 1 };
const char* AdFormatName(AdFormat format);

/// One paid ad impression.
struct ImpressionData {
    std::string CountryCode;
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string Placement;
    double Revenue = 0.0; ///< US dollars
    std::string AdFormat; ///< "video_reward" for a rewarded video
};

struct AnalyticsRevenueAds {
    /// Reports one impression: "ad_impression_mediation" now, "ad_impression_threshold" when a batch is due.
    static void SendEvent(const ImpressionData& data, AdFormat type);
    /// Whether at least `maxDays` whole days (fractions count) passed from the midnight that
    /// began the date of `stamp` (local date-time text) to now. An empty stamp: false; one
    /// that does not parse: true.
    static bool CheckConditionDay(const std::string& stamp, int maxDays);

    static std::string RevenueKey(AdFormat type);
    static std::string StampKey(AdFormat type);
};

} // namespace slowshot
