#pragma once
// One offer of the gun shop: a gun (bought with coins or taken for a video) or a coin gift.
// It draws its offer and, when pressed, pays for it and takes it. The gun the player holds
// now is drawn in its selected skin, any other gun by its icon.
#include "core/GameData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace slowshot {

class RewardChildShopGun : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> textNumberMoney; ///< price label
    engine::Ref<engine::GameObject> iconMoney;     ///< coin icon of the price
    engine::Ref<engine::GameObject> iconAds;       ///< video icon
    engine::Ref<engine::GameObject> iconMoneyReward; ///< coin picture of a coin gift
    engine::Ref<engine::ui::Image> imageGun;
    engine::Ref<engine::ui::Text> textCoin; ///< amount of a coin gift
    engine::Ref<engine::GameObject> tick;   ///< taken mark
    engine::Ref<engine::AudioSource> openChest; ///< played when the offer is taken; may be empty

    RewardInShopGun rewardThis{};
    bool isClaimDone = false;

    static void Reflect(engine::TypeBuilder<RewardChildShopGun>& t) {
        t.Field("button", &RewardChildShopGun::button)
            .Field("textNumberMoney", &RewardChildShopGun::textNumberMoney)
            .Field("iconMoney", &RewardChildShopGun::iconMoney)
            .Field("iconAds", &RewardChildShopGun::iconAds)
            .Field("iconMoneyReward", &RewardChildShopGun::iconMoneyReward)
            .Field("imageGun", &RewardChildShopGun::imageGun)
            .Field("textCoin", &RewardChildShopGun::textCoin)
            .Field("tick", &RewardChildShopGun::tick)
            .Field("openChest", &RewardChildShopGun::openChest);
    }

    /// Draws `reward` and binds it; a gun the player already owns shows as taken.
    void SetUI(const RewardInShopGun& reward);
    /// Taken: nothing; video offer: a watched video takes it; otherwise the price is spent
    /// (too few coins opens the coin shop and leaves the offer open).
    void OnclickButton();
    /// Grants the offer, shows it taken and plays `openChest`.
    void ClaimDone();

    void Awake() override;

private:
    void ShowTaken(bool taken);
};

} // namespace slowshot
