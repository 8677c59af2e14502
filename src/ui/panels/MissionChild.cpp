/*
 * Draws one mission into the row's widgets, skipping those that are not set, and passes Claim
 * clicks to `onClaim`.
 */
#include "ui/panels/MissionChild.h"

#include <algorithm>
#include <string>

namespace slowshot {

void MissionChild::Awake() {
    // `onClaim` is read at click time, so it may be set after Awake; calling an empty
    // std::function would throw.
    if (auto* b = buttonClaim.Get()) b->onClick.AddListener([this] { if (onClaim) onClaim(); }, this);
}

void MissionChild::FillData(const DailyMission& mission, int progress) {
    if (auto* t = textNumberCoinReward.Get()) t->SetText(std::to_string(mission.numberMoneyReward));
    const std::string name = DailyMissions::NameOf(mission.typeOfMission);
    // A kind outside the table leaves name and progress as they were.
    if (!name.empty()) {
        if (auto* t = textNameMission.Get()) t->SetText(name);
        if (auto* t = textProcess.Get()) t->SetText(std::to_string(progress) + "/" + std::to_string(mission.numberOfMissions));
    }
    // The bar is clamped but the text is not: 5 of 4 reads "5/4" with a full bar. A target of 0
    // skips the division and counts as complete.
    if (auto* bar = imageProcessBarMission.Get())
        bar->fillAmount = mission.numberOfMissions > 0
                              ? std::clamp(float(progress) / float(mission.numberOfMissions), 0.0f, 1.0f)
                              : 1.0f;
    const bool complete = progress >= mission.numberOfMissions;
    if (auto* b = buttonClaim.Get()) b->gameObject()->SetActive(complete && !mission.claimed);
    if (engine::GameObject* g = claimedMark.Get()) g->SetActive(mission.claimed);
}

} // namespace slowshot
