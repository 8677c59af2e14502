/*
 * Draws one reward into a wheel slot by hiding every picture, then showing the one that fits and
 * setting the label. The same slot can be drawn again with another kind of reward, so nothing may
 * be left from the last call.
 */
#include "ui/panels/RewardSpinChild.h"

#include <string>

#include "core/GameManager.h"
#include "ui/Visibility.h"

namespace slowshot {

void RewardSpinChild::SetData(const RewardData& reward) {
    Show(skeleton, false);
    Show(iconGun, false);
    Show(iconRewardCoin, false);
    Show(iconRewardCoin1, false);
    Show(iconRewardCoin2, false);
    engine::ui::Text* label = text.Get();
    switch (reward.rewardType) {
    case RewardType::Coin:
        if (label) label->SetText("+" + std::to_string(reward.number));
        // Big takes iconRewardCoin2 and Medium iconRewardCoin1; any other size falls back to
        // iconRewardCoin.
        Show(reward.sizeOfIcon == SizeOfIcon::Big      ? iconRewardCoin2
             : reward.sizeOfIcon == SizeOfIcon::Medium ? iconRewardCoin1
                                                       : iconRewardCoin,
             true);
        break;
    case RewardType::CoinOutfit:
    case RewardType::PremiumOutfit:
        // Before the preview is first shown its skeleton is not loaded yet: it loads in this skin.
        if (engine::SkeletonAnimation* s = skeleton.Get()) s->SetSkin("pk_" + std::to_string(reward.number));
        Show(skeleton, true);
        if (label) label->SetText("Skin");
        break;
    case RewardType::Gun: {
        GameManager* gm = GameManager::Instance();
        if (engine::ui::Image* g = iconGun.Get()) g->SetSprite("Gun", std::to_string(reward.number));
        Show(iconGun, true);
        // Without a game manager the gun keeps its picture but gets an empty name.
        if (label) label->SetText(gm ? gm->GetDataCurrentGunById(reward.number).nameGun : std::string());
        break;
    }
    }
}

} // namespace slowshot
