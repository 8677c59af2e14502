/*
 * Both readers follow one path: a missing key yields the fallback with the store untouched, and a
 * stored value is classified by type, then compared with its range. A bad one is logged and
 * repaired in the store before the replacement is returned. The type is inferred by reading one
 * key with two different defaults. AddClamped applies the same idea to a sum, but works on plain
 * numbers and leaves storing the result to its caller.
 */
#include "foundation/ProfileValues.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace slowshot {

namespace {

/// What the store holds under a key that is not a whole number, for the log.
std::string Describe(engine::SettingsStore& store, const char* key) {
    // A key read as another type gives the caller's default; two defaults tell the type.
    const std::string text = store.GetString(key, "\x01");
    // The second probe covers a stored text that happens to equal the first default: it still
    // comes back as "\x01" when "\x02" is offered.
    if (text != "\x01" || store.GetString(key, "\x02") != "\x02") return "the text \"" + text + "\"";
    return "the fraction " + std::to_string(store.GetFloat(key, 0.0f));
}

// A stored 0 fails the first test but passes the second; any other int passes the first. Text or a
// fraction echoes both defaults, 0 and 1, and gives false. So does a missing key, hence the HasKey
// checks in the callers.
bool IsWholeNumber(engine::SettingsStore& store, const char* key) {
    return store.GetInt(key, 0) != 0 || store.GetInt(key, 1) != 1;
}

} // namespace

int ReadStoredInt(engine::SettingsStore& store, const StoredInt& stored) {
    if (!store.HasKey(stored.key)) return stored.fallback;
    std::string found;
    // A value of the wrong type has no nearer bound, so even a clamping entry takes its fallback.
    int corrected = stored.fallback;
    if (!IsWholeNumber(store, stored.key)) {
        found = Describe(store, stored.key);
    } else {
        const int value = store.GetInt(stored.key, stored.fallback);
        if (value >= stored.min && value <= stored.max) return value;
        found = std::to_string(value);
        // TIME_FREE_SPIN holding 200 exceeds 168 but does not clamp: 12 is returned and the key
        // deleted. A clamping entry with min 0 that holds -5 returns and stores 0.
        if (stored.clampToRange) corrected = value < stored.min ? stored.min : stored.max;
    }
    engine::Log::Warning(std::string("Profile: ") + stored.key + " held " + found + ", outside " +
                         std::to_string(stored.min) + " to " + std::to_string(stored.max) + "; corrected to " +
                         std::to_string(corrected));
    // Written back, so that the next read finds a sound value and the warning comes once.
    if (stored.clampToRange) store.SetInt(stored.key, corrected);
    else store.DeleteKey(stored.key);
    return corrected;
}

float ReadStoredFloat(engine::SettingsStore& store, const char* key, float fallback, float min, float max) {
    if (!store.HasKey(key)) return fallback;
    // An int written by an older build counts as its value.
    const float value = IsWholeNumber(store, key) ? float(store.GetInt(key, 0)) : store.GetFloat(key, NAN);
    // NaN fails both comparisons, so text under the key, read as the NAN default, goes on to the
    // repair too.
    if (value >= min && value <= max) return value;
    engine::Log::Warning(std::string("Profile: ") + key + " held " +
                         (std::isnan(value) ? Describe(store, key) : std::to_string(value)) + ", outside " +
                         std::to_string(min) + " to " + std::to_string(max) + "; corrected to " +
                         std::to_string(fallback));
    store.DeleteKey(key);
    return fallback;
}

int AddClamped(const char* key, int a, int b, int lo, int hi) {
    // Added in 64 bits: INT_MAX + 1 becomes 2147483648, which compares as above hi instead of
    // overflowing.
    const long long sum = (long long)a + (long long)b;
    if (sum >= lo && sum <= hi) return int(sum);
    const int kept = sum < lo ? lo : hi;
    // A negative b is shown as a subtraction and widened before it is negated, since -INT_MIN does
    // not fit an int.
    engine::Log::Warning(std::string("Profile: ") + key + " " + std::to_string(a) + (b < 0 ? " - " : " + ") +
                         std::to_string(b < 0 ? -(long long)b : b) + " is outside " + std::to_string(lo) + " to " +
                         std::to_string(hi) + "; kept at " + std::to_string(kept));
    return kept;
}

namespace TunedInts {
const StoredInt* Find(std::string_view key) {
    static constexpr std::array kAll{&TIME_FREE_SPIN,         &LEVEL_X2COIN,       &COIN_SPIN,
                                     &NUMBER_DIE_SKIP_VIDEO,  &NUMBER_COIN_FREE_DAILY, &MONEY_RANDOM_COIN_OUTFIT,
                                     &PROCESS_IF_WIN_MAP,     &MAX_DAY_SEND_REVENUE, &NUMBER_MAP_CHECK_INTERNET,
                                     &MIN_VALUE_REVENUE};
    // The string_view comparison goes by text, not by pointer, so a key built at run time matches
    // as well.
    for (const StoredInt* s : kAll)
        if (key == s->key) return s;
    return nullptr;
}
} // namespace TunedInts

} // namespace slowshot
