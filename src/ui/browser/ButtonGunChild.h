#pragma once
// One tile of the guns tab's grid (pooled): the gun's icon on a plain or premium background,
// dimmed and locked while the gun is not owned, outlined while it is the one on the stat
// board, ticked while it is equipped. An empty tile fills up a short page and takes no press.
#include <functional>

#include "core/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace slowshot {

class ButtonGunChild : public engine::Component {
public:
    bool premiumGun = false;
    DataGuns dataThisGun;
    /// The gun's icon (atlas "Gun"); hidden on an empty tile.
    engine::Ref<engine::ui::Image> imageGun;
    engine::Ref<engine::GameObject> imageBGPremium, imageLockNormal, imageLockPremium, imageDarkBox;
    /// The outline of the tile on the stat board.
    engine::Ref<engine::GameObject> imageSelect;
    /// The equipped mark.
    engine::Ref<engine::GameObject> imageEquip;
    engine::Ref<engine::ui::Button> button;
    /// What a press on a tile with a gun does (set by the tab that lists it).
    std::function<void(ButtonGunChild&)> onPress;

    static void Reflect(engine::TypeBuilder<ButtonGunChild>& t) {
        t.Field("imageGun", &ButtonGunChild::imageGun)
            .Field("imageBGPremium", &ButtonGunChild::imageBGPremium)
            .Field("imageLockNormal", &ButtonGunChild::imageLockNormal)
            .Field("imageLockPremium", &ButtonGunChild::imageLockPremium)
            .Field("imageDarkBox", &ButtonGunChild::imageDarkBox)
            .Field("imageSelect", &ButtonGunChild::imageSelect)
            .Field("imageEquip", &ButtonGunChild::imageEquip)
            .Field("button", &ButtonGunChild::button);
    }

    /// Shows `gun`, owned or locked.
    void SetGun(const DataGuns& gun, bool unlocked);
    /// Shows nothing: the dark box only.
    void SetEmpty();
    bool empty() const { return empty_; }
    bool locked() const { return locked_; }
    void SetSelect(bool on);
    void SetEquip(bool on);
    bool selected() const;
    bool equipped() const;

    void Awake() override;

private:
    bool empty_ = true;
    bool locked_ = false;
};

} // namespace slowshot
