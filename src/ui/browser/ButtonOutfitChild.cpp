/*
 * Paints one grid tile for an outfit, or as an empty filler on the colour of its page, and hands
 * presses to whoever set onPress. SetOutfit and SetEmpty rewrite the whole look and clear both
 * marks, so the owner sets selection and equip after them.
 */
#include "ui/browser/ButtonOutfitChild.h"

#include <string>

#include "ui/Visibility.h"

namespace slowshot {

void ButtonOutfitChild::Awake() {
    if (auto* b = button.Get())
        b->onClick.AddListener([this] {
            if (!empty_ && onPress) onPress(*this);
        }, this);
}

void ButtonOutfitChild::SetBackground(TypeOfOutfits kind) {
    Show(imageBgViolet, kind == TypeOfOutfits::CoinSkin);
    Show(imageBgBlue, kind == TypeOfOutfits::BaseSkin);
    Show(imageBgOrange, kind == TypeOfOutfits::PremiumSkin);
}

void ButtonOutfitChild::SetOutfit(const DataOutfit& outfit, bool unlocked) {
    empty_ = false;
    locked_ = !unlocked;
    dataThisOutfit = outfit;
    if (engine::SkeletonAnimation* s = skeletonAnimation.Get()) {
        s->gameObject()->SetActive(true);
        // A skeleton that is not valid yet gets the name through initialSkin instead. Outfit 7
        // gives "pk_7" on either path, so both must build the name alike.
        if (s->valid()) s->SetSkin("pk_" + std::to_string(outfit.idOutfit));
        else s->initialSkin = "pk_" + std::to_string(outfit.idOutfit); // set up when it wakes
    }
    SetBackground(outfit.typeOfOutfits);
    Show(lockOutfit, locked_);
    SetSelect(false);
    SetEquip(false);
}

void ButtonOutfitChild::SetEmpty(TypeOfOutfits kind) {
    empty_ = true;
    locked_ = false;
    dataThisOutfit = DataOutfit{};
    if (engine::SkeletonAnimation* s = skeletonAnimation.Get()) s->gameObject()->SetActive(false);
    SetBackground(kind);
    Show(lockOutfit, false);
    SetSelect(false);
    SetEquip(false);
}

// An empty tile refuses the mark, so selected() never reports one on a filler.
void ButtonOutfitChild::SetSelect(bool on) { Show(imageSelected, on && !empty_); }
void ButtonOutfitChild::SetEquip(bool on) { Show(imageEquip, on && !empty_); }
bool ButtonOutfitChild::selected() const { return Shown(imageSelected); }
bool ButtonOutfitChild::equipped() const { return Shown(imageEquip); }

} // namespace slowshot
