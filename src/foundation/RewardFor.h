#pragma once

namespace slowshot {

// What a rewarded video is for: every layer names it when it asks for a video, and analytics
// sends the names. Reached as FirebaseManager::RewardFor too.

/// The names are sent to the analytics service: wire values.
enum class RewardFor {
    LiveItem = 0, MagnetItem = 1, SkinItem = 2, Revive = 3, AddCoin = 4, AddLive = 5,
    GetSkinHome = 6, GetNewOutfit = 7, GetSkinGift = 8, GetSkinPopup = 9, TrySkinHome = 10,
    TrySkinPowerUp = 11, TrySkinCoinSkin = 12, TrySkinPremium = 13, TrySkinRescue = 14,
    TrySkinPopup = 15, Spin = 16, SpinMore = 17, Gifts = 18, AddLastWinCoin = 19, X2Coin = 20,
    SkipMain = 21, SkipPause = 22, SkipLevel = 23, X2Reward = 24, SpinWheel = 25, Lottery = 26,
    LuckyOutfitShop = 27, LuckyGunShop = 28, ShopGun = 29, UnlockBaseOutfit = 30,
    SpinSkinGun = 31, PackAmazing = 32, PackCoin1 = 33, PackCoin2 = 34, PackCoin3 = 35,
};

} // namespace slowshot
