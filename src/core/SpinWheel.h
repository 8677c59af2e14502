#pragma once
// The prize wheel's rules, apart from its pictures: the slots (read from the data file
// "Config/DataSpin", then kept in the settings store under "SpinRaward"), the weighted
// draw, the replacement of slots whose item is owned, the free-spin timer ("LASTTIMESPINFREE",
// every TIME_FREE_SPIN hours) and the paid spin.
//
// A spin is decided and paid before the wheel turns: the price, the items won and a coin
// prize still to pay ("SpinPendingCoins") are stored in one save, so a game killed while
// the wheel turns loses neither the spend nor the prize. The popup that shows the prize pays
// the coins when it closes (once, or twice after the x2 video); a prize left pending by a quit
// is paid when the wheel is next opened.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameData.h"
#include "engine/core/DateTime.h"
#include "engine/records/JsonRecord.h"

namespace engine {
class SettingsStore;
class Random;
class Resources;
} // namespace engine

namespace slowshot {

class GameManager;

/// The wheel's slots in wheel order, as stored: {"listRewardData":[...]}.
struct ReWardSpinDaily {
    std::vector<RewardData> listRewardData;
    static constexpr auto Fields() {
        return std::make_tuple(engine::RecordField("listRewardData", &ReWardSpinDaily::listRewardData));
    }
};

/// The data file: the first slots and the coins that replace an item slot once every item of
/// its kind is owned.
struct DataSpin {
    static constexpr const char* kPath = "Config/DataSpin";

    ReWardSpinDaily listRewardDaily;
    int numberCoinIfFullCoinSkin = 0;
    int numberCoinIfFullPremiumSkin = 0;
    int numberCoinIfFullGun = 0;

    static constexpr auto Fields() {
        return std::make_tuple(engine::RecordField("listRewardDaily", &DataSpin::listRewardDaily),
                               engine::RecordField("numberCoinIfFullCoinSkin", &DataSpin::numberCoinIfFullCoinSkin),
                               engine::RecordField("numberCoinIfFullPremiumSkin", &DataSpin::numberCoinIfFullPremiumSkin),
                               engine::RecordField("numberCoinIfFullGun", &DataSpin::numberCoinIfFullGun));
    }

    /// A deep copy (written to JSON and read back).
    DataSpin Clone() const;
    /// Reads and checks the data file; nothing (every problem logged, naming the file and the
    /// field) when it is missing or wrong.
    static std::optional<DataSpin> Load(engine::Resources& resources, const char* path = kPath);
};

class SpinWheel {
public:
    static constexpr const char* LASTTIMESPINFREE = "LASTTIMESPINFREE";
    static constexpr const char* KEYDATA = "SpinRaward";

    /// What pays for a spin.
    enum class Payment { FreeSpin, OwnedSpin, Coins, Video };

    SpinWheel(GameManager& gm, engine::SettingsStore& store, engine::Random& random, const engine::Clock& clock,
              DataSpin data);

    const std::vector<RewardData>& Slots() const { return current_.listRewardDaily.listRewardData; }
    const DataSpin& Data() const { return current_; }

    /// Problems with a slot list for a wheel of `slots` slots, one message each ("slot 3: ..."),
    /// empty when it is fine. Item numbers below 0 mean "not chosen yet" and are fine.
    std::vector<std::string> Check(const ReWardSpinDaily& list, size_t slots) const;
    /// The stored list, when it is there and passes Check; otherwise the data file's slots stay
    /// (what was wrong is logged).
    void ReadStoredSlots();
    /// Replaces every item slot whose item is owned (or not chosen yet) by an unowned item of its
    /// kind, two slots never the same item, or by the kind's coins (big coins, for good) when
    /// none is left; stores the list.
    void CreateNewReward();

    /// A slot drawn by weight: r in [0, total), never a slot of weight 0. -1 when every weight is 0.
    int DrawIndex();

    /// The free spin's next time as UTC ticks; nothing when it is available (no stamp, or one
    /// that does not read). A stamp later than now (the clock went back) is stored again as now,
    /// so the wait is never longer than TIME_FREE_SPIN hours.
    std::optional<int64_t> NextFreeSpinTicks();
    /// True when a free spin is available (the menu's badge). Reads only.
    bool CheckNoti() const { return FreeSpinAvailable(store_, clock_); }
    static bool FreeSpinAvailable(const engine::SettingsStore& store, const engine::Clock& clock);
    /// The stamp's instant in UTC ticks; nothing when it is missing or unreadable.
    static std::optional<int64_t> StoredFreeSpinTicks(const engine::SettingsStore& store);
    /// "h:m:s" without leading zeros, the hours counted in full ("11:59:59").
    static std::string FormatWait(int64_t ticks);

    /// Decides a spin and pays for it in one save: `payment` taken (the free stamp set to now,
    /// or one owned spin spent; coins and videos are taken by their callers inside the same
    /// step), the slot drawn, its item granted, its coins stored as pending. The slot index;
    /// nothing (and nothing stored) when that payment cannot be made (no free spin available,
    /// no owned spin) or no slot can win.
    std::optional<int> SpinNow(Payment payment);
    /// Coins won and not paid yet.
    int PendingCoins() const;
    /// Pays the pending coins `multiplier` times (as a reward) and clears them, in one save.
    /// False when none are pending.
    bool PayPending(int multiplier);

    int randomIndex = 0;
    float totalRate = 0.0f;

private:
    GameManager& gm_;
    engine::SettingsStore& store_;
    engine::Random& random_;
    const engine::Clock& clock_;
    DataSpin data_;    // the data file as read
    DataSpin current_; // the working copy: the data file's amounts, the slots of now
};

} // namespace slowshot
