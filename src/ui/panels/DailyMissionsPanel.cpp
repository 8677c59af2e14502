/*
 * Draws the day's missions into a fixed set of rows and pays the completed ones. Opening the panel
 * refills the rows; a row's claim goes by its index through OnclickClaim to the reward popup,
 * whose answer comes back to ClaimNow. That method pays through the DailyMissions object, then
 * refreshes the rows and the menu's badge. The table is loaded in Awake, before the first fill
 * needs it.
 */
#include "ui/panels/DailyMissionsPanel.h"

#include "core/ConfigTables.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/MissionChild.h"
#include "ui/panels/PopupReward.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

void DailyMissionsPanel::Awake() {
    if (auto* b = buttonX.Get()) b->onClick.AddListener([this] { gameObject()->SetActive(false); }, this);
    dataMissions = ConfigTables::LoadCSVDataMissions(engine().resources());
}

void DailyMissionsPanel::OnEnable() { FillRows(); }

void DailyMissionsPanel::OnDisable() {
    // While the tree is being torn down the menu may be going too, so its badge is left alone.
    if (gameObject()->IsBeingDestroyed()) return;
    if (UIManager* ui = UIManager::Instance())
        if (MainMenuPanel* menu = ui->GetMainMenu()) menu->CheckNotiMission();
}

void DailyMissionsPanel::FillRows() {
    GameManager* gm = GameManager::Instance();
    engine::Transform* list = listMission.Get();
    if (!gm || !list) {
        engine::Log::Warning("DailyMissionsPanel: no game manager or no mission list");
        return;
    }
    // Made at the first fill that finds a game manager, then kept: the row indices in the claim
    // callbacks refer to this object's set.
    if (!missions_) missions_.emplace(*gm, engine().settings(), engine().random());
    // Every opening reads the set again: progress made since the last opening shows.
    const std::vector<DailyMission>& set = missions_->Refresh(dataMissions);
    for (size_t i = 0; i < list->childCount(); ++i) {
        engine::GameObject* row = list->GetChild(i)->gameObject();
        const bool used = i < set.size();
        row->SetActive(used);
        auto* child = row->GetComponent<MissionChild>();
        // A row past the end of the set stays hidden and is not filled, so set[i] is never read
        // out of range.
        if (!used || !child) continue;
        child->FillData(set[i], missions_->Progress(set[i]));
        // Assigned, not added, so a refill replaces the row's old callback and one press makes one
        // claim.
        child->onClaim = [self = engine::Ref<DailyMissionsPanel>(this), i] {
            if (DailyMissionsPanel* p = self.Get()) p->OnclickClaim(i);
        };
    }
}

void DailyMissionsPanel::OnclickClaim(size_t index) {
    // This only decides whether to open the popup. The payment comes later, so ClaimNow asks Claim
    // again.
    if (!missions_ || !missions_->CanClaim(index)) return;
    UIManager* ui = UIManager::Instance();
    PopupReward* popup = ui ? ui->GetPopupReward() : nullptr;
    if (!popup) { // no popup to show it in: paid at once
        ClaimNow(index, 1);
        return;
    }
    engine::Ref<DailyMissionsPanel> self(this);
    popup->noThankAction = [self, index] { if (DailyMissionsPanel* p = self.Get()) p->ClaimNow(index, 1); };
    popup->claimX2Action = [self, index] { if (DailyMissionsPanel* p = self.Get()) p->ClaimNow(index, 2); };
    RewardData reward;
    reward.rewardType = RewardType::Coin;
    // The single reward, as the popup receives it; doubling happens in Claim through the
    // multiplier.
    reward.number = missions_->Missions()[index].numberMoneyReward;
    ui->SetActivePopupReward(reward);
}

bool DailyMissionsPanel::ClaimNow(size_t index, int multiplier) {
    if (!missions_ || !missions_->Claim(index, multiplier)) return false;
    if (engine::AudioSource* a = audioClaim.Get()) a->Play();
    // The popup can answer after this panel has closed; the next opening fills the rows then.
    if (gameObject()->activeInHierarchy()) FillRows();
    if (UIManager* ui = UIManager::Instance())
        if (MainMenuPanel* menu = ui->GetMainMenu()) menu->CheckNotiMission();
    return true;
}

} // namespace slowshot
