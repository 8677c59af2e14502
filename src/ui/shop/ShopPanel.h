#pragma once
// The coin shop: a scrolling list of coin packs that pop in one after another when it opens,
// and a back button that uncovers whatever was under it. The packs are paid with rewarded
// videos: each watched video counts towards its pack (the count is kept in the settings
// store), and the pack pays once its count reaches the pack's target. The amazing pack
// shows what it gave in the reward popup, over the shop.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "services/analytics/FirebaseManager.h"

namespace slowshot {

/// A video-pack button with its progress label.
class ButtonAds : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> textAds; ///< "{watched}/{needed}"

    static void Reflect(engine::TypeBuilder<ButtonAds>& t) {
        t.Field("button", &ButtonAds::button).Field("textAds", &ButtonAds::textAds);
    }
};

class ShopPanel : public engine::Component {
public:
    static constexpr int COIN_PACK_SHOP1 = 1000;
    static constexpr int COIN_PACK_SHOP2 = 5000;
    static constexpr int COIN_PACK_SHOP3 = 16000;
    static constexpr int COIN_PACK_AMAZING = 20000;
    /// The premium outfit the amazing pack gives.
    static constexpr int ID_OUTFIT_PACK_AMAZING = 6;
    static constexpr float kPopInSeconds = 0.2f;

    /// The four video packs, in the order of their buttons.
    enum class Pack { Coin1 = 0, Coin2 = 1, Coin3 = 2, Amazing = 3 };

    engine::Ref<engine::ui::ScrollView> scroll;
    engine::Ref<engine::ui::Button> buttonBack;
    std::vector<engine::Ref<engine::Transform>> listTransformEnable;
    int videoPackAmazing = 5, videoPackCoin1 = 2, videoPackCoin2 = 3, videoPackCoin3 = 4;
    engine::Ref<ButtonAds> buttonAdsPackAmazing, buttonAdsPackCoin1, buttonAdsPackCoin2, buttonAdsPackCoin3;
    engine::Ref<engine::ui::Text> textNumberPackCoin1, textNumberPackCoin2, textNumberPackCoin3, textNumberPackAmazing;
    /// The amazing pack's entry, hidden once it has paid.
    engine::Ref<engine::GameObject> entryPackAmazing;

    static void Reflect(engine::TypeBuilder<ShopPanel>& t) {
        t.Field("scroll", &ShopPanel::scroll)
            .Field("buttonBack", &ShopPanel::buttonBack)
            .Field("listTransformEnable", &ShopPanel::listTransformEnable)
            .Field("videoPackAmazing", &ShopPanel::videoPackAmazing)
            .Field("videoPackCoin1", &ShopPanel::videoPackCoin1)
            .Field("videoPackCoin2", &ShopPanel::videoPackCoin2)
            .Field("videoPackCoin3", &ShopPanel::videoPackCoin3)
            .Field("buttonAdsPackAmazing", &ShopPanel::buttonAdsPackAmazing)
            .Field("buttonAdsPackCoin1", &ShopPanel::buttonAdsPackCoin1)
            .Field("buttonAdsPackCoin2", &ShopPanel::buttonAdsPackCoin2)
            .Field("buttonAdsPackCoin3", &ShopPanel::buttonAdsPackCoin3)
            .Field("textNumberPackCoin1", &ShopPanel::textNumberPackCoin1)
            .Field("textNumberPackCoin2", &ShopPanel::textNumberPackCoin2)
            .Field("textNumberPackCoin3", &ShopPanel::textNumberPackCoin3)
            .Field("textNumberPackAmazing", &ShopPanel::textNumberPackAmazing)
            .Field("entryPackAmazing", &ShopPanel::entryPackAmazing);
    }

    /// Watched videos of a pack so far (settings store: "adsPackCoin1", ..., "adsPackAmazing").
    int Counter(Pack pack) const;
    /// Videos a pack needs.
    int Target(Pack pack) const;
    /// A press on a pack's button: a rewarded video that, once watched, counts towards it.
    void OnclickButtonPack(Pack pack);
    /// One watched video for `pack`: counts it, and pays and resets the pack at its target.
    void CountVideo(Pack pack);
    void OnclickButtonBack();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static const char* Key(Pack pack);
    ButtonAds* ButtonOf(Pack pack) const;
    void ShowProgress(Pack pack);
    /// The amazing pack's pay-out: its coins, premium outfit 6 put on, its entry gone, and the
    /// reward popup showing the outfit.
    void PayAmazingPack();
    void PopIn(size_t index);
};

} // namespace slowshot
