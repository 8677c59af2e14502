/*
 * Paints one grid tile for a gun, or as an empty filler, and hands presses to whoever set onPress.
 * SetGun and SetEmpty each rewrite the whole look, so a tile that comes back from the pool keeps
 * nothing of its last gun. Both also clear the select and equip marks, so the owner must set those
 * afterwards.
 */
#include "ui/browser/ButtonGunChild.h"

#include <string>

#include "ui/Visibility.h"

namespace slowshot {

void ButtonGunChild::Awake() {
    if (auto* b = button.Get())
        b->onClick.AddListener([this] {
            // An empty tile takes no press.
            if (!empty_ && onPress) onPress(*this);
        }, this);
}

void ButtonGunChild::SetGun(const DataGuns& gun, bool unlocked) {
    empty_ = false;
    locked_ = !unlocked;
    dataThisGun = gun;
    premiumGun = gun.isPremium;
    if (auto* img = imageGun.Get()) {
        img->SetSprite("Gun", std::to_string(gun.idGun));
        img->gameObject()->SetActive(true);
    }
    Show(imageBGPremium, premiumGun);
    // At most one lock shows: a locked premium gun gets the premium lock, an owned gun neither.
    Show(imageLockNormal, locked_ && !premiumGun);
    Show(imageLockPremium, locked_ && premiumGun);
    Show(imageDarkBox, locked_);
    SetSelect(false);
    SetEquip(false);
}

void ButtonGunChild::SetEmpty() {
    empty_ = true;
    locked_ = false;
    dataThisGun = DataGuns{};
    premiumGun = false;
    if (auto* img = imageGun.Get()) img->gameObject()->SetActive(false);
    Show(imageBGPremium, false);
    Show(imageLockNormal, false);
    Show(imageLockPremium, false);
    Show(imageDarkBox, true);
    SetSelect(false);
    SetEquip(false);
}

void ButtonGunChild::SetSelect(bool on) { Show(imageSelect, on && !empty_); }
void ButtonGunChild::SetEquip(bool on) { Show(imageEquip, on && !empty_); }
bool ButtonGunChild::selected() const { return Shown(imageSelect); }
bool ButtonGunChild::equipped() const { return Shown(imageEquip); }

} // namespace slowshot
