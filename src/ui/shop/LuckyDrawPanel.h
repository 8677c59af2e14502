#pragma once
// What the two lucky draws share: three closed chests, the first opening free and every
// further one for a rewarded video, the prize decided at opening among those not yet taken
// (so the chest tapped only shows the result), and the exit button after 2 s.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "services/analytics/FirebaseManager.h"
#include "ui/shop/RewardChildLotery.h"

namespace slowshot {

class LuckyDrawPanel : public engine::Component {
public:
    engine::Ref<engine::ui::Button> buttonExit;
    std::vector<engine::Ref<RewardChildLotery>> listRewardUI;
    /// The next opening of a chest is the free one.
    bool isFirstTimeClaim = true;

    /// Opens one chest's worth of prize: at once the first time, after a watched video later.
    /// `chest` shows what was taken.
    void ClaimReward(RewardChildLotery& chest);
    void OnclickButtonExit();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Three different positions 0..2, in draw order (a, b, c).
    std::array<int, 3> DrawPositions();
    /// A position drawn uniformly among `taken`'s false entries; -1 when all are taken.
    int DrawOpenPosition(const std::array<bool, 3>& taken);
    /// Makes this showing's three prizes.
    virtual void FillPrizes() = 0;
    /// Takes a prize not taken yet, grants it and shows it on `chest`; false when none is left.
    virtual bool TakePrize(RewardChildLotery& chest) = 0;
    virtual FirebaseManager::RewardFor VideoReason() const = 0;

private:
    engine::Routine ShowExitLater();
};

} // namespace slowshot
