#pragma once
// The lucky gun draw: two coin prizes (100, 150) and one gun the player does not own. At the
// first lucky-gun level the gun is gun 5 and the first chest opened always gives it, as long
// as the player does not own gun 5 already (then the gun is drawn like at any other level).
#include <array>

#include "core/GameData.h"
#include "engine/core/Reflection.h"
#include "ui/shop/LuckyDrawPanel.h"

namespace slowshot {

struct RewardInLuckyGun {
    TypeOfRewardInShopGuns typeOfReward = TypeOfRewardInShopGuns::Coin;
    int numbeOrID = 0; ///< coins, or the gun id
    bool isClaimDone = false;
};

class LuckyGunShop : public LuckyDrawPanel {
public:
    std::array<RewardInLuckyGun, 3> listReward{};
    /// This showing is at the first lucky-gun level and its gun has not been taken.
    bool isFirstLevelActiveLuckyGunShop = false;

    static void Reflect(engine::TypeBuilder<LuckyGunShop>& t) {
        using Exit = engine::Ref<engine::ui::Button> LuckyGunShop::*;
        using Chests = std::vector<engine::Ref<RewardChildLotery>> LuckyGunShop::*;
        t.Field("buttonExit", static_cast<Exit>(&LuckyGunShop::buttonExit))
            .Field("listRewardUI", static_cast<Chests>(&LuckyGunShop::listRewardUI));
    }

protected:
    void FillPrizes() override;
    bool TakePrize(RewardChildLotery& chest) override;
    FirebaseManager::RewardFor VideoReason() const override { return FirebaseManager::RewardFor::LuckyGunShop; }
};

} // namespace slowshot
