/*
 * Enters the shop's component types in the given registry, each under a string equal to its class
 * name.
 */
#include "ui/shop/ShopTypes.h"

#include "ui/shop/LuckyGunShop.h"
#include "ui/shop/LuckyOutfitShop.h"
#include "ui/shop/RewardChildLotery.h"
#include "ui/shop/RewardChildShopGun.h"
#include "ui/shop/ShopGunsPanel.h"
#include "ui/shop/ShopPanel.h"
#include "ui/shop/SkinGunCard.h"
#include "ui/shop/SpinSkinGunPanel.h"

namespace slowshot {

void RegisterShopTypes(engine::TypeRegistry& types) {
    types.Add<RewardChildShopGun>("RewardChildShopGun");
    types.Add<ShopGunsPanel>("ShopGunsPanel");
    types.Add<RewardChildLotery>("RewardChildLotery");
    types.Add<RewardChildLoteryOutfit>("RewardChildLoteryOutfit");
    types.Add<LuckyGunShop>("LuckyGunShop");
    types.Add<LuckyOutfitShop>("LuckyOutfitShop");
    types.Add<SkinGunCard>("SkinGunCard");
    types.Add<SpinSkinGunPanel>("SpinSkinGunPanel");
    // A component in its own right: ShopPanel holds four references to this type, one for each
    // video pack.
    types.Add<ButtonAds>("ButtonAds");
    types.Add<ShopPanel>("ShopPanel");
}

} // namespace slowshot
