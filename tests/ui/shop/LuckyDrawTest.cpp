// The lucky draws: the first chest free and the others for a watched video, prizes drawn at
// opening and never twice, gun 5 at the first lucky-gun level (while it is not owned), and
// what an opened chest of the outfit draw shows.
#include <array>
#include <set>

#include "ShopFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "ui/shop/LuckyGunShop.h"
#include "ui/shop/LuckyOutfitShop.h"

using namespace slowshot;

using shoptest::ShopWorld;

namespace {

// Plays both lucky draws through their panels: set the level, show the panel, run a frame, then
// click chests. The level has to be set first, because the prizes are drawn as the panel opens.
// The first chest opens within the click itself, while later ones need frames for their video to
// finish. Results are read from the claimed flags in the panel's prize list, from the chest's own
// display, and from what the game manager has unlocked or paid.
LuckyGunShop& OpenGunDraw(ShopWorld& w, int level) {
    w.gm().SetMap(level);
    w.ui().SetActiveLuckyGunsPanel(true);
    w.Frames(1);
    return *w.ui().luckyGunShop->GetComponent<LuckyGunShop>();
}
// Takes the base panel, so it serves the gun draw and the outfit draw alike. Nothing here checks
// the index or the reference, so i must be 0 to 2 and the panel's chests must be set.
RewardChildLotery& Chest(LuckyDrawPanel& p, int i) { return *p.listRewardUI[size_t(i)].Get(); }

TEST(LuckyGunDraw, FirstLevelGivesGun5FromWhicheverChestOpensFirst) {
    for (int first = 0; first < 3; ++first) {
        SCOPED_TRACE(first);
        // A new world for each starting chest, because the round before has unlocked gun 5 and the
        // guarantee holds only while it is locked.
        ShopWorld w;
        ASSERT_FALSE(w.gm().CheckUnlockGun(5));
        w.SetCoins(0);
        LuckyGunShop& draw = OpenGunDraw(w, w.gm().GetFirstLevelActiveLuckyGun());
        EXPECT_EQ(Chest(draw, first).textInButton->text, "Free");
        EXPECT_FALSE(ShopWorld::Shown(Chest(draw, first).iconAdsInButton));
        Chest(draw, first).button->Click();
        // No frame runs between the click and this check: the free chest must give its prize at
        // once.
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
        // The two video chests add 100 and 150 in either order to a balance that started at 0; the
        // gun adds no coins.
        EXPECT_EQ(w.gm().GetMoneyCurrent(), 250);
    }
}

TEST(LuckyGunDraw, Gun5AlreadyOwnedIsNotGivenAgainAndKeepsItsSkins) {
    ShopWorld w;
    w.gm().UnlockGun(5);
    // Skin 2 serves as a marker: it is looked up again at the end, and would be gone if the draw
    // had reset what the player has for gun 5.
    w.gm().UnlockSkinGun(5, 2);
    LuckyGunShop& draw = OpenGunDraw(w, w.gm().GetFirstLevelActiveLuckyGun());
    // The level is the first lucky-gun level, yet the flag is false, so owning gun 5 counts as
    // well as the level.
    EXPECT_FALSE(draw.isFirstLevelActiveLuckyGunShop);
    int gunPrizes = 0;
    for (const RewardInLuckyGun& r : draw.listReward)
        if (r.typeOfReward == TypeOfRewardInShopGuns::Gun) {
            ++gunPrizes;
            EXPECT_NE(r.numbeOrID, 5);
            EXPECT_FALSE(w.gm().CheckUnlockGun(r.numbeOrID));
        }
    // The gun prize is replaced by another locked gun, not dropped or turned into coins.
    EXPECT_EQ(gunPrizes, 1);
    EXPECT_TRUE(w.gm().CheckUnlockSkinGun(5, 2));
}

TEST(LuckyGunDraw, LaterLevelPrizesAreNeverRepeatedAndNeedVideos) {
    ShopWorld w;
    w.SetCoins(0);
    const int later = w.gm().listLevel.at(1);
    // All showings share one world, so guns won earlier stay unlocked and the pool shrinks. A
    // showing without a gun prize leaves gun at -1 and stops the test.
    for (int showing = 0; showing < 10; ++showing) {
        LuckyGunShop& draw = OpenGunDraw(w, later);
        std::multiset<int> coins;
        int gun = -1;
        for (const RewardInLuckyGun& r : draw.listReward)
            if (r.typeOfReward == TypeOfRewardInShopGuns::Coin) coins.insert(r.numbeOrID);
            else gun = r.numbeOrID;
        // A multiset ignores the order of the draw but keeps duplicates: prizes of 100, 100 and
        // 150 would fail here, where a plain set would let them pass.
        EXPECT_EQ(coins, (std::multiset<int>{100, 150}));
        ASSERT_GE(gun, 0);
        for (int i = 0; i < 3; ++i) {
            Chest(draw, i).button->Click();
            w.Frames(5);
        }
        for (const RewardInLuckyGun& r : draw.listReward) EXPECT_TRUE(r.isClaimDone);
        EXPECT_TRUE(w.gm().CheckUnlockGun(gun));
        // Calls the claim directly, past the button, when all three prizes are taken. Anything it
        // paid would push the final balance above 2500.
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
    // Starts with the middle chest, so the free opening has to belong to whichever chest comes
    // first and not to chest 0.
    Chest(draw, 1).button->Click();
    EXPECT_TRUE(Chest(draw, 1).isOpen);
    Chest(draw, 0).button->Click();
    w.Frames(120);
    EXPECT_FALSE(Chest(draw, 0).isOpen);
    // A video that never came must not use up a prize, so only the free chest's prize is marked as
    // claimed.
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
    // Has to be checked before the chests are opened, since opening all three unlocks this outfit.
    EXPECT_FALSE(w.gm().CheckUnlockOutfit(outfit));
    EXPECT_EQ(w.gm().GetDataOutfitById(outfit).typeOfOutfits, TypeOfOutfits::CoinSkin);
    for (int i = 0; i < 3; ++i) {
        Chest(draw, i).button->Click();
        w.Frames(5);
    }
    EXPECT_TRUE(w.gm().CheckUnlockOutfit(outfit));
    EXPECT_EQ(w.gm().GetMoneyCurrent(), 250);
}

// An outfit won is shown as the figure wearing it (skin "pk_<id>"), named below it; a coin
// prize shows its amount and no figure. Each showing draws its prizes again (one outfit and two
// coin prizes while coin outfits are left), and the same chest shows one or the other.
TEST(LuckyOutfitDraw, AnOpenedChestShowsTheOutfitOnTheFigureOrTheCoinsAlone) {
    ShopWorld w;
    w.gm().SetMap(w.gm().listLevelActiveLuckyOutfit.at(0));
    // The component is fetched once, before the first showing, and used for all six, so its chests
    // must stay the same objects.
    LuckyOutfitShop& draw = *w.ui().luckyOutfitShop->GetComponent<LuckyOutfitShop>();
    int outfitsShown = 0;
    for (int showing = 0; showing < 6; ++showing) {
        w.ui().SetActiveLuckyOutfitPanel(true);
        w.Frames(1);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "showing " << showing << ", chest " << i);
            RewardChildLotery& chest = Chest(draw, i);
            // The chest's character preview: a skeleton in the chest, hidden while it is closed.
            auto* preview = chest.gameObject()->GetComponentInChildren<engine::SkeletonAnimation>(true);
            ASSERT_NE(preview, nullptr);
            // Checked at every showing, so a chest that displayed an outfit last time must have
            // hidden its figure again.
            EXPECT_FALSE(preview->gameObject()->activeInHierarchy());
            // The click does not tell which prize it gave, so the claimed flags are copied first
            // and the one that flips is the prize. With false, true, false before and true, true,
            // false after, it is prize 0.
            std::array<bool, 3> before{};
            for (size_t k = 0; k < 3; ++k) before[k] = draw.rewardOutfits[k].isClaimDone;
            chest.button->Click();
            w.Frames(5);
            ASSERT_TRUE(chest.isOpen);
            const RewardOutfit* prize = nullptr;
            for (size_t k = 0; k < 3; ++k)
                if (draw.rewardOutfits[k].isClaimDone && !before[k]) prize = &draw.rewardOutfits[k];
            ASSERT_NE(prize, nullptr);
            const int n = prize->idOutfitOrNumberMoney;
            if (prize->typeOfReward == RewardType::CoinOutfit) {
                ++outfitsShown;
                ASSERT_TRUE(preview->gameObject()->activeInHierarchy());
                // The skin's name is read through the skeleton next, so an unusable preview must
                // stop the test here.
                ASSERT_TRUE(preview->valid());
                EXPECT_EQ(preview->skeleton()->skin()->name, "pk_" + std::to_string(n));
                EXPECT_FALSE(ShopWorld::Shown(chest.textCoin));
                EXPECT_TRUE(ShopWorld::Shown(chest.textOutfit));
                EXPECT_EQ(chest.textOutfit->text, w.gm().GetDataOutfitById(n).name);
            } else {
                EXPECT_FALSE(preview->gameObject()->activeInHierarchy());
                EXPECT_TRUE(ShopWorld::Shown(chest.textCoin));
                EXPECT_EQ(chest.textCoin->text, std::to_string(n));
                EXPECT_FALSE(ShopWorld::Shown(chest.textOutfit));
            }
        }
        w.ui().SetActiveLuckyOutfitPanel(false);
    }
    // Guards the loop itself: if only coins were ever drawn, the outfit branch would never run and
    // its checks would pass unseen. It needs at least six locked coin outfits in a new world.
    EXPECT_EQ(outfitsShown, 6); // one outfit a showing while coin outfits are left
}

} // namespace
