#pragma once
// The gun-skin spin after a level: a strip of gun-skin cards rolls past a marker like a
// slot-machine reel and stops on a skin the player does not own. The skin is granted (and
// saved) when the spin starts, paid for; the roll only reveals it.
// Free at the first listed level, for a rewarded video after it. When no owned gun has a
// locked skin left, the panel offers a coin gift instead (same free-or-video rule).
#include <optional>
#include <vector>

#include "core/GameManager.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/shop/SkinGunCard.h"

namespace slowshot {

class SpinSkinGunPanel : public engine::Component {
public:
    /// How far the strip rolls; the card second from the end then sits under the marker.
    static constexpr float kRollDistance = 1541.0f;
    static constexpr float kRollSeconds = 3.0f;

    /// This showing's prize; empty when no owned gun has a locked skin.
    std::optional<ReturnRandomIDSkinOfRandomGun> dataReward;
    /// The strip: its children are the cards, top to bottom.
    engine::Ref<engine::ui::RectTransform> content;
    engine::Ref<engine::ui::Button> buttonExit, buttonSpin;
    engine::Ref<engine::ui::Text> textInButtonSpin;
    /// The exit button's label: "NO, THANKS" until the spin has paid, then "CONTINUE".
    engine::Ref<engine::ui::Text> textExit;
    /// Shown where the spin button was once the strip stops: names the skin won.
    engine::Ref<engine::ui::Text> textPrize;
    engine::Ref<engine::GameObject> iconAds;
    /// Shown in place of the strip when there is no skin to win.
    engine::Ref<engine::GameObject> coinGift;
    engine::Ref<engine::ui::Text> textCoinGift;

    static void Reflect(engine::TypeBuilder<SpinSkinGunPanel>& t) {
        t.Field("content", &SpinSkinGunPanel::content)
            .Field("buttonExit", &SpinSkinGunPanel::buttonExit)
            .Field("buttonSpin", &SpinSkinGunPanel::buttonSpin)
            .Field("textInButtonSpin", &SpinSkinGunPanel::textInButtonSpin)
            .Field("textExit", &SpinSkinGunPanel::textExit)
            .Field("textPrize", &SpinSkinGunPanel::textPrize)
            .Field("iconAds", &SpinSkinGunPanel::iconAds)
            .Field("coinGift", &SpinSkinGunPanel::coinGift)
            .Field("textCoinGift", &SpinSkinGunPanel::textCoinGift);
    }

    /// Rolls the strip and grants the prize when it stops.
    void RotateSkin();
    /// Whether this showing's spin is free (the first listed level).
    bool IsFreeSpin() const;
    void OnclickButtonSpin();
    void OnclickButtonExit();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetStrip(float y);
    /// The prize by name under the marker's card, and the exit no longer a refusal.
    void Reveal();
    engine::Tween roll_;
};

} // namespace slowshot
