/*
 * Fills the three slots with two coin prizes and one gun, or a third coin prize when no gun can be
 * drawn, then gives them out one per opened chest. FillPrizes sets isFirstLevelActiveLuckyGunShop,
 * and the first TakePrize uses it up to choose the gun instead of a random slot.
 */
#include "ui/shop/LuckyGunShop.h"

#include "core/GameManager.h"

namespace slowshot {

void LuckyGunShop::FillPrizes() {
    GameManager* gm = GameManager::Instance();
    listReward = {};
    // The positions are all different, so each slot is written once: 2, 0, 1 puts the first coins
    // in slot 2, the second in slot 0 and the gun in slot 1.
    const auto [a, b, c] = DrawPositions();
    listReward[size_t(a)] = {TypeOfRewardInShopGuns::Coin, GameManager::MONEY_1_IN_LUCKY_GUN, false};
    listReward[size_t(b)] = {TypeOfRewardInShopGuns::Coin, GameManager::MONEY_2_IN_LUCKY_GUN, false};
    RewardInLuckyGun& gun = listReward[size_t(c)];
    constexpr int firstGun = GameManager::ID_GUN_UNLOCK_FIRST_TIME_LUCKY_GUN_OPEN;
    // Gun 5 only while it is not owned: unlocking an owned gun again would wipe its skins.
    isFirstLevelActiveLuckyGunShop =
        gm && gm->Map() == gm->GetFirstLevelActiveLuckyGun() && !gm->CheckUnlockGun(firstGun);
    if (isFirstLevelActiveLuckyGunShop) {
        gun = {TypeOfRewardInShopGuns::Gun, firstGun, false};
        return;
    }
    // A true state means no gun to give, which is also the answer without a GameManager.
    const ReturnIDAndState pick = gm ? gm->GetIDGunRandomNormal() : ReturnIDAndState{true, 0};
    if (pick.state) gun = {TypeOfRewardInShopGuns::Coin, GameManager::MONEY_REPLACE_IF_FULL_GUNS_IN_LUCKY_GUNS, false};
    else gun = {TypeOfRewardInShopGuns::Gun, pick.id, false};
}

bool LuckyGunShop::TakePrize(RewardChildLotery& chest) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    int position = -1;
    if (isFirstLevelActiveLuckyGunShop) {
        for (size_t i = 0; i < listReward.size(); ++i)
            if (listReward[i].typeOfReward == TypeOfRewardInShopGuns::Gun && !listReward[i].isClaimDone) position = int(i);
        // Cleared on the first take, so later chests draw at random among what is left.
        isFirstLevelActiveLuckyGunShop = false;
    }
    if (position < 0)
        position = DrawOpenPosition({listReward[0].isClaimDone, listReward[1].isClaimDone, listReward[2].isClaimDone});
    if (position < 0) return false;
    RewardInLuckyGun& prize = listReward[size_t(position)];
    // The mark keeps this slot out of later draws, so no prize is granted twice.
    prize.isClaimDone = true;
    if (prize.typeOfReward == TypeOfRewardInShopGuns::Coin) {
        gm->AddMoneyReward(prize.numbeOrID);
        chest.SetUIOpen(RewardType::Coin, prize.numbeOrID);
    } else {
        gm->UnlockGun(prize.numbeOrID);
        chest.SetUIOpen(RewardType::Gun, prize.numbeOrID);
    }
    return true;
}

} // namespace slowshot
