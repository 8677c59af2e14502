#pragma once
// The lucky outfit draw: two coin prizes (100, 150) and one coin outfit the player does not
// own, or 200 coins when every coin outfit is owned.
#include <array>

#include "core/GameData.h"
#include "engine/core/Reflection.h"
#include "ui/shop/LuckyDrawPanel.h"

namespace slowshot {

struct RewardOutfit {
    RewardType typeOfReward = RewardType::Coin; ///< Coin or CoinOutfit
    int idOutfitOrNumberMoney = 0;
    bool isClaimDone = false;
};

class LuckyOutfitShop : public LuckyDrawPanel {
public:
    std::array<RewardOutfit, 3> rewardOutfits{};

    static void Reflect(engine::TypeBuilder<LuckyOutfitShop>& t) {
        using Exit = engine::Ref<engine::ui::Button> LuckyOutfitShop::*;
        using Chests = std::vector<engine::Ref<RewardChildLotery>> LuckyOutfitShop::*;
        t.Field("buttonExit", static_cast<Exit>(&LuckyOutfitShop::buttonExit))
            .Field("listRewardUI", static_cast<Chests>(&LuckyOutfitShop::listRewardUI));
    }

protected:
    void FillPrizes() override;
    bool TakePrize(RewardChildLotery& chest) override;
    FirebaseManager::RewardFor VideoReason() const override { return FirebaseManager::RewardFor::LuckyOutfitShop; }
};

} // namespace slowshot
