/*
 * Runs one showing of a draw: enabling has the derived panel fill its prizes, closes the chests
 * and starts the wait for the exit button. A chest press reaches ClaimReward through onPress,
 * which calls TakePrize at once for the first opening and from the video callback afterwards.
 * TakePrize picks the prize and opens the chest, so isFirstTimeClaim and each chest's isOpen carry
 * the state from press to press.
 */
#include "ui/shop/LuckyDrawPanel.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "ui/shop/OfferExit.h"

namespace slowshot {

void LuckyDrawPanel::Awake() {
    if (auto* b = buttonExit.Get()) b->onClick.AddListener([this] { OnclickButtonExit(); }, this);
    for (auto& ref : listRewardUI)
        if (RewardChildLotery* chest = ref.Get()) chest->onPress = [this](RewardChildLotery& c) { ClaimReward(c); };
}

void LuckyDrawPanel::OnEnable() {
    isFirstTimeClaim = true;
    FillPrizes();
    for (auto& ref : listRewardUI)
        if (RewardChildLotery* chest = ref.Get()) chest->SetUIClose();
    if (auto* b = buttonExit.Get()) b->gameObject()->SetActive(false);
    StartRoutine(ShowExitLater());
}

void LuckyDrawPanel::OnDisable() { StopAllRoutines(); }

engine::Routine LuckyDrawPanel::ShowExitLater() {
    co_await engine::WaitForSeconds(kExitDelaySeconds);
    if (auto* b = buttonExit.Get()) b->gameObject()->SetActive(true);
}

void LuckyDrawPanel::ClaimReward(RewardChildLotery& chest) {
    if (chest.isOpen) return;
    if (isFirstTimeClaim) {
        // Taking the prize first marks this chest open, so the loop below relabels just the chests
        // still closed.
        TakePrize(chest);
        isFirstTimeClaim = false;
        for (auto& ref : listRewardUI)
            if (RewardChildLotery* c = ref.Get(); c && !c->isOpen) c->SetUIAds();
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The callback can run after this call has returned, so it keeps Ref handles and looks both
    // objects up again.
    engine::Ref<LuckyDrawPanel> self(this);
    engine::Ref<RewardChildLotery> target(&chest);
    gm->ShowVideoReward(
        [self, target] {
            LuckyDrawPanel* p = self.Get();
            RewardChildLotery* c = target.Get();
            // The panel may have closed, or the chest been opened, while the video played.
            if (p && c && !c->isOpen && p->gameObject()->activeInHierarchy()) p->TakePrize(*c);
        },
        VideoReason());
}

std::array<int, 3> LuckyDrawPanel::DrawPositions() {
    engine::Random& random = engine().random();
    const int a = random.Range(0, 3);
    // Redraws until the position is new: with a = 1 and b = 2, the last loop accepts only 0.
    int b = random.Range(0, 3);
    while (b == a) b = random.Range(0, 3);
    int c = random.Range(0, 3);
    while (c == a || c == b) c = random.Range(0, 3);
    return {a, b, c};
}

int LuckyDrawPanel::DrawOpenPosition(const std::array<bool, 3>& taken) {
    // Without this check the loop below would never end once the three prizes are taken.
    if (taken[0] && taken[1] && taken[2]) return -1;
    engine::Random& random = engine().random();
    int p = random.Range(0, 3);
    while (taken[size_t(p)]) p = random.Range(0, 3);
    return p;
}

void LuckyDrawPanel::OnclickButtonExit() { LeaveOffer(gameObject()); }

} // namespace slowshot
