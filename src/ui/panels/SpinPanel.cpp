/*
 * Connects the wheel's rules in SpinWheel with the buttons, the turning wheel and the reward
 * popup. Each way to pay ends in ActionRotate, which has the spin decided and paid before anything
 * moves; when the wheel stops, ClaimStep shows the prize and schedules the redraw of the slots.
 * CheckFree keeps freeSpin and the buttons in step with the stored state, and CountDown repeats it
 * until a free spin is due. Callbacks that may come late hold a Ref to the panel and check it
 * first.
 */
#include "ui/panels/SpinPanel.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/RxManager.h"
#include "services/ads/CheckInternet.h"
#include "ui/Visibility.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/PopupReward.h"
#include "ui/panels/RewardSpinChild.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/WheelOfFuture.h"

namespace slowshot {

void SpinPanel::Awake() {
    auto bind = [this](const engine::Ref<engine::ui::Button>& button, void (SpinPanel::*action)()) {
        if (engine::ui::Button* b = button.Get()) b->onClick.AddListener([this, action] { (this->*action)(); }, this);
    };
    bind(backBtton, &SpinPanel::OnClickBackButton);
    bind(spinFreeBtton, &SpinPanel::OnclickSpinFreeButton);
    bind(spinVideoBtton, &SpinPanel::OnclickSpinVideoButton);
    bind(spinCoinBtton, &SpinPanel::OnclickSpinCoinButton);
    // Children without a RewardSpinChild are skipped. The order found here is the slot index
    // shared by the data, the drawing and the turn.
    if (engine::Transform* parent = parrentDataChild.Get())
        for (size_t k = 0; k < parent->childCount(); ++k)
            if (auto* child = parent->GetChild(k)->gameObject()->GetComponent<RewardSpinChild>()) listDataChild.emplace_back(child);
    GameManager* gm = GameManager::Instance();
    std::optional<DataSpin> data = DataSpin::Load(engine().resources(), dataSpin.c_str());
    // Data and visuals must match one to one: with 8 rewards on 6 pictures, a win at index 7 would
    // have no slot to stop at. Such data is dropped, which leaves wheel_ empty.
    if (data && data->listRewardDaily.listRewardData.size() != listDataChild.size()) {
        engine::Log::Error(dataSpin + ": " + std::to_string(data->listRewardDaily.listRewardData.size()) +
                           " slots for a wheel that draws " + std::to_string(listDataChild.size()));
        data.reset();
    }
    // wheel_ exists only with both a game manager and valid data, so the methods that use it test
    // it first.
    if (gm && data) wheel_.emplace(*gm, engine().settings(), engine().random(), engine().clock(), std::move(*data));
    if (WheelOfFuture* w = wheelOfFuture.Get()) w->numberGift = int(listDataChild.size());
}

// Reads the settings and the clock directly rather than wheel_, so the badge can be asked for even
// when the wheel has no data.
bool SpinPanel::CheckNoti() const { return SpinWheel::FreeSpinAvailable(engine().settings(), engine().clock()); }

void SpinPanel::OnEnable() {
    Show(panel, false);
    if (engine::ui::Text* t = textCoin.Get()) t->SetText(std::to_string(GameManager::COIN_SPIN()));
    if (!wheel_) {
        // No slots to spin: the panel shows, its spin buttons do not.
        Show(spinFreeBtton, false);
        Show(spinCoinBtton, false);
        Show(spinVideoBtton, false);
        Show(textTime, false);
        return;
    }
    // Coins a quit left between the spin and the popup are paid now.
    if (wheel_->PendingCoins() > 0) wheel_->PayPending(1);
    // The order matters: the stored slots are read, then renewed, then drawn. CheckFree must come
    // before CountDown, whose loop tests freeSpin at once.
    wheel_->ReadStoredSlots();
    wheel_->CreateNewReward();
    DrawSlots();
    CheckFree();
    countDown_ = StartRoutine(CountDown());
}

void SpinPanel::OnDisable() {
    // Forgets the handles, so a later spin does not try to stop a routine from an earlier opening.
    countDown_ = {};
    refresh_ = {};
    // While the object is being torn down, the menu is left alone.
    if (gameObject()->IsBeingDestroyed()) return;
    RefreshMenuBadge();
}

void SpinPanel::DrawSlots() {
    if (!wheel_) return;
    const std::vector<RewardData>& slots = wheel_->Slots();
    for (size_t i = 0; i < listDataChild.size() && i < slots.size(); ++i)
        if (RewardSpinChild* child = listDataChild[i].Get()) child->SetData(slots[i]);
}

void SpinPanel::CheckFree() {
    if (!wheel_) return;
    GameManager* gm = GameManager::Instance();
    engine::ui::Text* time = textTime.Get();
    // A value means the free spin is still to come, at that tick count; empty means it is
    // available now.
    if (std::optional<int64_t> next = wheel_->NextFreeSpinTicks()) {
        freeSpin = false;
        Show(textTime, true);
        if (time) time->SetText(SpinWheel::FormatWait(*next - engine().clock().UtcNow().Ticks()));
        // Owned spins use the free button too: 3 owned give "FREE 3" and hide the coin and video
        // buttons. freeSpin stays false, which is how SpinFree knows to charge an owned spin.
        const int owned = gm ? gm->Spin() : 0;
        if (owned <= 0) {
            Show(spinFreeBtton, false);
            Show(spinCoinBtton, true);
            Show(spinVideoBtton, true);
        } else {
            if (engine::ui::Text* t = textButtonFree.Get()) t->SetText("FREE " + std::to_string(owned));
            Show(spinFreeBtton, true);
            Show(spinCoinBtton, false);
            Show(spinVideoBtton, false);
        }
        return;
    }
    freeSpin = true;
    Show(textTime, false);
    if (time) time->SetText("Free");
    if (engine::ui::Text* t = textButtonFree.Get()) t->SetText("FREE SPIN");
    Show(spinFreeBtton, true);
    Show(spinCoinBtton, false);
    Show(spinVideoBtton, false);
}

engine::Routine SpinPanel::CountDown() {
    // The menu runs on the wall clock: a second of it between two refreshes of the label.
    while (!freeSpin) {
        co_await engine::WaitForSecondsRealtime(1.0);
        CheckFree();
    }
    // Reached once CheckFree has found a free spin, or at once if there was one already; the menu
    // badge then has to show it.
    RefreshMenuBadge();
}

void SpinPanel::OnClickBackButton() {
    if (UIManager* ui = UIManager::Instance()) ui->SetActiveSpinPanel(false);
    else gameObject()->SetActive(false);
}

void SpinPanel::OnclickSpinFreeButton() {
    engine::Ref<SpinPanel> self(this);
    // The connection check may answer after the panel is gone, hence the Ref.
    CheckInternet::CheckInternetFreeSpin([self] {
        if (SpinPanel* p = self.Get()) p->SpinFree(true);
    });
}

void SpinPanel::SpinFree(bool refreshBadge) {
    WheelOfFuture* w = wheelOfFuture.Get();
    if (!wheel_ || (w && w->IsTurning())) return;
    GameManager* gm = GameManager::Instance();
    // Nothing to spend, nothing happens (the button may show a moment longer than it should).
    if (!freeSpin && (!gm || gm->Spin() <= 0)) return;
    // The free spin is used before owned ones. The choice has to be made before CheckFree below,
    // which changes freeSpin once the free spin is spent.
    ActionRotate(freeSpin ? SpinWheel::Payment::FreeSpin : SpinWheel::Payment::OwnedSpin);
    CheckFree();
    if (countDown_) StopRoutine(countDown_);
    // The earlier countdown ended if a free spin was available, so a new one is started for the
    // next wait.
    countDown_ = StartRoutine(CountDown());
    if (refreshBadge) RefreshMenuBadge();
}

void SpinPanel::OnclickSpinVideoButton() { SpinByVideo(); }

void SpinPanel::SpinByVideo() {
    WheelOfFuture* w = wheelOfFuture.Get();
    GameManager* gm = GameManager::Instance();
    if (!wheel_ || !gm || (w && w->IsTurning())) return;
    engine::Ref<SpinPanel> self(this);
    gm->ShowVideoReward(
        [self] {
            // The panel may have been closed during the video; then no spin is made.
            if (SpinPanel* p = self.Get(); p && p->gameObject()->activeInHierarchy()) p->ActionRotate(SpinWheel::Payment::Video);
        },
        FirebaseManager::RewardFor::SpinWheel);
}

void SpinPanel::OnclickSpinCoinButton() {
    WheelOfFuture* w = wheelOfFuture.Get();
    GameManager* gm = GameManager::Instance();
    if (!wheel_ || !gm || (w && w->IsTurning())) return;
    // With too few coins the coin shop opens and nothing else happens; otherwise the price,
    // the draw and the prize are saved together.
    gm->UseMoneyFor([this] { ActionRotate(SpinWheel::Payment::Coins); }, GameManager::COIN_SPIN());
}

void SpinPanel::OnclickSpinButton() {
    // Refreshes freeSpin first, so the choice below does not rest on a state up to a second old.
    CheckFree();
    if (freeSpin) SpinFree(false);
    else SpinByVideo();
}

void SpinPanel::ActionRotate(SpinWheel::Payment payment) {
    if (!wheel_) return;
    // The result is fixed here, before the animation. No index means no spin took place, so the
    // blocker and the sound are skipped too.
    std::optional<int> index = wheel_->SpinNow(payment);
    if (!index) return;
    if (engine::ui::UiAnimator* a = animator.Get()) a->ResetToRest();
    // Blocks input until ClaimStep hides it again.
    Show(panel, true);
    if (!audioSpin.empty()) RxManager::playAudioE.Publish(audioSpin);
    engine::Ref<SpinPanel> self(this);
    if (WheelOfFuture* w = wheelOfFuture.Get()) {
        w->RotateCallBack(*index, [self] {
            if (SpinPanel* p = self.Get()) p->ClaimStep();
        });
    } else {
        // With no wheel to turn, the prize is claimed straight away, which also takes the blocker
        // down.
        ClaimStep();
    }
}

void SpinPanel::ClaimStep() {
    if (!wheel_) return;
    // The items of the slot were granted when the spin was paid; here the prize is shown.
    Show(panel, false);
    if (engine::ui::UiAnimator* a = animator.Get(); a && !a->playOnEnable.empty()) a->SetTrigger(a->playOnEnable);
    // A refresh still waiting from the previous win is replaced, so the slots change a full 0.5 s
    // after this one.
    if (refresh_) StopRoutine(refresh_);
    refresh_ = StartRoutine(RefreshLater());
    // Read now, because RefreshLater may put another reward in this slot.
    const RewardData won = wheel_->Slots()[size_t(wheel_->randomIndex)];
    UIManager* ui = UIManager::Instance();
    PopupReward* popup = ui ? ui->GetPopupReward() : nullptr;
    if (!popup) { // nowhere to show it: coins paid at once
        wheel_->PayPending(1);
        return;
    }
    engine::Ref<SpinPanel> self(this);
    // Both callbacks are set before the popup opens and replace those of its last user. They pass
    // 1 or 2 to PayPending, in line with the popup's labels: a win of 100 reads "+100" and "+200".
    popup->noThankAction = [self] {
        if (SpinPanel* p = self.Get(); p && p->wheel_) p->wheel_->PayPending(1);
    };
    popup->claimX2Action = [self] {
        if (SpinPanel* p = self.Get(); p && p->wheel_) p->wheel_->PayPending(2);
    };
    ui->SetActivePopupReward(won);
}

engine::Routine SpinPanel::RefreshLater() {
    co_await engine::WaitForSeconds(kRefreshDelay);
    // Cleared first, so ClaimStep does not later try to stop a routine that has already finished.
    refresh_ = {};
    if (!wheel_) co_return;
    wheel_->CreateNewReward();
    DrawSlots();
}

void SpinPanel::RefreshMenuBadge() {
    if (UIManager* ui = UIManager::Instance())
        if (MainMenuPanel* menu = ui->GetMainMenu()) menu->CheckNotiSpin();
}

} // namespace slowshot
