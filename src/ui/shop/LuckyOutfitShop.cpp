/*
 * Fills three slots with two coin prizes and either an outfit or replacement coins, then grants a
 * random untaken slot for each chest opened. The isClaimDone marks, reset by FillPrizes, are what
 * link one opening to the next.
 */
#include "ui/shop/LuckyOutfitShop.h"

#include "core/GameManager.h"

namespace slowshot {

void LuckyOutfitShop::FillPrizes() {
    GameManager* gm = GameManager::Instance();
    rewardOutfits = {};
    const auto [a, b, c] = DrawPositions();
    rewardOutfits[size_t(a)] = {RewardType::Coin, GameManager::MONEY_1_IN_LUCKY_OUTFIT, false};
    rewardOutfits[size_t(b)] = {RewardType::Coin, GameManager::MONEY_2_IN_LUCKY_OUTFIT, false};
    // Without a GameManager the pick counts as every outfit owned, so slot c gets coins.
    const ReturnIDCoinOutfit pick = gm ? gm->GetRandomIDCoinOutfit() : ReturnIDCoinOutfit{true, 0};
    if (pick.fullOutfit) rewardOutfits[size_t(c)] = {RewardType::Coin, GameManager::MONEY_REPLACE_IF_FULL_GUNS_IN_LUCKY_OUTFIT, false};
    else rewardOutfits[size_t(c)] = {RewardType::CoinOutfit, pick.idOutfit, false};
}

bool LuckyOutfitShop::TakePrize(RewardChildLotery& chest) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    const int position =
        DrawOpenPosition({rewardOutfits[0].isClaimDone, rewardOutfits[1].isClaimDone, rewardOutfits[2].isClaimDone});
    // Nothing left to take: the chest stays closed and nothing is granted.
    if (position < 0) return false;
    RewardOutfit& prize = rewardOutfits[size_t(position)];
    prize.isClaimDone = true;
    if (prize.typeOfReward == RewardType::CoinOutfit) gm->UnlockOutfit(prize.idOutfitOrNumberMoney);
    else gm->AddMoneyReward(prize.idOutfitOrNumberMoney);
    // The number is an outfit id or a coin amount, and the type passed with it tells the chest
    // which.
    chest.SetUIOpen(prize.typeOfReward, prize.idOutfitOrNumberMoney);
    return true;
}

} // namespace slowshot
