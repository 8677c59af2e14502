/*
 * Brings up analytics and remote configuration through a chain of callbacks, and turns game events
 * into named analytics events. Start asks for a dependency check; the answer Available switches
 * collection on, sets firebaseInitialized and starts the remote fetch, whose values end up in the
 * settings store, where the game reads them. The LogEvent overloads return early until that flag
 * is set, so earlier events are lost, not queued. Events share one parameter buffer, refilled for
 * each.
 */
#include "services/analytics/FirebaseManager.h"

#include <array>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"
#include "foundation/ProfileValues.h"
#include "services/platform/PlatformServices.h"

namespace slowshot {

namespace {

// Indexed by the numeric value of RewardFor, so the order must follow the enumerators: a name
// inserted out of step would shift the reported reason of every later entry.
constexpr std::array kRewardForNames{
    "LiveItem", "MagnetItem", "SkinItem", "Revive", "AddCoin", "AddLive", "GetSkinHome", "GetNewOutfit",
    "GetSkinGift", "GetSkinPopup", "TrySkinHome", "TrySkinPowerUp", "TrySkinCoinSkin", "TrySkinPremium",
    "TrySkinRescue", "TrySkinPopup", "Spin", "SpinMore", "Gifts", "AddLastWinCoin", "X2Coin", "SkipMain",
    "SkipPause", "SkipLevel", "X2Reward", "SpinWheel", "Lottery", "LuckyOutfitShop", "LuckyGunShop", "ShopGun",
    "UnlockBaseOutfit", "SpinSkinGun", "PackAmazing", "PackCoin1", "PackCoin2", "PackCoin3",
};

/// How a tuned key is read from the remote values and written to the store.
enum class Kind { Int, IntAsFloat, Text };
// IntAsFloat serves the revenue minimum: the remote value must be a whole number, yet
// AnalyticsRevenueAds reads the key back as a float, so it has to be stored as one.
struct TunedKey {
    const char* key;
    Kind kind;
};
// Applied in this order.
constexpr std::array kTunedKeys{
    TunedKey{ProfileKeys::TIME_FREE_SPIN, Kind::Int},
    TunedKey{ProfileKeys::LEVEL_RATE, Kind::Text},
    TunedKey{ProfileKeys::LEVEL_X2COIN, Kind::Int},
    TunedKey{ProfileKeys::COIN_SPIN, Kind::Int},
    TunedKey{ProfileKeys::LEGACY_VERSION, Kind::Text},
    TunedKey{ProfileKeys::FORCE_VERSION, Kind::Text},
    TunedKey{ProfileKeys::NUMBER_DIE_SKIP_VIDEO, Kind::Int},
    TunedKey{ProfileKeys::NUMBER_COIN_FREE_DAILY, Kind::Int},
    TunedKey{ProfileKeys::MONEY_RANDOM_COIN_OUTFIT, Kind::Int},
    TunedKey{ProfileKeys::PROCESS_IF_WIN_MAP, Kind::Int},
    TunedKey{ProfileKeys::MIN_VALUE_REVENUE, Kind::IntAsFloat},
    TunedKey{ProfileKeys::MAX_DAY_SEND_REVENUE, Kind::Int},
    TunedKey{ProfileKeys::NUMBER_MAP_CHECK_INTERNET, Kind::Int},
    TunedKey{ProfileKeys::CHECK_INTERNET, Kind::Text},
};

// Start tests the result for null; the later steps and the event methods dereference it directly,
// so they rely on the platform services staying alive once Start has found them.
PlatformServices* Platform() { return PlatformServices::Instance(); }

} // namespace

const char* FirebaseManager::RewardForName(RewardFor value) {
    // The conversion to an unsigned type turns a negative value into a huge index, so one
    // comparison covers both ends of the range.
    const auto i = size_t(value);
    return i < kRewardForNames.size() ? kRewardForNames[i] : "Unknown";
}

// Pads to three digits, so the texts sort in level order up to 999: 7 gives "007", 42 gives "042"
// and 123 stays "123".
std::string FirebaseManager::GetLevelTracking(int level) {
    if (level <= 9) return "00" + std::to_string(level);
    if (level <= 99) return "0" + std::to_string(level);
    return std::to_string(level);
}

// --- start-up --------------------------------------------------------------------------------

void FirebaseManager::Start() {
    // Room for an event's two parameters now: the first event of a level's end fits it.
    parameters_.reserve(2);
    PlatformServices* platform = Platform();
    if (!platform) return;
    // The answer may arrive after this manager is gone; the Ref then yields null and the answer is
    // dropped.
    platform->analytics().CheckAndFixDependencies([self = engine::Ref<FirebaseManager>(this)](DependencyStatus s) {
        if (FirebaseManager* m = self.Get()) m->OnDependencies(int(s));
    });
}

void FirebaseManager::OnDependencies(int status) {
    const auto s = DependencyStatus(status);
    // Any other status ends the chain here: firebaseInitialized is not set, so events keep being
    // dropped, and no remote values are fetched.
    if (s != DependencyStatus::Available) {
        engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") + ToString(s));
        return;
    }
    PlatformServices& platform = *Platform();
    platform.analytics().SetCollectionEnabled(true);
    firebaseInitialized = true;
    // Messages and tokens mean nothing to the game yet; subscribing lets the service register.
    platform.push().OnTokenReceived([](const std::string&) {});
    platform.push().OnMessageReceived([](const PushMessage&) {});
    StartRemoteConfig();
}

void FirebaseManager::StartRemoteConfig() {
    RemoteConfigService& remote = Platform()->remoteConfig();
    const engine::Ref<FirebaseManager> self(this);
    // The defaults of every key live in the settings store's getters, so the service's are empty.
    remote.SetDefaults({}, [self] {
        if (!self) return;
        RemoteConfigService& rc = Platform()->remoteConfig();
        // This request is the one that leads to ApplyRemoteValues, by way of OnFetchComplete; the
        // answer of FetchAndActivate below is ignored.
        rc.Fetch(0.0, [self] {
            if (FirebaseManager* m = self.Get()) m->OnFetchComplete();
        });
        rc.FetchAndActivate([](bool) {});
    });
}

void FirebaseManager::OnFetchComplete() {
    RemoteConfigService& remote = Platform()->remoteConfig();
    const ConfigInfo info = remote.Info();
    switch (info.lastFetchStatus) {
    case LastFetchStatus::Success:
        // The values are read after activation has answered, because a fetch alone does not make
        // them current. The answer's flag is not looked at: the values are applied either way.
        remote.Activate([self = engine::Ref<FirebaseManager>(this)](bool) {
            if (FirebaseManager* m = self.Get()) m->ApplyRemoteValues();
        });
        break;
    // Failure and Pending only write to the log, so the store keeps what an earlier run put there
    // and the game goes on with those values or its defaults.
    case LastFetchStatus::Failure:
        if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
            engine::Log::Warning("Fetch throttled until " + info.throttledEndTime.ToString());
        else
            engine::Log::Warning("Fetch failed for unknown reason");
        break;
    case LastFetchStatus::Pending:
        engine::Log::Warning("Latest Fetch call still pending.");
        break;
    }
}

// Each key meets one of three ends: a usable value is written, a missing or unreadable one leaves
// the stored value alone, and a whole number outside its range removes the stored value. A bad key
// does not stop the ones after it, and a single Save at the end covers them all.
void FirebaseManager::ApplyRemoteValues() {
    RemoteConfigService& remote = Platform()->remoteConfig();
    engine::SettingsStore& store = engine().settings();
    for (const TunedKey& k : kTunedKeys) {
        const std::optional<RemoteConfigValue> value = remote.GetValue(k.key);
        if (!value) {
            engine::Log::Info(std::string("Remote config: no value for ") + k.key + "; the stored one stays");
            continue;
        }
        // Texts are stored as they come, with no check of their content; the checks below concern
        // numbers.
        if (k.kind == Kind::Text) {
            store.SetString(k.key, value->StringValue());
            continue;
        }
        const std::optional<int64_t> n = value->LongValue();
        // Tested while the number still has 64 bits: 3000000000 fits int64_t but would not survive
        // the narrowing to int further down.
        if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max()) {
            engine::Log::Warning(std::string("Remote config: ") + k.key + " = \"" + value->StringValue() +
                                 "\" is not a whole number of 32 bits; the stored value stays");
            continue;
        }
        // A whole number outside its sane range (a price of -1000000 coins) is refused: the
        // game's default applies instead, until a sound value arrives.
        if (const StoredInt* range = TunedInts::Find(k.key); range && !InRange(*range, *n)) {
            engine::Log::Warning(std::string("Remote config: ") + k.key + " = " + std::to_string(*n) + " is outside " +
                                 std::to_string(range->min) + " to " + std::to_string(range->max) + "; the default " +
                                 std::to_string(range->fallback) + " applies");
            // Removing the key also discards a value accepted in an earlier run, so the refused
            // number does not leave that older one in force.
            store.DeleteKey(k.key);
            continue;
        }
        // The type written must match the getter that reads the key. A float holds whole numbers
        // exactly up to 16777216; larger ones may be rounded.
        if (k.kind == Kind::Int) store.SetInt(k.key, int(*n));
        else store.SetFloat(k.key, float(*n));
    }
    store.Save();
}

// --- events --------------------------------------------------------------------------------

void FirebaseManager::LogEvent(const std::string& eventName) {
    if (!firebaseInitialized) return;
    Platform()->analytics().LogEvent(eventName, Parameters(0));
}

void FirebaseManager::LogEvent(const std::string& name, const std::string& parameterName, int parameterValue) {
    if (!firebaseInitialized) return;
    std::vector<AnalyticsParameter>& p = Parameters(1);
    p[0].name = parameterName;
    // The explicit int64_t keeps this a whole number among the types a parameter can carry, which
    // here also include text and double.
    p[0].value = int64_t(parameterValue);
    Platform()->analytics().LogEvent(name, p);
}

void FirebaseManager::LogEvent(const std::string& name, const std::string& parameterName,
                               const std::string& parameterValue) {
    if (!firebaseInitialized) return;
    std::vector<AnalyticsParameter>& p = Parameters(1);
    p[0].name = parameterName;
    p[0].value = parameterValue;
    Platform()->analytics().LogEvent(name, p);
}

void FirebaseManager::LogEvent(const std::string& name, const std::string& parameterName,
                               const std::string& parameterValue, const std::string& parameterName2,
                               const std::string& parameterValue2) {
    if (!firebaseInitialized) return;
    std::vector<AnalyticsParameter>& p = Parameters(2);
    p[0].name = parameterName;
    p[0].value = parameterValue;
    p[1].name = parameterName2;
    p[1].value = parameterValue2;
    Platform()->analytics().LogEvent(name, p);
}

// The result is the shared buffer itself, not a copy. An element kept from the last event still
// holds its old name and value, so the caller must overwrite both fields of each one and send the
// event before asking for the buffer again.
std::vector<AnalyticsParameter>& FirebaseManager::Parameters(size_t count) {
    // Kept between events (room for two made in Start): their strings keep their buffers.
    parameters_.resize(count);
    return parameters_;
}

void FirebaseManager::SetUserPropertyLevel(int level) {
    if (!firebaseInitialized) return;
    if (!Platform()->analytics().SetUserProperty("Level", std::to_string(level)))
        engine::Log::Info("Analytics refused the user property Level");
}

// One start sends two events: level 7 gives "Lv_7_Start", with the bare number inside the name,
// and "Lv_Start" with the padded "007" as its parameter.
void FirebaseManager::LogLevelStart(int level) {
    LogEvent("Lv_" + std::to_string(level) + "_Start");
    LogEvent("Lv_Start", "CurentLevel", GetLevelTracking(level));
}
// Both values travel as text and only the level is padded: level 12 lost at checkpoint 3 sends
// "012" and "3".
void FirebaseManager::LogLevelLose(int level, int checkPoint) {
    LogEvent("Lv_Fail", "CurentLevel", GetLevelTracking(level), "CheckPoint", std::to_string(checkPoint));
}
// GetLevelTracking returns a string, so this call and the similar ones below pick the text
// overload: level 5 is sent as "005", not as the number 5.
void FirebaseManager::LogLevelWin(int level) { LogEvent("Lv_Win", "CurentLevel", GetLevelTracking(level)); }
void FirebaseManager::LogLevelReplay(int level) { LogEvent("Lv_Reset", "CurentLevel", GetLevelTracking(level)); }
void FirebaseManager::LogLevelSkip(int level) { LogEvent("Lv_Skip", "CurentLevel", GetLevelTracking(level)); }
void FirebaseManager::LogLevelRevive(int level) { LogEvent("Lv_Revive", "CurentLevel", GetLevelTracking(level)); }
// The count goes out as a number through the int overload. MaxAds passes its failures in a row, so
// the values climb 1, 2, 3 and restart at 1 after a successful load.
void FirebaseManager::LogLoadVideoFail(int count) { LogEvent("Load_Video", "count", count); }
// The four Ads_Reward events carry the same two parameters and differ in name alone, so the steps
// of one reward can be compared by level and reason; keep their parameters alike.
void FirebaseManager::LogShowReward(int level, RewardFor r) {
    LogEvent("Ads_Reward", "CurentLevel", GetLevelTracking(level), "RewardFor", RewardForName(r));
}
void FirebaseManager::LogShowRewardSuccess(int level, RewardFor r) {
    LogEvent("Ads_Reward_Success", "CurentLevel", GetLevelTracking(level), "RewardFor", RewardForName(r));
}
void FirebaseManager::LogShowRewardFail(int level, RewardFor r) {
    LogEvent("Ads_Reward_Fail", "CurentLevel", GetLevelTracking(level), "RewardFor", RewardForName(r));
}
void FirebaseManager::LogEarnReward(int level, RewardFor r) {
    LogEvent("Ads_Reward_Earn", "CurentLevel", GetLevelTracking(level), "RewardFor", RewardForName(r));
}
void FirebaseManager::LogReviveCoin(int level) { LogEvent("Revive_Coin", "CurentLevel", GetLevelTracking(level)); }
void FirebaseManager::LogShowNative(int level) { LogEvent("Ads_Native", "CurentLevel", GetLevelTracking(level)); }
// The type becomes part of the event's name instead of a parameter, so each new type creates a new
// event name in the analytics.
void FirebaseManager::LogUsePowerUp(const std::string& type, int level) {
    LogEvent("PowerUp_" + type, "CurentLevel", GetLevelTracking(level));
}
void FirebaseManager::LogUpdate() { LogEvent("Update_Version"); }
void FirebaseManager::LogNotUpdate() { LogEvent("Not_Update"); }
void FirebaseManager::LogLoadInterFail(int count) { LogEvent("Load_Inter", "count", count); }

} // namespace slowshot
