#include "ui/panels/ButtonFreeCoin.h"

#include <charconv>
#include <string>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/RxManager.h"
#include "foundation/StoredStamp.h"
#include "services/ads/CheckInternet.h"
#include "ui/Visibility.h"

namespace slowshot {

namespace {
constexpr int64_t kTicksPerMinute = engine::DateTime::kTicksPerSecond * 60;
constexpr int64_t kTicksPerHour = kTicksPerMinute * 60;
} // namespace

std::string ButtonFreeCoin::FormatWait(int64_t ticks) {
    const int64_t minutes = ticks > 0 ? (ticks - 1) / kTicksPerMinute : 0;
    return std::to_string(minutes / 60) + "h:" + std::to_string(minutes % 60) + "m";
}

void ButtonFreeCoin::Awake() {
    if (auto* t = textNumberCoin.Get()) t->SetText("+" + std::to_string(GameManager::NUMBER_COIN_FREE_DAILY()));
    if (auto* b = button.Get()) b->onClick.AddListener([this] { OnclickButtonFreeCoin(); }, this);
}

void ButtonFreeCoin::OnEnable() {
    if (auto* t = textNumberCoin.Get()) t->SetText("+" + std::to_string(GameManager::NUMBER_COIN_FREE_DAILY()));
    CheckFreeDailyCoin();
}

void ButtonFreeCoin::OnDisable() {
    // A disabled tile counts nothing down (routines of an inactive object stop by themselves).
    if (countDown_) StopRoutine(countDown_);
    countDown_ = {};
}

void ButtonFreeCoin::CheckFreeDailyCoin() {
    engine::SettingsStore& store = engine().settings();
    const engine::Clock& clock = engine().clock();
    const int64_t now = clock.UtcNow().Ticks();
    std::optional<int64_t> last = StoredUtcTicks(store, LAST_TIME_CLAIM_COIN_FREE);
    if (last && *last > now) {
        // The clock went back past the last payment: count the 24 hours from now instead.
        store.SetString(LAST_TIME_CLAIM_COIN_FREE, std::to_string(clock.ToStamp(clock.UtcNow())));
        store.Save();
        last = now;
    }
    const int64_t next = last ? *last + TIME_REFRESH_COIN_FREE * kTicksPerHour : now;
    if (next > now) {
        freeDaily = false;
        Show(imageNoti, false);
        Show(freeCoin, false);
        Show(countDown, true);
        if (auto* t = textTime.Get()) t->SetText(FormatWait(next - now));
        const bool running = countDown_ && scene().routines().IsRunning(countDown_);
        if (gameObject()->activeInHierarchy() && enabled() && !running) countDown_ = StartRoutine(CountDown());
        return;
    }
    // Available (also with no stamp, or one that does not read).
    Show(imageNoti, true);
    Show(freeCoin, true);
    Show(countDown, false);
    freeDaily = true;
}

void ButtonFreeCoin::CheckNotiFormMainMenuPanel() {
    CheckFreeDailyCoin();
    RxManager::CheckCoinDailyFree.Publish(freeDaily);
}

engine::Routine ButtonFreeCoin::CountDown() {
    // Counted while it lives: a stopped routine's frame is destroyed with this guard in it.
    struct Alive {
        int& n;
        explicit Alive(int& count) : n(count) { ++n; }
        ~Alive() { --n; }
    } alive(countDowns_);
    while (!freeDaily) {
        co_await engine::WaitForSecondsRealtime(kRefreshSeconds);
        CheckFreeDailyCoin();
    }
    // Available again: the menu's badge comes on too.
    RxManager::CheckCoinDailyFree.Publish(true);
}

void ButtonFreeCoin::OnclickButtonFreeCoin() {
    if (!freeDaily) return;
    engine::Ref<ButtonFreeCoin> self(this);
    CheckInternet::CheckInternetFreeCoin([self] {
        if (ButtonFreeCoin* b = self.Get()) b->Pay();
    });
}

void ButtonFreeCoin::Pay() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !freeDaily) return;
    freeDaily = false;
    // The stamp is written first and not saved: the payment's save commits both at once.
    const engine::Clock& clock = engine().clock();
    engine().settings().SetString(LAST_TIME_CLAIM_COIN_FREE, std::to_string(clock.ToStamp(clock.UtcNow())));
    gm->AddMoneyTween(GameManager::NUMBER_COIN_FREE_DAILY());
    CheckFreeDailyCoin();
    CheckNotiFormMainMenuPanel();
}

} // namespace slowshot
