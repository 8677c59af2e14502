#pragma once
// One tile of the outfits tab's grid (pooled): a small figure in the outfit on the colour of
// its kind (coin violet, base blue, premium orange), locked while not owned, outlined while
// selected, ticked while worn. An empty tile fills up a short page and takes no press.
#include <functional>

#include "core/GameData.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace slowshot {

class ButtonOutfitChild : public engine::Component {
public:
    /// The small figure; hidden on an empty tile.
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    DataOutfit dataThisOutfit;
    engine::Ref<engine::GameObject> imageBgViolet, imageBgBlue, imageBgOrange;
    engine::Ref<engine::GameObject> lockOutfit, imageEquip, imageSelected;
    engine::Ref<engine::ui::Button> button;
    /// What a press on a tile with an outfit does (set by the tab that lists it).
    std::function<void(ButtonOutfitChild&)> onPress;

    static void Reflect(engine::TypeBuilder<ButtonOutfitChild>& t) {
        t.Field("skeletonAnimation", &ButtonOutfitChild::skeletonAnimation)
            .Field("imageBgViolet", &ButtonOutfitChild::imageBgViolet)
            .Field("imageBgBlue", &ButtonOutfitChild::imageBgBlue)
            .Field("imageBgOrange", &ButtonOutfitChild::imageBgOrange)
            .Field("lockOutfit", &ButtonOutfitChild::lockOutfit)
            .Field("imageEquip", &ButtonOutfitChild::imageEquip)
            .Field("imageSelected", &ButtonOutfitChild::imageSelected)
            .Field("button", &ButtonOutfitChild::button);
    }

    /// Shows `outfit`, owned or locked.
    void SetOutfit(const DataOutfit& outfit, bool unlocked);
    /// Shows nothing on the background of `kind`.
    void SetEmpty(TypeOfOutfits kind);
    bool empty() const { return empty_; }
    bool locked() const { return locked_; }
    void SetSelect(bool on);
    void SetEquip(bool on);
    bool selected() const;
    bool equipped() const;

    void Awake() override;

private:
    void SetBackground(TypeOfOutfits kind);
    bool empty_ = true;
    bool locked_ = false;
};

} // namespace slowshot
