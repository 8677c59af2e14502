#pragma once
// Whole numbers the profile and the remote configuration keep, read range-checked. The
// profile is a file on the player's device and the remote values come over the network:
// neither is trusted. A value outside its range, or one stored as another type, is put
// right when it is read: the correction is logged (naming the key and both values) and
// written back, so it is found, and reported, once.
#include <climits>
#include <string_view>

#include "foundation/ProfileKeys.h"

namespace engine {
class SettingsStore;
}

namespace slowshot {

/// A whole number kept under `key`: what a missing one reads as, and the range it must lie in.
struct StoredInt {
    const char* key;
    int fallback;
    int min;
    int max = INT_MAX;
    /// Outside the range: the nearer bound (a counter, a level) or the fallback (a tuned setting,
    /// whose bounds mean nothing by themselves).
    bool clampToRange = true;
};

/// The value under stored.key, within [min, max]; the fallback when the key is missing. A value
/// outside the range, or not a whole number, is corrected: logged as a warning and written
/// back (a clamped one as its bound, a tuned one by deleting the key) without a save, which
/// the next save of the profile takes along.
int ReadStoredInt(engine::SettingsStore& store, const StoredInt& stored);

/// The same for a number kept as a float (a tuned amount of money); NaN counts as outside.
float ReadStoredFloat(engine::SettingsStore& store, const char* key, float fallback, float min, float max);

/// True when `value` lies in the range of `stored`.
inline bool InRange(const StoredInt& stored, long long value) { return value >= stored.min && value <= stored.max; }

/// a + b held within [lo, hi], the way coins and counters add up: a sum past the most a
/// counter holds stays there (logged with `key` and both values) instead of wrapping round.
int AddClamped(const char* key, int a, int b, int lo = 0, int hi = INT_MAX);

/// The remotely tuned whole numbers: default and sane range of each (a value of the remote
/// configuration, or of the profile, outside it falls back to the default).
namespace TunedInts {
inline constexpr StoredInt TIME_FREE_SPIN{ProfileKeys::TIME_FREE_SPIN, 12, 1, 24 * 7, false}; // hours
inline constexpr StoredInt LEVEL_X2COIN{ProfileKeys::LEVEL_X2COIN, 5, 1, 101, false};          // a level
inline constexpr StoredInt COIN_SPIN{ProfileKeys::COIN_SPIN, 500, 1, 100'000, false};          // coins
inline constexpr StoredInt NUMBER_DIE_SKIP_VIDEO{ProfileKeys::NUMBER_DIE_SKIP_VIDEO, 3, 1, 100, false};
inline constexpr StoredInt NUMBER_COIN_FREE_DAILY{ProfileKeys::NUMBER_COIN_FREE_DAILY, 100, 1, 100'000, false};
inline constexpr StoredInt MONEY_RANDOM_COIN_OUTFIT{ProfileKeys::MONEY_RANDOM_COIN_OUTFIT, 2000, 1, 1'000'000, false};
inline constexpr StoredInt PROCESS_IF_WIN_MAP{ProfileKeys::PROCESS_IF_WIN_MAP, 5, 1, 100, false}; // won levels
inline constexpr StoredInt MAX_DAY_SEND_REVENUE{ProfileKeys::MAX_DAY_SEND_REVENUE, 1, 1, 365, false}; // days
inline constexpr StoredInt NUMBER_MAP_CHECK_INTERNET{ProfileKeys::NUMBER_MAP_CHECK_INTERNET, 10, 1, 1000, false};
/// Kept as a float (US dollars) but sent as a whole number.
inline constexpr StoredInt MIN_VALUE_REVENUE{ProfileKeys::MIN_VALUE_REVENUE, 1, 0, 1000, false};

/// The entry of `key`, or nullptr when it is not a tuned whole number.
const StoredInt* Find(std::string_view key);
} // namespace TunedInts

} // namespace slowshot
