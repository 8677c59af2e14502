// The lucky draws: the first chest free and the others for a watched video, prizes drawn at
// opening and never twice, gun 5 at the first lucky-gun level (while it is not owned).
#include <set>

#include "ShopFixture.h"
#include "ui/shop/LuckyGunShop.h"
#include "ui/shop/LuckyOutfitShop.h"

using namespace slowshot;

using shoptest::ShopWorld;

namespace {

LuckyGunShop& OpenGunDraw(ShopWorld& w, int level) {
    w.gm().SetMap(level);
    w.ui().SetActiveLuckyGunsPanel(true);
    w.Frames(1);
    return *w.ui().luckyGunShop->GetComponent<LuckyGunShop>();
}
RewardChildLotery& Chest(LuckyDrawPanel& p, int i) { return *p.listRewardUI[size_t(i)].Get(); }

TEST(LuckyGunDraw, FirstLevelGivesGun5FromWhicheverChestOpensFirst) {
    for (int first = 0; first < 3; ++first) {
        SCOPED_TRACE(first);
        ShopWorld w;
        ASSERT_FALSE(w.gm().CheckUnlockGun(5));
        w.SetCoins(0);
        LuckyGunShop& draw = OpenGunDraw(w, w.gm().GetFirstLevelActiveLuckyGun());
        EXPECT_EQ(Chest(draw, first).textInButton->text, "Free");
        EXPECT_FALSE(ShopWorld::Shown(Chest(draw, first).iconAdsInButton));
        Chest(draw, first).button->Click();
        EXPECT_TRUE(w.gm().CheckUnlockGun(5));
        EXPECT_EQ(w.gm().GetIDCurrentGun(), 5);
        EXPECT_EQ(Chest(draw, first).imageGun->sprite, "5");
        EXPECT_TRUE(Chest(draw, first).isOpen);
        // The others now ask for a video, and give 100 and 150.
        for (int i = 0; i < 3; ++i)
            if (i != first) {
                EXPECT_EQ(Chest(draw, i).textInButton->text, "Open");
                EXPECT_TRUE(ShopWorld::Shown(Chest(draw, i).iconAdsInButton));
                Chest(draw, i).button->Click();
                EXPECT_FALSE(Chest(draw, i).isOpen); // not before the video
                w.Frames(5);
                EXPECT_TRUE(Chest(draw, i).isOpen);
            }
        EXPECT_EQ(w.gm().GetMoneyCurrent(), 250);
    }
}

TEST(LuckyGunDraw, Gun5AlreadyOwnedIsNotGivenAgainAndKeepsItsSkins) {
    ShopWorld w;
    w.gm().UnlockGun(5);
    w.gm().UnlockSkinGun(5, 2);
    LuckyGunShop& draw = OpenGunDraw(w, w.gm().GetFirstLevelActiveLuckyGun());
    EXPECT_FALSE(draw.isFirstLevelActiveLuckyGunShop);
    int gunPrizes = 0;
    for (const RewardInLuckyGun& r : draw.listReward)
        if (r.typeOfReward == TypeOfRewardInShopGuns::Gun) {
            ++gunPrizes;
            EXPECT_NE(r.numbeOrID, 5);
            EXPECT_FALSE(w.gm().CheckUnlockGun(r.numbeOrID));
        }
    EXPECT_EQ(gunPrizes, 1);
    EXPECT_TRUE(w.gm().CheckUnlockSkinGun(5, 2));
}

TEST(LuckyGunDraw, LaterLevelPrizesAreNeverRepeatedAndNeedVideos) {
    ShopWorld w;
    w.SetCoins(0);
    const int later = w.gm().listLevel.at(1);
    for (int showing = 0; showing < 10; ++showing) {
        LuckyGunShop& draw = OpenGunDraw(w, later);
        std::multiset<int> coins;
        int gun = -1;
        for (const RewardInLuckyGun& r : draw.listReward)
            if (r.typeOfReward == TypeOfRewardInShopGuns::Coin) coins.insert(r.numbeOrID);
            else gun = r.numbeOrID;
        EXPECT_EQ(coins, (std::multiset<int>{100, 150}));
        ASSERT_GE(gun, 0);
        for (int i = 0; i < 3; ++i) {
            Chest(draw, i).button->Click();
            w.Frames(5);
        }
        for (const RewardInLuckyGun& r : draw.listReward) EXPECT_TRUE(r.isClaimDone);
        EXPECT_TRUE(w.gm().CheckUnlockGun(gun));
        draw.ClaimReward(Chest(draw, 0)); // nothing is left: no prize twice
        w.Frames(5);
        w.ui().SetActiveLuckyGunsPanel(false);
    }
    EXPECT_EQ(w.gm().GetMoneyCurrent(), 10 * 250);
}

TEST(LuckyGunDraw, WithoutAVideoOnlyTheFreeChestOpens) {
    ShopWorld w({"--ads-latency=0", "--ads-fill=0", "--headless"});
    w.SetCoins(0);
    LuckyGunShop& draw = OpenGunDraw(w, w.gm().listLevel.at(1));
    Chest(draw, 1).button->Click();
    EXPECT_TRUE(Chest(draw, 1).isOpen);
    Chest(draw, 0).button->Click();
    w.Frames(120);
    EXPECT_FALSE(Chest(draw, 0).isOpen);
    EXPECT_EQ(std::count_if(draw.listReward.begin(), draw.listReward.end(), [](auto& r) { return r.isClaimDone; }), 1);
    EXPECT_EQ(w.notices, std::vector<std::string>{GameManager::kVideoUnavailableNotice});
}

TEST(LuckyOutfitDraw, HoldsTwoCoinPrizesAndALockedCoinOutfit) {
    ShopWorld w;
    w.SetCoins(0);
    w.gm().SetMap(w.gm().listLevelActiveLuckyOutfit.at(0));
    w.ui().SetActiveLuckyOutfitPanel(true);
    w.Frames(1);
    LuckyOutfitShop& draw = *w.ui().luckyOutfitShop->GetComponent<LuckyOutfitShop>();
    int outfit = -1;
    for (const RewardOutfit& r : draw.rewardOutfits)
        if (r.typeOfReward == RewardType::CoinOutfit) outfit = r.idOutfitOrNumberMoney;
    ASSERT_GE(outfit, 0);
    EXPECT_FALSE(w.gm().CheckUnlockOutfit(outfit));
    EXPECT_EQ(w.gm().GetDataOutfitById(outfit).typeOfOutfits, TypeOfOutfits::CoinSkin);
    for (int i = 0; i < 3; ++i) {
        Chest(draw, i).button->Click();
        w.Frames(5);
    }
    EXPECT_TRUE(w.gm().CheckUnlockOutfit(outfit));
    EXPECT_EQ(w.gm().GetMoneyCurrent(), 250);
}

} // namespace
