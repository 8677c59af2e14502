#pragma once
// The first tile of the base-outfit page: a random base outfit among those the player has
// been offered (and declined), for nothing. It can be pressed exactly while such an outfit
// is left.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace slowshot {

class TabOutfits;

class ButtonAdsUnlockBaseOutfit : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;
    /// The tab that lists this tile (set when it spawns it).
    engine::Ref<TabOutfits> tab;

    static void Reflect(engine::TypeBuilder<ButtonAdsUnlockBaseOutfit>& t) {
        t.Field("button", &ButtonAdsUnlockBaseOutfit::button);
    }

    /// Pressable exactly while a base outfit has been offered and is not owned.
    void CheckAvailable();
    void OnclickButton();

    void Awake() override;
    void OnEnable() override;
};

} // namespace slowshot
