// GameManager: the level counter, coins and their caches, spins, mission counters,
// the daily-mission stamp and the remotely tuned settings.
#include "core/ButtonMoney.h"
#include "core/GameManager.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "engine/core/Log.h"
#include "foundation/ProfileKeys.h"
#include "foundation/ProfileValues.h"

namespace slowshot {

namespace {
int TunedInt(const StoredInt& stored) {
    engine::Engine* e = engine::Engine::Current();
    return e ? ReadStoredInt(e->settings(), stored) : stored.fallback;
}
std::string TunedString(const char* key, const char* fallback) {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->settings().GetString(key, fallback) : fallback;
}

// What the profile counts, and the range each must lie in when it is read.
constexpr StoredInt kLevelCounter{ProfileKeys::MapInGame, 1, 1, GameManager::MAP_MAX + 1};
constexpr StoredInt kCoins{ProfileKeys::MoneyInGame, 0, 0};
constexpr StoredInt kCoinsSpent{ProfileKeys::MoneySpentInGame, 0, 0};
constexpr StoredInt kSpins{ProfileKeys::SpinInGame, 0, 0};
StoredInt MissionCounter(TypeOfMission kind) { return {EnumName(kind), 0, 0}; }
} // namespace

int GameManager::PROCESS_IF_WIN_MAP() { return TunedInt(TunedInts::PROCESS_IF_WIN_MAP); }
int GameManager::MONEY_RANDOM_COIN_OUTFIT() { return TunedInt(TunedInts::MONEY_RANDOM_COIN_OUTFIT); }
int GameManager::NUMBER_COIN_FREE_DAILY() { return TunedInt(TunedInts::NUMBER_COIN_FREE_DAILY); }
int GameManager::LEVEL_X2COIN() { return TunedInt(TunedInts::LEVEL_X2COIN); }
int GameManager::TIME_FREE_SPIN() { return TunedInt(TunedInts::TIME_FREE_SPIN); }
int GameManager::COIN_SPIN() { return TunedInt(TunedInts::COIN_SPIN); }
std::string GameManager::LEVEL_RATE() { return TunedString(ProfileKeys::LEVEL_RATE, ",5,15,30,45,60,75,"); }
std::string GameManager::LEGACY_VERSION() { return TunedString(ProfileKeys::LEGACY_VERSION, ""); }
std::string GameManager::FORCE_VERSION() { return TunedString(ProfileKeys::FORCE_VERSION, ""); }
int GameManager::NUMBER_DIE_SKIP_VIDEO() { return TunedInt(TunedInts::NUMBER_DIE_SKIP_VIDEO); }

engine::SettingsStore& GameManager::Store() const { return engine().settings(); }

void GameManager::ReportProfileNotSaved() const {
    // The store has logged why; this says what it means for the player, once, at start.
    const engine::SettingsStore& store = Store();
    if (store.IsReadOnly())
        engine::Log::Warning("Progress will not be saved until the profile " + store.file().string() +
                             " can be written again (the store keeps trying)");
    else if (store.IsMemoryOnly())
        engine::Log::Warning("Progress will not be saved this run: the profile " + store.file().string() +
                             " is left as it is and this run plays from memory");
}

int GameManager::Map() const { return ReadStoredInt(Store(), kLevelCounter); }

void GameManager::SetMap(int level) {
    if (!InRange(kLevelCounter, level)) {
        const int kept = level < kLevelCounter.min ? kLevelCounter.min : kLevelCounter.max;
        engine::Log::Warning("GameManager: level " + std::to_string(level) + " is outside 1 to " +
                             std::to_string(kLevelCounter.max) + "; the counter is set to " + std::to_string(kept));
        level = kept;
    }
    Store().SetInt(ProfileKeys::MapInGame, level);
    Store().Save();
    ReportLevelToAnalytics(level);
}

void GameManager::CheckStoredProfile() {
    // Every counter read once: what is out of range is corrected (and logged) now, and the
    // corrections are saved together, before anything of the game has read them.
    Map();
    Money();
    MoneySpent();
    Spin();
    for (int k = 0; k <= int(TypeOfMission::WatchAds); ++k) {
        GetMissionCounter(TypeOfMission(k));
        // A fresh profile writes a counter first at a kill, in a level's frame: without allocating.
        Store().PrepareKey(EnumName(TypeOfMission(k)));
    }
    GetIDCurrentGun();
    GetIDCurrentOutfit();
    Store().Save();
}

// --- coins ------------------------------------------------------------------------------

int GameManager::Money() const { return ReadStoredInt(Store(), kCoins); }
int GameManager::MoneySpent() const { return ReadStoredInt(Store(), kCoinsSpent); }

void GameManager::SetMoney(int value) {
    Store().SetInt(ProfileKeys::MoneyInGame, value);
    Store().Save();
    // A direct change shows at once and ends any count-up.
    countUp_.Kill();
    moneyShown_ = value;
    RefreshButtonMoney();
}

void GameManager::AddMoneyTween(int value) {
    // The balance is final at once (one write, one save), so a spend, another payment or
    // a quit during the count-up can neither be overwritten nor leave a partial payment.
    // Only what the counters show counts up, from what they show now.
    Store().SetInt(ProfileKeys::MoneyInGame, AddClamped(ProfileKeys::MoneyInGame, Money(), value));
    Store().Save();
    countUp_.Kill();
    countUp_ = engine()
                   .tweens()
                   .Int(moneyShown_, Money(), kMoneyCountUpSeconds,
                        [this](int shown) {
                            moneyShown_ = shown;
                            RefreshButtonMoney();
                        })
                   .SetTarget(this);
}

void GameManager::AddMoneyReward(int value) {
    if (value > 0) AddMissionCounterUnsaved(TypeOfMission::RewardMoney, value);
    AddMoneyTween(value); // saves the counter with the balance
}

bool GameManager::UseMoneyFor(const std::function<void()>& callback, int numberMoney) {
    if (numberMoney < 0) numberMoney = 0; // a price never pays the buyer
    if (Money() < numberMoney) {
        if (openCoinShop) openCoinShop();
        return false;
    }
    // The price and what it buys reach the disk in one transaction: a kill in between can
    // take neither the coins without the thing nor the thing without the coins.
    engine::SettingsStore::Batch purchase(Store());
    Store().SetInt(ProfileKeys::MoneySpentInGame, AddClamped(ProfileKeys::MoneySpentInGame, MoneySpent(), numberMoney));
    SetMoney(Money() - numberMoney);
    if (callback) callback();
    return true;
}

void GameManager::AddMoneyCacheInMap() {
    moneyCacheInMap += moneyCacheInCurrentCheckpoint;
    moneyCacheInCurrentCheckpoint = 0;
}

void GameManager::RegisterButtonMoney(ButtonMoney* counter) {
    for (const auto& r : listButtonMoney)
        if (r.Get() == counter) return;
    listButtonMoney.emplace_back(counter);
}

void GameManager::UnregisterButtonMoney(ButtonMoney* counter) {
    std::erase_if(listButtonMoney, [counter](const engine::Ref<ButtonMoney>& r) { return r.Get() == counter || !r; });
}

void GameManager::RefreshButtonMoney() {
    for (const auto& r : listButtonMoney)
        if (ButtonMoney* counter = r.Get()) counter->UpdateTextNumberMoney();
}

// --- spins and missions -------------------------------------------------------------

int GameManager::Spin() const { return ReadStoredInt(Store(), kSpins); }

void GameManager::SetSpin(int value) {
    Store().SetInt(ProfileKeys::SpinInGame, value);
    Store().Save();
}

void GameManager::AddSpinInGame(int n) { SetSpin(AddClamped(ProfileKeys::SpinInGame, Spin(), n)); }

int GameManager::GetMissionCounter(TypeOfMission kind) const { return ReadStoredInt(Store(), MissionCounter(kind)); }

void GameManager::AddMissionCounter(TypeOfMission kind, int n) {
    SetMissionCounter(kind, AddClamped(EnumName(kind), GetMissionCounter(kind), n));
}

void GameManager::SetMissionCounter(TypeOfMission kind, int value) {
    Store().SetInt(EnumName(kind), value);
    Store().Save();
}

void GameManager::AddMissionCounterUnsaved(TypeOfMission kind, int n) {
    Store().SetInt(EnumName(kind), AddClamped(EnumName(kind), GetMissionCounter(kind), n));
}

namespace {
std::string DateOf(const engine::DateTime& t) { return t.ToString().substr(0, 10); }
} // namespace

bool GameManager::CanCreateNewDailyMission() const {
    const engine::DateTime now = engine().clock().Now();
    // The full date decides: the same day of another month is another day.
    if (Store().HasKey(ProfileKeys::KEY_DAILY_MISSIONS_DATE))
        return Store().GetString(ProfileKeys::KEY_DAILY_MISSIONS_DATE, "") != DateOf(now);
    int today = now.Day();
    // Due whenever the stamp is another day: a stamp of the 31st must not block the 1st.
    return Store().GetInt(ProfileKeys::KEY_DAILY_MISSIONS, today - 1) != today;
}

void GameManager::SetCanCreateNewDailyMission() {
    const engine::DateTime now = engine().clock().Now();
    Store().SetInt(ProfileKeys::KEY_DAILY_MISSIONS, now.Day());
    Store().SetString(ProfileKeys::KEY_DAILY_MISSIONS_DATE, DateOf(now));
    Store().Save();
}

} // namespace slowshot
