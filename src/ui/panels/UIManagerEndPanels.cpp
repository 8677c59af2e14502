// UIManager: the panels that close a level or a reward (win, revive, reward popup, new outfit).
#include "core/GameData.h"
#include "ui/panels/NewOutfitPanel.h"
#include "ui/panels/PopupReward.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

void UIManager::SetActiveNewOutfitPanel(bool isGetPanel, int id) {
    Show(newOutfitPanel, true, "new-outfit panel");
    if (NewOutfitPanel* p = GetNewOutfit()) p->TypeOfPanel(isGetPanel, id);
}

void UIManager::SetActivePopupReward(const RewardData& reward) {
    if (PopupReward* p = GetPopupReward()) p->ActivePoup(reward);
    else Show(popupReward, true, "reward popup");
}

NewOutfitPanel* UIManager::GetNewOutfit() const {
    engine::GameObject* g = newOutfitPanel.Get();
    return g ? g->GetComponent<NewOutfitPanel>() : nullptr;
}

PopupReward* UIManager::GetPopupReward() const {
    engine::GameObject* g = popupReward.Get();
    return g ? g->GetComponent<PopupReward>() : nullptr;
}

} // namespace slowshot
