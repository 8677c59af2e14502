/*
 * Stores the gun and skin even without an image; gun 3, skin 2 shows "3_2".
 */
#include "ui/shop/SkinGunCard.h"

#include <string>

namespace slowshot {

void SkinGunCard::SetUI(const ReturnRandomIDSkinOfRandomGun& s) {
    skin = s;
    if (auto* img = imageGun.Get()) img->SetSprite("GunSkin", std::to_string(s.idGun) + "_" + std::to_string(s.idSKin));
}

} // namespace slowshot
