#pragma once
// The first tile of the coin-outfit page: a random coin outfit the player does not own, for
// MONEY_RANDOM_COIN_OUTFIT coins. It can be pressed exactly while a coin outfit is locked;
// with too few coins a press opens the coin shop and takes nothing.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace slowshot {

class TabOutfits;

class ButtonRandomCoinOutfit : public engine::Component {
public:
    engine::Ref<engine::ui::Text> textNumberCoin;
    engine::Ref<engine::ui::Button> button;
    /// The tab that lists this tile (set when it spawns it).
    engine::Ref<TabOutfits> tab;

    static void Reflect(engine::TypeBuilder<ButtonRandomCoinOutfit>& t) {
        t.Field("textNumberCoin", &ButtonRandomCoinOutfit::textNumberCoin).Field("button", &ButtonRandomCoinOutfit::button);
    }

    /// Pressable exactly while some coin outfit is not owned.
    void CheckAvailable();
    void OnclickButton();

    void Awake() override;
    void OnEnable() override;
};

} // namespace slowshot
