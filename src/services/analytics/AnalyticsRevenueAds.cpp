/*
 * Reports each paid impression at once and also adds its revenue to a stored total per ad format,
 * sent as one batch when it is large or old enough. SendEvent does the whole job: it reads the
 * total and the last batch's time under the keys from RevenueKey and StampKey, and asks
 * CheckConditionDay about the age. A batch sets the total to zero and the stamp to the present
 * time.
 */
#include "services/analytics/AnalyticsRevenueAds.h"

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"
#include "foundation/ProfileValues.h"
#include "services/platform/PlatformServices.h"

namespace slowshot {

// Any value other than interstitial gets the video name. The texts end up in stored keys, so
// changing one would cut off totals already saved.
const char* AdFormatName(AdFormat format) {
    return format == AdFormat::interstitial ? "interstitial" : "video_rewarded";
}

std::string AnalyticsRevenueAds::RevenueKey(AdFormat type) {
    return std::string(ProfileKeys::revenueAd) + AdFormatName(type);
}

std::string AnalyticsRevenueAds::StampKey(AdFormat type) {
    return std::string(ProfileKeys::time_login_check_rev) + AdFormatName(type);
}

bool AnalyticsRevenueAds::CheckConditionDay(const std::string& stamp, int maxDays) {
    if (stamp.empty()) return false;
    engine::Engine* e = engine::Engine::Current();
    if (!e) return false;
    const std::optional<engine::DateTime> when = engine::DateTime::Parse(stamp, engine::DateTimeKind::Local);
    // An unreadable stamp makes a batch due, and sending that batch writes a fresh stamp over it.
    if (!when) return true;
    // Counting starts at the stamp's midnight: a batch sent at 23:00 on Monday with maxDays = 1 is
    // due again from 00:00 on Tuesday. A clock set back gives negative days, hence not due.
    const double days = e->clock().Now().SecondsSince(when->Date()) / 86400.0;
    return days >= double(maxDays);
}

namespace {
// The eight parameters of both revenue events, in their order.
std::vector<AnalyticsParameter> Parameters(const std::string& adPlatform, const ImpressionData& d,
                                                     double value) {
    return {
        {"ad_platform", adPlatform},
        {"ad_source", d.NetworkName},
        {"ad_unit_name", d.AdUnitIdentifier},
        {"currency", std::string("USD")},
        {"value", value},
        {"placement", d.Placement},
        {"country_code", d.CountryCode},
        {"ad_format", d.AdFormat},
    };
}
} // namespace

void AnalyticsRevenueAds::SendEvent(const ImpressionData& data, AdFormat type) {
    PlatformServices* platform = PlatformServices::Instance();
    engine::Engine* e = engine::Engine::Current();
    if (!platform || !e) return;
    const std::string adPlatform = platform->ads().PlatformName();
    AnalyticsService& analytics = platform->analytics();
    analytics.LogEvent("ad_impression_mediation", Parameters(adPlatform, data, data.Revenue));

    engine::SettingsStore& store = e->settings();
    const std::string now = e->clock().Now().ToString();
    const double cached = store.GetFloat(RevenueKey(type), 0.0f);
    const std::string stamp = store.GetString(StampKey(type), now);
    const bool dayDue = CheckConditionDay(stamp, ReadStoredInt(store, TunedInts::MAX_DAY_SEND_REVENUE));
    // With 0.75 stored and 0.5 earned the total is 1.25: a minimum of 1 sends 1.25 as one batch, a
    // minimum of 2 stores it for later. A total equal to the minimum is enough.
    const double total = cached + data.Revenue;
    const StoredInt& least = TunedInts::MIN_VALUE_REVENUE;
    // Saved at once, like every writer of the profile: a kill must neither lose the revenue
    // gathered nor send a batch twice.
    if (!dayDue && total < ReadStoredFloat(store, least.key, float(least.fallback), float(least.min), float(least.max))) {
        store.SetFloat(RevenueKey(type), float(total));
        store.Save();
        return;
    }
    analytics.LogEvent("ad_impression_threshold", Parameters(adPlatform, data, total));
    store.SetFloat(RevenueKey(type), 0.0f);
    store.SetString(StampKey(type), now);
    store.Save();
}

} // namespace slowshot
