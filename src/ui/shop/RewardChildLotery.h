#pragma once
// One chest of a lucky draw (gun draw and outfit draw alike). The chest only shows: its panel
// decides the prize when it is opened and hands it back to show.
#include <functional>

#include "core/GameData.h"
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
    engine::Ref<engine::ui::Text> textOutfit;  ///< the outfit prize ("pk_{id}" skin name shown as a tag)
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
    void SetUIClose();
    /// Closed, opened by a video.
    void SetUIAds();
    /// Open, showing `kind` (Coin: `number` coins; Gun: gun `number`; CoinOutfit: outfit `number`),
    /// with the `openChest` sound.
    void SetUIOpen(RewardType kind, int number);

    void Awake() override;
};

} // namespace slowshot
