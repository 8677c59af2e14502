#pragma once
// One slot of the prize wheel: coins ("+100" over a small, medium or big coin picture), an
// outfit (the figure wearing it, "Skin"), or a gun (its picture and name).
#include "core/GameData.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace slowshot {

class RewardSpinChild : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> skeleton;
    /// Small, medium and big coins.
    engine::Ref<engine::GameObject> iconRewardCoin, iconRewardCoin1, iconRewardCoin2;
    engine::Ref<engine::ui::Image> iconGun;
    engine::Ref<engine::ui::Text> text;

    static void Reflect(engine::TypeBuilder<RewardSpinChild>& t) {
        t.Field("skeleton", &RewardSpinChild::skeleton)
            .Field("iconRewardCoin", &RewardSpinChild::iconRewardCoin)
            .Field("iconRewardCoin1", &RewardSpinChild::iconRewardCoin1)
            .Field("iconRewardCoin2", &RewardSpinChild::iconRewardCoin2)
            .Field("iconGun", &RewardSpinChild::iconGun)
            .Field("text", &RewardSpinChild::text);
    }

    /// Draws one slot.
    void SetData(const RewardData& reward);
};

} // namespace slowshot
