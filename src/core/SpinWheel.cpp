/*
 * Runs a weighted prize wheel: checks its slots, swaps out those whose item is owned, draws one,
 * charges for the spin and holds won coins as pending until they are paid. DataSpin::Load yields
 * the data a SpinWheel is built from; data_ keeps it as read, while current_ carries the slots in
 * play, which ReadStoredSlots and CreateNewReward change and DrawIndex draws from. SpinNow ties
 * the draw, the free-spin stamp and PayPending together, and the settings store carries slots,
 * stamp and pending coins from one run to the next.
 */
#include "core/SpinWheel.h"

#include <cmath>

#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"
#include "foundation/StoredStamp.h"

namespace slowshot {

namespace {
constexpr int64_t kTicksPerHour = engine::DateTime::kTicksPerSecond * 3600;

bool IsItem(RewardType t) { return t != RewardType::Coin; }

/// Problems with a slot's numbers that need no tables.
void CheckNumbers(const RewardData& slot, const std::string& where, std::vector<std::string>& problems) {
    // NaN compares false with everything, so `rate < 0` alone would let it through; the finite
    // test catches it.
    if (!std::isfinite(slot.rate) || slot.rate < 0.0f) problems.push_back(where + ": weight " + std::to_string(slot.rate) + " is not a weight (0 or more)");
    if (slot.rewardType == RewardType::Coin && slot.number <= 0)
        problems.push_back(where + ": a coin slot of " + std::to_string(slot.number) + " coins");
}
} // namespace

DataSpin DataSpin::Clone() const {
    DataSpin copy;
    // Through JSON, so nothing of the copy is shared with the data as read.
    if (auto r = engine::FromJson(engine::ToJson(*this), copy); !r) return *this;
    return copy;
}

std::optional<DataSpin> DataSpin::Load(engine::Resources& resources, const char* path) {
    std::optional<std::string> text = resources.LoadText(path);
    if (!text) {
        engine::Log::Error(std::string(path) + ": missing; the prize wheel has no slots");
        return std::nullopt;
    }
    DataSpin data;
    if (auto r = engine::FromJson(*text, data); !r) {
        engine::Log::Error(std::string(path) + ": " + r.error);
        return std::nullopt;
    }
    std::vector<std::string> problems;
    const std::vector<RewardData>& slots = data.listRewardDaily.listRewardData;
    if (slots.size() < 2) problems.push_back("listRewardDaily.listRewardData: a wheel needs at least 2 slots");
    float total = 0.0f;
    for (size_t i = 0; i < slots.size(); ++i) {
        CheckNumbers(slots[i], "listRewardDaily.listRewardData[" + std::to_string(i) + "]", problems);
        if (std::isfinite(slots[i].rate) && slots[i].rate > 0.0f) total += slots[i].rate;
    }
    if (!slots.empty() && total <= 0.0f) problems.push_back("listRewardDaily.listRewardData: every weight is 0");
    const std::pair<const char*, int> amounts[] = {{"numberCoinIfFullCoinSkin", data.numberCoinIfFullCoinSkin},
                                                   {"numberCoinIfFullPremiumSkin", data.numberCoinIfFullPremiumSkin},
                                                   {"numberCoinIfFullGun", data.numberCoinIfFullGun}};
    // These amounts become a coin slot's number in CreateNewReward. An amount of 0 stored that way
    // would fail Check at the next ReadStoredSlots, so it is refused here.
    for (const auto& [name, value] : amounts)
        if (value <= 0) problems.push_back(std::string(name) + ": " + std::to_string(value) + " coins");
    for (const std::string& p : problems) engine::Log::Error(std::string(path) + ": " + p);
    if (!problems.empty()) return std::nullopt;
    return data;
}

// current_ is cloned from data_, not from the parameter, which has been moved from by then. This
// relies on the class declaring data_ before current_, since members are built in declaration
// order. The four references are kept, so what they refer to must outlive the wheel.
SpinWheel::SpinWheel(GameManager& gm, engine::SettingsStore& store, engine::Random& random, const engine::Clock& clock,
                     DataSpin data)
    : gm_(gm), store_(store), random_(random), clock_(clock), data_(std::move(data)), current_(data_.Clone()) {}

std::vector<std::string> SpinWheel::Check(const ReWardSpinDaily& list, size_t slots) const {
    std::vector<std::string> problems;
    if (list.listRewardData.size() != slots)
        problems.push_back(std::to_string(list.listRewardData.size()) + " slots for a wheel of " + std::to_string(slots));
    float total = 0.0f;
    for (size_t i = 0; i < list.listRewardData.size(); ++i) {
        const RewardData& slot = list.listRewardData[i];
        const std::string where = "slot " + std::to_string(i);
        CheckNumbers(slot, where, problems);
        if (std::isfinite(slot.rate) && slot.rate > 0.0f) total += slot.rate;
        // Coin slots hold an amount and a negative number means no item yet, so neither has a
        // table row to look up. Leaving here also keeps the cast to size_t below from turning -1
        // into a huge index.
        if (!IsItem(slot.rewardType) || slot.number < 0) continue;
        const size_t table = slot.rewardType == RewardType::Gun ? gm_.dataGuns.size() : gm_.dataOutfits.size();
        if (size_t(slot.number) >= table)
            problems.push_back(where + ": item " + std::to_string(slot.number) + " is not in the " +
                               (slot.rewardType == RewardType::Gun ? "gun" : "outfit") + " table");
    }
    if (!list.listRewardData.empty() && total <= 0.0f) problems.push_back("every weight is 0");
    return problems;
}

void SpinWheel::ReadStoredSlots() {
    if (!store_.HasKey(KEYDATA)) return;
    ReWardSpinDaily stored;
    std::vector<std::string> problems;
    if (auto r = engine::FromJson(store_.GetString(KEYDATA, ""), stored); !r) problems.push_back(r.error);
    else problems = Check(stored, data_.listRewardDaily.listRewardData.size());
    if (problems.empty()) {
        current_.listRewardDaily = std::move(stored);
        return;
    }
    for (const std::string& p : problems) engine::Log::Warning(std::string("Prize wheel: stored slots (\"") + KEYDATA + "\"): " + p);
    engine::Log::Warning("Prize wheel: the data file's slots are used instead");
    current_.listRewardDaily = data_.Clone().listRewardDaily;
}

// Works in two passes: gather the unowned items into one pool per kind, then give each slot that
// needs it a random item from its pool. With guns 4 and 7 unowned and three gun slots to refill, a
// pick of 1 gives the first slot 7, the second gets 4, and the third finds the pool empty and
// becomes numberCoinIfFullGun coins.
void SpinWheel::CreateNewReward() {
    std::vector<int> guns, coinOutfits, premiumOutfits;
    for (const DataGuns& g : gm_.dataGuns)
        if (!gm_.CheckUnlockGun(g.idGun)) guns.push_back(g.idGun);
    for (size_t i = 0; i < gm_.dataOutfits.size(); ++i) {
        const int id = int(i);
        if (gm_.CheckUnlockOutfit(id)) continue;
        if (gm_.dataOutfits[i].typeOfOutfits == TypeOfOutfits::CoinSkin) coinOutfits.push_back(id);
        else if (gm_.dataOutfits[i].typeOfOutfits == TypeOfOutfits::PremiumSkin) premiumOutfits.push_back(id);
    }
    for (RewardData& slot : current_.listRewardDaily.listRewardData) {
        std::vector<int>* pool = nullptr;
        int full = 0;
        bool owned = true;
        switch (slot.rewardType) {
        // Leaves the slot as it is; `continue` here acts on the for loop, not the switch. A slot
        // turned into coins earlier therefore stays coins.
        case RewardType::Coin: continue;
        case RewardType::Gun:
            pool = &guns, full = current_.numberCoinIfFullGun;
            owned = slot.number < 0 || gm_.CheckUnlockGun(slot.number);
            break;
        case RewardType::CoinOutfit:
            pool = &coinOutfits, full = current_.numberCoinIfFullCoinSkin;
            owned = slot.number < 0 || gm_.CheckUnlockOutfit(slot.number);
            break;
        case RewardType::PremiumOutfit:
            pool = &premiumOutfits, full = current_.numberCoinIfFullPremiumSkin;
            owned = slot.number < 0 || gm_.CheckUnlockOutfit(slot.number);
            break;
        }
        if (!owned) continue;
        if (pool->empty()) {
            slot.rewardType = RewardType::Coin;
            slot.number = full;
            slot.sizeOfIcon = SizeOfIcon::Big;
            continue;
        }
        const size_t pick = size_t(random_.Range(0, int(pool->size())));
        slot.number = (*pool)[pick];
        pool->erase(pool->begin() + std::ptrdiff_t(pick));
    }
    store_.SetString(KEYDATA, engine::ToJson(current_.listRewardDaily));
    store_.Save();
}

// Walks the running sum of weights until it passes r. With weights 10, 0 and 30 the total is 40;
// for r = 20 the sum of 10 is too small, the zero slot is skipped, and 40 > 20 picks index 2.
// totalRate and randomIndex are left set for readers, except that randomIndex keeps its old value
// when -1 is returned.
int SpinWheel::DrawIndex() {
    const std::vector<RewardData>& slots = Slots();
    totalRate = 0.0f;
    for (const RewardData& s : slots)
        if (s.rate > 0.0f) totalRate += s.rate;
    if (totalRate <= 0.0f) return -1;
    // [0, total): a whole-number draw scaled down can never reach the total itself.
    constexpr int kSteps = 1 << 24;
    // A float holds each whole number up to 2^24 exactly, so dividing by this power of two loses
    // nothing; only the multiplication can round.
    const float r = float(random_.Range(0, kSteps)) / float(kSteps) * totalRate;
    float sum = 0.0f;
    int last = -1;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].rate <= 0.0f) continue;
        sum += slots[i].rate;
        last = int(i);
        // Strictly greater, so a slot owns its start but not its end: with weights 10 and 30, r =
        // 10 falls to the second.
        if (sum > r) return randomIndex = int(i);
    }
    // Rounding left r at the very top: the last slot that can win.
    return randomIndex = last;
}

std::optional<int64_t> SpinWheel::StoredFreeSpinTicks(const engine::SettingsStore& store) {
    return StoredUtcTicks(store, LASTTIMESPINFREE);
}

std::optional<int64_t> SpinWheel::NextFreeSpinTicks() {
    std::optional<int64_t> last = StoredFreeSpinTicks(store_);
    if (!last) return std::nullopt;
    const int64_t now = clock_.UtcNow().Ticks();
    if (*last > now) {
        // The clock went back past the last free spin: the wait counts from now, never longer.
        store_.SetString(LASTTIMESPINFREE, std::to_string(clock_.ToStamp(clock_.UtcNow())));
        store_.Save();
        last = now;
    }
    // If the wait were 12 hours, a stamp 3 hours old would give now plus 9 hours, and one exactly
    // 12 hours old would count as available.
    const int64_t next = *last + GameManager::TIME_FREE_SPIN() * kTicksPerHour;
    if (next <= now) return std::nullopt;
    return next;
}

bool SpinWheel::FreeSpinAvailable(const engine::SettingsStore& store, const engine::Clock& clock) {
    std::optional<int64_t> last = StoredFreeSpinTicks(store);
    if (!last) return true;
    const int64_t now = clock.UtcNow().Ticks();
    // A stamp in the future counts as not available, in step with NextFreeSpinTicks, which
    // restarts the wait from now; here the store is const and stays as it is.
    return *last <= now && *last + GameManager::TIME_FREE_SPIN() * kTicksPerHour <= now;
}

// Drops fractions of a second and treats a negative wait as zero. 3725 seconds give 1 hour, 62 %
// 60 = 2 minutes and 5 seconds: "1:2:5".
std::string SpinWheel::FormatWait(int64_t ticks) {
    const int64_t seconds = ticks > 0 ? ticks / engine::DateTime::kTicksPerSecond : 0;
    return std::to_string(seconds / 3600) + ":" + std::to_string(seconds / 60 % 60) + ":" + std::to_string(seconds % 60);
}

std::optional<int> SpinWheel::SpinNow(Payment payment) {
    if (payment == Payment::FreeSpin && NextFreeSpinTicks()) return std::nullopt;
    if (payment == Payment::OwnedSpin && gm_.Spin() <= 0) return std::nullopt;
    // Drawn before the price is taken, so a wheel on which no slot can win returns without
    // charging.
    const int index = DrawIndex();
    if (index < 0) return std::nullopt;
    engine::SettingsStore::Batch step(store_); // the price, the items and the pending coins, saved together
    // A prize a quit left unpaid is paid before the next one is stored over it.
    PayPending(1);
    if (payment == Payment::FreeSpin) store_.SetString(LASTTIMESPINFREE, std::to_string(clock_.ToStamp(clock_.UtcNow())));
    if (payment == Payment::OwnedSpin) gm_.SetSpin(gm_.Spin() - 1);
    const RewardData& won = Slots()[size_t(index)];
    won.ClaimSkin();
    won.ClaimGun();
    if (won.rewardType == RewardType::Coin) store_.SetInt(ProfileKeys::SpinPendingCoins, won.number);
    store_.Save();
    return index;
}

int SpinWheel::PendingCoins() const {
    return store_.HasKey(ProfileKeys::SpinPendingCoins) ? std::max(0, store_.GetInt(ProfileKeys::SpinPendingCoins, 0)) : 0;
}

bool SpinWheel::PayPending(int multiplier) {
    const int coins = PendingCoins();
    // Tests the key, not the amount: a stored 0 or negative value goes on to be deleted, though
    // the result is still false.
    if (!store_.HasKey(ProfileKeys::SpinPendingCoins)) return false;
    engine::SettingsStore::Batch step(store_);
    store_.DeleteKey(ProfileKeys::SpinPendingCoins);
    if (coins > 0) {
        RewardData prize;
        prize.rewardType = RewardType::Coin;
        prize.number = coins;
        // 2 and anything above pay through Claimx2, so 3 does not triple; 1 or less pays once.
        if (multiplier >= 2) prize.Claimx2();
        else prize.Claim();
    }
    store_.Save();
    return coins > 0;
}

} // namespace slowshot
