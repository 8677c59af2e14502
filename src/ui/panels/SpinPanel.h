#pragma once
// The prize wheel panel of the main menu: one free spin every TIME_FREE_SPIN hours (or an owned
// spin), else a spin for COIN_SPIN coins or for a rewarded video. The spin is decided and paid
// first (SpinWheel::SpinNow), then the wheel turns to the won slot; when it stops the reward
// popup shows the prize (coins are paid when the popup closes, items are already owned) and
// 0.5 s later the slots whose item is now owned are replaced. While no free spin is there the
// time left counts down every second.
#include <optional>
#include <vector>

#include "core/SpinWheel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "ui/panels/RewardSpinChild.h"
#include "ui/panels/WheelOfFuture.h"

namespace slowshot {

class SpinPanel : public engine::Component {
public:
    static constexpr const char* LASTTIMESPINFREE = SpinWheel::LASTTIMESPINFREE;
    static constexpr const char* KEYDATA = SpinWheel::KEYDATA;
    /// Seconds between a win and the replacement of owned slots.
    static constexpr float kRefreshDelay = 0.5f;

    engine::Ref<engine::ui::Button> backBtton, spinFreeBtton, spinVideoBtton, spinCoinBtton;
    engine::Ref<engine::ui::Text> textCoin, textButtonFree, textTime;
    /// The input blocker shown while the wheel turns.
    engine::Ref<engine::GameObject> panel;
    /// Played at every spin (published on the sound-effect event).
    std::string audioSpin;
    /// The panel's idle animation, stopped while the wheel turns; may be unset.
    engine::Ref<engine::ui::UiAnimator> animator;
    engine::Ref<WheelOfFuture> wheelOfFuture;
    /// The data file of the slots.
    std::string dataSpin = DataSpin::kPath;
    engine::Ref<engine::Transform> parrentDataChild;

    /// A free spin is available now.
    bool freeSpin = false;
    /// The slot visuals under parrentDataChild, in order (found when the panel is created).
    std::vector<engine::Ref<RewardSpinChild>> listDataChild;

    static void Reflect(engine::TypeBuilder<SpinPanel>& t) {
        t.Field("backBtton", &SpinPanel::backBtton)
            .Field("spinFreeBtton", &SpinPanel::spinFreeBtton)
            .Field("spinVideoBtton", &SpinPanel::spinVideoBtton)
            .Field("spinCoinBtton", &SpinPanel::spinCoinBtton)
            .Field("textCoin", &SpinPanel::textCoin)
            .Field("textButtonFree", &SpinPanel::textButtonFree)
            .Field("textTime", &SpinPanel::textTime)
            .Field("panel", &SpinPanel::panel)
            .Field("audioSpin", &SpinPanel::audioSpin)
            .Field("animator", &SpinPanel::animator)
            .Field("wheelOfFuture", &SpinPanel::wheelOfFuture)
            .Field("dataSpin", &SpinPanel::dataSpin)
            .Field("parrentDataChild", &SpinPanel::parrentDataChild);
    }

    /// True when a free spin is available (the main menu's wheel badge).
    bool CheckNoti() const;
    /// The free-spin state again: `freeSpin`, the labels and which buttons show.
    void CheckFree();

    void OnClickBackButton();
    void OnclickSpinFreeButton();
    void OnclickSpinVideoButton();
    void OnclickSpinCoinButton();
    /// One button for both: the free spin when there is one, else a video spin.
    void OnclickSpinButton();

    /// The wheel's rules; empty when the data file is missing or wrong.
    SpinWheel* Wheel() { return wheel_ ? &*wheel_ : nullptr; }
    /// The won slot's index of the last spin.
    int randomIndex() const { return wheel_ ? wheel_->randomIndex : 0; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// A spin paid by `payment`: decided and stored, then the wheel turns.
    void ActionRotate(SpinWheel::Payment payment);
    /// The free button's action after the connection check.
    void SpinFree(bool refreshBadge);
    void SpinByVideo();
    void ClaimStep();
    void DrawSlots();
    void RefreshMenuBadge();
    engine::Routine CountDown();
    engine::Routine RefreshLater();
    std::optional<SpinWheel> wheel_;
    engine::RoutineHandle countDown_{}, refresh_{};
};

} // namespace slowshot
