#pragma once
// The main menu's free-coin tile: NUMBER_COIN_FREE_DAILY coins once every 24 hours, and while
// it waits the time left ("{0}h:{1}m") counted down once a minute.
//
// The stamp of the last payment ("LAST_TIME_CLAIM_COIN_FREE") is the engine clock's 64-bit
// stamp of the moment, and it is compared with now in UTC ticks, the time base the stamp
// holds, so a change of time zone or of summer time moves nothing. A stamp later than now
// (the clock was set back) is stored again as now: the wait is then 24 hours and counts down
// from there, never more. The coins and the stamp are stored in one save, so a kill can
// neither pay twice nor lose the payment. At most one count-down runs per tile.
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace slowshot {

class ButtonFreeCoin : public engine::Component {
public:
    static constexpr const char* LAST_TIME_CLAIM_COIN_FREE = "LAST_TIME_CLAIM_COIN_FREE";
    /// Hours between two payments.
    static constexpr int TIME_REFRESH_COIN_FREE = 24;
    /// Real seconds between two refreshes of the count-down.
    static constexpr float kRefreshSeconds = 60.0f;

    /// A payment can be taken now.
    bool freeDaily = false;
    engine::Ref<engine::ui::Text> textTime, textNumberCoin;
    /// The tile's badge (the main menu's iconNotiFreeCoinDaily).
    engine::Ref<engine::GameObject> imageNoti;
    /// Shown while a payment can be taken, and while the tile waits.
    engine::Ref<engine::GameObject> freeCoin, countDown;
    engine::Ref<engine::ui::Button> button;

    static void Reflect(engine::TypeBuilder<ButtonFreeCoin>& t) {
        t.Field("textTime", &ButtonFreeCoin::textTime)
            .Field("textNumberCoin", &ButtonFreeCoin::textNumberCoin)
            .Field("imageNoti", &ButtonFreeCoin::imageNoti)
            .Field("freeCoin", &ButtonFreeCoin::freeCoin)
            .Field("countDown", &ButtonFreeCoin::countDown)
            .Field("button", &ButtonFreeCoin::button);
    }

    /// The tile's state again, and whether a payment can be taken published on
    /// RxManager::CheckCoinDailyFree (the main menu asks whenever it shows).
    void CheckNotiFormMainMenuPanel();
    /// The tile's state from the stored stamp and the clock; starts the count-down while it
    /// waits (one at most, and only while the tile is shown).
    void CheckFreeDailyCoin();
    void OnclickButtonFreeCoin();
    /// "{h}h:{m}m": the hours and the whole minutes left, the minute under way not counted
    /// (a full 24 hours reads 23h:59m).
    static std::string FormatWait(int64_t ticks);
    /// Count-downs running now (0 or 1).
    int countDownsRunning() const { return countDowns_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CountDown();
    void Pay();
    engine::RoutineHandle countDown_;
    int countDowns_ = 0;
};

} // namespace slowshot
