/*
 * Collects the main menu's free rewards by tapping its buttons, one round per visit to the menu.
 * Update decides when a step is due, and Step works out what to do from the panel that is showing:
 * a prize popup first, then the wheel, then the missions, then the menu itself. The done flags
 * carry the round from step to step and are cleared when the menu goes away. Coins enter the tally
 * when the popup that pays them is dismissed, not when the spin or claim is tapped.
 */
#include "autoplay/AutoplayRewards.h"

#include "autoplay/AutoplayCollection.h"
#include "autoplay/ScreenTaps.h"
#include "core/DailyMissions.h"
#include "core/GameManager.h"
#include "core/SpinWheel.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"
#include "ui/panels/DailyMissionsPanel.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/MissionChild.h"
#include "ui/panels/PopupReward.h"
#include "ui/panels/SpinPanel.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/WheelOfFuture.h"

namespace slowshot {

namespace {
using screen::OnTop;
using screen::Shown;
using screen::TapIfOnTop;
// Lets a reference to a component be tested like an object; an empty reference counts as not
// shown.
template <class C> bool Shown(const engine::Ref<C>& c) { return c && Shown(c->gameObject()); }
} // namespace

void AutoplayRewards::Update() {
    UIManager* ui = UIManager::Instance();
    engine::GameObject* menu = ui ? ui->mainMenuPanel.Get() : nullptr;
    if (!Shown(menu)) {
        menuShown_ = roundDone_ = wheelDone_ = missionsDone_ = false;
        return;
    }
    menuShown_ = true;
    if (roundDone_ || Shown(ui->transitionPanel.Get())) return;
    // The collection bot uses the same menu, so this one holds back until it has finished.
    if (AutoplayCollection* first = after.Get(); first && first->Busy()) return;
    // Unscaled time keeps the delay the same when the game is slowed or paused.
    if ((wait_ += time().unscaledDeltaTime) < answerDelay) return;
    if (Step(*ui)) wait_ = 0.0f;
}

// Returns true when it tapped or is waiting on a panel, which restarts the delay. False means the
// menu is covered or the round is over, and Update may call again on the next frame.
bool AutoplayRewards::Step(UIManager& ui) {
    engine::Engine& e = engine();
    engine::GameObject* wheelPanel = ui.spinPanel.Get();
    engine::GameObject* missionsPanel = ui.dailyMissionsPanel.Get();
    // The popup of a prize first: No thanks once it shows (the coins are paid then), Get for an item.
    if (PopupReward* popup = ui.GetPopupReward(); popup && Shown(popup->gameObject())) {
        // The step counts as taken even if the tap did not land; the next one tries again.
        if (Shown(popup->buttonGet)) return TapIfOnTop(e, popup->buttonGet->gameObject()) || true;
        // The wheel's prize is stored, unpaid, until the popup closes: what No thanks pays.
        const int wheelPrize = Shown(wheelPanel) ? e.settings().GetInt(ProfileKeys::SpinPendingCoins, 0) : 0;
        // The wheel's prize is read above, before this tap, because closing the popup settles it.
        // The mission coins are zeroed after being counted so that a later popup does not add them
        // again.
        if (Shown(popup->buttonNoThanks) && TapIfOnTop(e, popup->buttonNoThanks->gameObject())) {
            tally.wheelCoins += wheelPrize;
            tally.missionCoins += pendingMissionCoins_;
            pendingMissionCoins_ = 0;
        }
        return true; // waiting for No thanks
    }
    if (Shown(wheelPanel)) {
        SpinPanel* spin = wheelPanel->GetComponent<SpinPanel>();
        WheelOfFuture* wheel = spin ? spin->wheelOfFuture.Get() : nullptr;
        if (wheel && wheel->IsTurning()) return true;
        if (spin && spin->freeSpin && !wheelDone_ && Shown(spin->spinFreeBtton) &&
            TapIfOnTop(e, spin->spinFreeBtton->gameObject())) {
            ++tally.spins;
            wheelDone_ = true;
            return true;
        }
        // Also reached on the step after the free spin, once the wheel stands still and its popup
        // is gone; what remains is to leave the panel.
        wheelDone_ = true;
        if (spin && Shown(spin->backBtton)) TapIfOnTop(e, spin->backBtton->gameObject());
        return true;
    }
    if (Shown(missionsPanel)) {
        auto* panel = missionsPanel->GetComponent<DailyMissionsPanel>();
        engine::Transform* list = panel ? panel->listMission.Get() : nullptr;
        const DailyMissions* missions = panel ? panel->Missions() : nullptr;
        // Row i of the list shows mission i, so the loop stops at the shorter of the two. It
        // claims one mission per step, because its popup has to be answered before the next.
        for (size_t i = 0; list && missions && i < list->childCount() && i < missions->Missions().size(); ++i) {
            auto* row = list->GetChild(i)->gameObject()->GetComponent<MissionChild>();
            if (!row || !Shown(row->buttonClaim) || !missions->CanClaim(i)) continue;
            const int reward = missions->Missions()[i].numberMoneyReward;
            if (TapIfOnTop(e, row->buttonClaim->gameObject())) {
                ++tally.claims;
                pendingMissionCoins_ = reward;
            }
            return true;
        }
        missionsDone_ = true; // nothing left to claim today
        if (panel && Shown(panel->buttonX)) TapIfOnTop(e, panel->buttonX->gameObject());
        return true;
    }
    MainMenuPanel* m = ui.GetMainMenu();
    if (!m || !OnTop(e, m->buttonTapToPlay->gameObject())) return false; // something else is over the menu
    // The notification badge is the sign that something is waiting. Without it the wheel is marked
    // done and not opened again during this visit.
    if (!wheelDone_ && Shown(m->imageNotiSpin.Get()) && TapIfOnTop(e, m->buttonSpin->gameObject())) return true;
    wheelDone_ = true;
    if (!missionsDone_ && Shown(m->imageNotiMission.Get()) && TapIfOnTop(e, m->buttonMission->gameObject())) return true;
    roundDone_ = true;
    return false;
}

} // namespace slowshot
