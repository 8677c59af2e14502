#pragma once
// One chest of a lucky draw (gun draw and outfit draw alike). The chest only shows: its panel
// decides the prize when it is opened and hands it back to show. The outfit draw's chests
// (RewardChildLoteryOutfit) show an outfit prize as the character wearing it.
#include <functional>

#include "core/GameData.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace slowshot {

class RewardChildLotery : public engine::Component {
public:
    engine::Ref<engine::GameObject> imageClose, imageOpen, tick;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::GameObject> iconAdsInButton;
    engine::Ref<engine::ui::Text> textInButton;
    engine::Ref<engine::ui::Image> imageGun;   ///< the gun prize
    engine::Ref<engine::ui::Text> textOutfit;  ///< the outfit prize's name
    engine::Ref<engine::ui::Text> textCoin;    ///< the coin prize
    engine::Ref<engine::AudioSource> openChest; ///< played when the chest opens; may be empty
    /// What pressing the chest asks of its panel (set by the panel).
    std::function<void(RewardChildLotery&)> onPress;
    bool isOpen = false;

    static void Reflect(engine::TypeBuilder<RewardChildLotery>& t) {
        t.Field("imageClose", &RewardChildLotery::imageClose)
            .Field("imageOpen", &RewardChildLotery::imageOpen)
            .Field("tick", &RewardChildLotery::tick)
            .Field("button", &RewardChildLotery::button)
            .Field("iconAdsInButton", &RewardChildLotery::iconAdsInButton)
            .Field("textInButton", &RewardChildLotery::textInButton)
            .Field("imageGun", &RewardChildLotery::imageGun)
            .Field("textOutfit", &RewardChildLotery::textOutfit)
            .Field("textCoin", &RewardChildLotery::textCoin)
            .Field("openChest", &RewardChildLotery::openChest);
    }

    /// Closed, with the free label.
    virtual void SetUIClose();
    /// Closed, opened by a video.
    void SetUIAds();
    /// Open, showing `kind` (Coin: `number` coins; Gun: gun `number`; CoinOutfit: outfit `number`),
    /// with the `openChest` sound.
    virtual void SetUIOpen(RewardType kind, int number);

    void Awake() override;
};

/// A chest of the outfit draw: in place of the gun picture, a preview of the player's figure
/// that wears an outfit prize (skin "pk_{id}", its name below); a coin prize hides it.
class RewardChildLoteryOutfit : public RewardChildLotery {
public:
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;

    static void Reflect(engine::TypeBuilder<RewardChildLoteryOutfit>& t) {
        t.Base<RewardChildLotery>().Field("skeletonAnimation", &RewardChildLoteryOutfit::skeletonAnimation);
    }

    void SetUIClose() override;
    void SetUIOpen(RewardType kind, int number) override;
};

} // namespace slowshot
