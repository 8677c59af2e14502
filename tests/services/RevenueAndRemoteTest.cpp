// Batched ad revenue (threshold and day window) and the remote fetch writing the tuned keys.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/core/Log.h"
#include "foundation/ProfileValues.h"
#include "services/analytics/AnalyticsRevenueAds.h"
#include "services/analytics/FirebaseManager.h"

using namespace slowshot;

namespace {

// The format string set here is what the events report as ad_format. The settings keys are built
// from the AdFormat value passed to SendEvent instead, hence video_reward in one and
// video_rewarded in the other.
ImpressionData Impression(double revenue) {
    ImpressionData d;
    d.AdFormat = "video_reward";
    d.AdUnitIdentifier = "unit-1";
    d.CountryCode = "US";
    d.NetworkName = "LocalVideo";
    d.Placement = "";
    d.Revenue = revenue;
    return d;
}

// The clock stands still at 23:00, an hour before midnight, so that stamps can be compared as
// exact text and a test crosses into the next day only by advancing the clock itself.
class RevenueTest : public ::testing::Test {
protected:
    ServicesWorld w;
    void SetUp() override {
        w.e().clock().SetFixed(engine::DateTime::FromCivil(2026, 12, 22, 23, 0, 0), 0);
        FirebaseManager::Instance();
        w.Frames(3);
    }
    engine::SettingsStore& store() { return w.e().settings(); }
    // The fallback of -1 keeps a key that was never written apart from the 0 that a sent batch
    // leaves behind.
    float Gathered() { return store().GetFloat("revenueAdvideo_rewarded", -1.0f); }
};

// With the default threshold of 1, the sums run 0.4, 0.8 and 1.1: the first two only add to the
// stored total, and the third passes the limit and sends the whole 1.1 as one event.
TEST_F(RevenueTest, ImpressionsGatherUntilTheThreshold) {
    AnalyticsRevenueAds::SendEvent(Impression(0.4), AdFormat::video_rewarded);
    AnalyticsRevenueAds::SendEvent(Impression(0.4), AdFormat::video_rewarded);
    // The total is stored as a float, so sums are compared with a tolerance.
    EXPECT_NEAR(Gathered(), 0.8f, 1e-6);
    EXPECT_TRUE(w.Events("ad_impression_threshold").empty());
    EXPECT_FALSE(store().HasKey("time_login_check_revvideo_rewarded")); // "now" until the first batch
    AnalyticsRevenueAds::SendEvent(Impression(0.3), AdFormat::video_rewarded);
    const auto batch = w.Events("ad_impression_threshold");
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_NEAR(batch[0]["params"]["value"].get<double>(), 1.1, 1e-6);
    // Sending starts the next batch: the total goes back to exactly 0 and the stamp takes the
    // current time, from which the day window is then counted.
    EXPECT_EQ(Gathered(), 0.0f);
    EXPECT_EQ(store().GetString("time_login_check_revvideo_rewarded"), "2026-12-22 23:00:00");
    // Every impression has its real-time event, with the eight parameters in order.
    const auto live = w.Events("ad_impression_mediation");
    ASSERT_EQ(live.size(), 3u);
    // The real-time event carries its own impression's 0.3, not the gathered 1.1.
    EXPECT_EQ(live[2]["params"].dump(),
              R"({"ad_platform":"LocalMediation","ad_source":"LocalVideo","ad_unit_name":"unit-1","currency":"USD",)"
              R"("value":0.3,"placement":"","country_code":"US","ad_format":"video_reward"})");
    // Only names and order are compared for the batch, since its value is a float sum already
    // checked with a tolerance.
    std::vector<std::string> names;
    for (const auto& [k, v] : batch[0]["params"].items()) names.push_back(k);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "currency", "value",
                                               "placement", "country_code", "ad_format"}));
}

// The window runs from the midnight that began the stamp's day, not from the stamp's own time.
// After a batch at 23:00, 23:30 is 23.5 hours in and too early, while 00:01 is just over 24 hours
// in and due, although only 61 minutes have passed.
TEST_F(RevenueTest, DayWindowSendsAfterTheFollowingMidnightWhateverTheSize) {
    // A single impression above the threshold goes out at once, which sets the stamp the rest of
    // the test counts from.
    AnalyticsRevenueAds::SendEvent(Impression(1.5), AdFormat::video_rewarded); // batch at 23:00
    ASSERT_EQ(w.Events("ad_impression_threshold").size(), 1u);
    w.e().clock().Advance(30 * 60); // 23:30 the same day
    AnalyticsRevenueAds::SendEvent(Impression(0.01), AdFormat::video_rewarded);
    EXPECT_EQ(w.Events("ad_impression_threshold").size(), 1u);
    w.e().clock().Advance(31 * 60); // 00:01 the next day
    AnalyticsRevenueAds::SendEvent(Impression(0.01), AdFormat::video_rewarded);
    const auto batch = w.Events("ad_impression_threshold");
    ASSERT_EQ(batch.size(), 2u);
    // Both small impressions are in the batch: the 0.01 held back at 23:30 and the 0.01 that found
    // the window over.
    EXPECT_NEAR(batch[1]["params"]["value"].get<double>(), 0.02, 1e-6);
    EXPECT_EQ(store().GetString("time_login_check_revvideo_rewarded"), "2026-12-23 00:01:00");
}

// The settings change after the manager has started and still take effect, so neither limit may be
// cached. The total reaches only 2.5 of the tuned 3.0, which leaves the day window as the one
// reason to send.
TEST_F(RevenueTest, TunedThresholdAndWindowAreReadAtUse) {
    store().SetFloat("MIN_VALUE_REVENUE", 3.0f);
    store().SetInt("MAX_DAY_SEND_REVENUE", 2);
    store().SetString("time_login_check_revvideo_rewarded", "2026-12-21 10:00:00");
    AnalyticsRevenueAds::SendEvent(Impression(2.0), AdFormat::video_rewarded); // 1.96 days since 21st 00:00
    EXPECT_TRUE(w.Events("ad_impression_threshold").empty());
    // One more hour makes it exactly 48 since the 21st at 00:00, so a window that is just reached
    // already counts as due.
    w.e().clock().Advance(3600); // 2.0 days
    AnalyticsRevenueAds::SendEvent(Impression(0.5), AdFormat::video_rewarded);
    EXPECT_EQ(w.Events("ad_impression_threshold").size(), 1u);
}

// Elapsed time is compared as a fraction of days, not as a difference of dates: with the clock at
// 23:00 on the 22nd, any time on the 21st counts as 47 hours, or 1.96 days, which is due for one
// day but not for two.
TEST_F(RevenueTest, DayCondition) {
    struct Case { const char* stamp; int days; bool due; };
    const Case cases[] = {
        {"", 1, false},
        {"garbage", 1, true},              // an unreadable stamp counts as due
        {"2026-12-22 00:30:00", 1, false}, // 23 h since that midnight
        {"2026-12-21 23:59:59", 1, true},  // 47 h
        {"2026-12-21 23:59:59", 2, false},
        {"2026-12-22 23:00:00", 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalyticsRevenueAds::CheckConditionDay(c.stamp, c.days), c.due) << c.stamp << " " << c.days;
}

// --- remote fetch ------------------------------------------------------------------------------

constexpr const char* kFetched = R"({"format":1,"values":{
    "TIME_FREE_SPIN": 24, "LEVEL_RATE": ",3,9,", "LEVEL_X2COIN": "7", "COIN_SPIN": "lots",
    "LEGACY_VERSION": "1.0.1", "FORCE_VERSION": "", "NUMBER_DIE_SKIP_VIDEO": 2.5,
    "NUMBER_COIN_FREE_DAILY": 250, "MONEY_RANDOM_COIN_OUTFIT": 99999999999, "PROCESS_IF_WIN_MAP": 4,
    "MIN_VALUE_REVENUE": 3, "MAX_DAY_SEND_REVENUE": 2, "NUMBER_MAP_CHECK_INTERNET": 6,
    "CHECK_INTERNET": ""}})";

// Numbers may arrive as JSON numbers or as text: "7" is taken as 7, while "lots", 2.5 and
// 99999999999, which does not fit 32 bits, are each refused without holding up the other keys.
TEST(RemoteFetch, WritesTheTunedKeysSavesAndRejectsBadValues) {
    ServicesWorld w;
    // The file has to be in the profile before the manager is created, because creating it starts
    // the fetch.
    w.profile().Write("remote_config.json", kFetched);
    engine::SettingsStore& store = w.e().settings();
    // Two of the refused keys get a stored value first, to show that it survives.
    // MONEY_RANDOM_COIN_OUTFIT gets none, to show that a refusal creates no key.
    store.SetInt("COIN_SPIN", 700);
    store.SetInt("NUMBER_DIE_SKIP_VIDEO", 4);
    store.Save();
    engine::LogCapture log;
    FirebaseManager::Instance();
    w.Frames(3);
    EXPECT_FALSE(store.HasKey("TIME_FREE_SPIN")); // the fetch is still on its way
    w.Frames(60);

    EXPECT_EQ(store.GetInt("TIME_FREE_SPIN"), 24);
    EXPECT_EQ(store.GetString("LEVEL_RATE"), ",3,9,");
    EXPECT_EQ(store.GetInt("LEVEL_X2COIN"), 7);
    EXPECT_EQ(store.GetString("LEGACY_VERSION"), "1.0.1");
    EXPECT_TRUE(store.HasKey("FORCE_VERSION"));
    EXPECT_EQ(store.GetInt("NUMBER_COIN_FREE_DAILY"), 250);
    EXPECT_EQ(store.GetInt("PROCESS_IF_WIN_MAP"), 4);
    EXPECT_EQ(store.GetFloat("MIN_VALUE_REVENUE"), 3.0f); // an integer stored as a float
    EXPECT_EQ(store.GetInt("MAX_DAY_SEND_REVENUE"), 2);
    EXPECT_EQ(store.GetInt("NUMBER_MAP_CHECK_INTERNET"), 6);
    EXPECT_TRUE(store.HasKey("CHECK_INTERNET"));
    EXPECT_EQ(store.GetString("CHECK_INTERNET", "unset"), ""); // empty: no feature needs a connection
    // Values that are not whole 32-bit numbers are refused, naming the key; stored values stay.
    EXPECT_EQ(store.GetInt("COIN_SPIN"), 700);
    EXPECT_EQ(store.GetInt("NUMBER_DIE_SKIP_VIDEO"), 4);
    EXPECT_FALSE(store.HasKey("MONEY_RANDOM_COIN_OUTFIT"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "COIN_SPIN = \"lots\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NUMBER_DIE_SKIP_VIDEO = \"2.5\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "MONEY_RANDOM_COIN_OUTFIT"));

    // Saved: a second connection to the same file sees the values.
    auto reader = engine::SettingsStore::Open(store.file());
    EXPECT_EQ(reader->GetInt("TIME_FREE_SPIN"), 24);
    EXPECT_EQ(reader->GetFloat("MIN_VALUE_REVENUE"), 3.0f);
}

// A readable number outside its range is treated differently from an unreadable one: the stored
// key is removed as well, so that readers get the default, where an unreadable value leaves the
// stored one in place.
TEST(RemoteFetch, AValueOutsideItsSaneRangeFallsBackToTheDefault) {
    struct Case { const char* key; const char* value; int fallback; };
    const Case cases[] = {
        {"COIN_SPIN", "-1000000", 500},         // a price that would pay the player
        {"COIN_SPIN", "0", 500},
        {"TIME_FREE_SPIN", "100000", 12},       // eleven years between free spins
        {"PROCESS_IF_WIN_MAP", "0", 5},          // the bar would divide by nothing
        {"NUMBER_DIE_SKIP_VIDEO", "-3", 3},
        {"MONEY_RANDOM_COIN_OUTFIT", "2000000000", 2000},
        {"NUMBER_MAP_CHECK_INTERNET", "-1", 10},
        {"MIN_VALUE_REVENUE", "-5", 1},
        {"MAX_DAY_SEND_REVENUE", "0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        ServicesWorld w;
        // The value is spliced in without quotes, as a JSON number: the first case gives
        // {"COIN_SPIN":-1000000,"LEVEL_X2COIN":7}.
        w.profile().Write("remote_config.json",
                          std::string(R"({"format":1,"values":{")") + c.key + "\":" + c.value + ",\"LEVEL_X2COIN\":7}}");
        engine::SettingsStore& store = w.e().settings();
        // One above the default, 501 for COIN_SPIN, so the key exists before the fetch and its
        // absence afterwards can only come from a removal.
        store.SetInt(c.key, c.fallback + 1); // a sound value of an earlier fetch gives way too
        store.Save();
        engine::LogCapture log;
        FirebaseManager::Instance();
        w.Frames(60);
        EXPECT_EQ(store.GetInt("LEVEL_X2COIN"), 7); // the sound value beside it is taken
        EXPECT_FALSE(store.HasKey(c.key)) << "the default applies";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                                 std::string(c.key) + " = " + c.value + " is outside"))
            << "the warning names the key and the value";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the default " + std::to_string(c.fallback) + " applies"));
        // Read back from the file through a new store: if the removal stayed in memory, the old
        // value would return at the next start.
        EXPECT_FALSE(engine::SettingsStore::Open(store.file())->HasKey(c.key)) << "saved so";
    }
}

// No manager and no fetch take part: the check is made by the reading functions, which also cover
// values that were stored before.
TEST(RemoteFetch, AStoredTunedValueOutsideItsRangeReadsAsTheDefaultOnce) {
    ServicesWorld w;
    engine::SettingsStore& store = w.e().settings();
    store.SetInt("MAX_DAY_SEND_REVENUE", -7); // written by an older build
    store.SetFloat("MIN_VALUE_REVENUE", -2.0f);
    store.SetInt("NUMBER_MAP_CHECK_INTERNET", 0);
    engine::LogCapture log;
    EXPECT_EQ(ReadStoredInt(store, TunedInts::MAX_DAY_SEND_REVENUE), 1);
    // For a float the caller passes the default and the range itself, here 1 within 0 to 1000,
    // whereas the TunedInts entries bring their own.
    EXPECT_EQ(ReadStoredFloat(store, "MIN_VALUE_REVENUE", 1.0f, 0.0f, 1000.0f), 1.0f);
    EXPECT_EQ(ReadStoredInt(store, TunedInts::NUMBER_MAP_CHECK_INTERNET), 10);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "MAX_DAY_SEND_REVENUE held -7"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NUMBER_MAP_CHECK_INTERNET held 0, outside 1 to 1000; corrected to 10"));
    // Counted after the first reads, so that a further warning from reading the same key again
    // would show.
    const size_t warnings = log.Count(engine::LogLevel::Warning);
    EXPECT_EQ(ReadStoredInt(store, TunedInts::MAX_DAY_SEND_REVENUE), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), warnings) << "corrected once, not at every read";
}

// The fallback of -1 differs from the shipped 500, so the test sees a value that was really
// written to the settings and not one supplied by the read.
TEST(RemoteFetch, ShippedDefaultsApplyWithoutAProfileFile) {
    ServicesWorld w;
    FirebaseManager::Instance();
    w.Frames(60);
    EXPECT_EQ(w.e().settings().GetInt("COIN_SPIN", -1), 500);
    EXPECT_EQ(w.e().settings().GetString("CHECK_INTERNET"), "SPIN,FREE_COIN,");
}

// A fetch writes the keys it brings and leaves the others alone: TIME_FREE_SPIN stays at 6
// although the fetched file does not name it.
TEST(RemoteFetch, KeysMissingFromTheFetchKeepTheirValues) {
    ServicesWorld w;
    w.profile().Write("remote_config.json", R"({"format":1,"values":{"COIN_SPIN":900}})");
    w.e().settings().SetInt("TIME_FREE_SPIN", 6);
    FirebaseManager::Instance();
    w.Frames(60);
    EXPECT_EQ(w.e().settings().GetInt("COIN_SPIN"), 900);
    EXPECT_EQ(w.e().settings().GetInt("TIME_FREE_SPIN"), 6);
}

TEST(RemoteFetch, FailedOrThrottledFetchIsLoggedAndChangesNothing) {
    {
        ServicesWorld w;
        // Cut off JSON makes the whole fetch fail, so the 700 stored below must come through
        // unchanged.
        w.profile().Write("remote_config.json", "{ broken");
        w.e().settings().SetInt("COIN_SPIN", 700);
        engine::LogCapture log;
        FirebaseManager::Instance();
        w.Frames(60);
        EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
        EXPECT_EQ(w.e().settings().GetInt("COIN_SPIN"), 700);
    }
    {
        // One fetch an hour, already spent: the manager's fetch is throttled.
        ServicesWorld w({"--ads-latency=0"}, R"({"remoteConfig":{"fetchesPerHour":1}})");
        // The test uses up the hour's one fetch itself, before the manager exists, and gives it
        // thirty frames to finish.
        w.platform->remoteConfig().Fetch(0.0, [] {});
        w.Frames(30);
        // Capturing starts only now, so the throttling message found below belongs to the
        // manager's fetch and not to the one before it.
        engine::LogCapture log;
        FirebaseManager::Instance();
        w.Frames(60);
        EXPECT_TRUE(log.Contains("Fetch throttled until "));
        // The earlier fetch went straight to the service, and that alone copies nothing into the
        // settings; the manager does so after a fetch of its own succeeds.
        EXPECT_FALSE(w.e().settings().HasKey("COIN_SPIN"));
    }
}

} // namespace
