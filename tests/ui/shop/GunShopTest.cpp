// The gun shop: the table's offers up to level 40 and random ones after it, the coin gift of a
// complete category, coins spent through UseMoneyFor (the coin shop opens when short) and
// the video offer paid only by a watched video.
#include "ShopFixture.h"
#include "ui/shop/ShopGunsPanel.h"

#include "support/AllocationCounter.h"

using namespace slowshot;

using shoptest::ShopWorld;

namespace {

ShopGunsPanel& OpenGunShop(ShopWorld& w, int level) {
    w.gm().SetMap(level);
    w.ui().SetActiveShopGunsPanel(true);
    w.Frames(1);
    return *w.ui().shopGunsPanel->GetComponent<ShopGunsPanel>();
}
RewardChildShopGun& Slot(ShopGunsPanel& p, int i) { return *p.listButtonReward[size_t(i)].Get(); }

TEST(GunShop, TableLevelShowsItsRowWithTheVideoSlotFree) {
    ShopWorld w;
    ShopGunsPanel& shop = OpenGunShop(w, 12); // row 12: guns 3, 8, 14, video slot 2
    struct Expect { int gun; const char* label; bool ads; };
    const Expect expect[] = {{3, "200", false}, {8, "Free", true}, {14, "600", false}};
    for (int i = 0; i < 3; ++i) {
        RewardChildShopGun& s = Slot(shop, i);
        SCOPED_TRACE(i);
        EXPECT_EQ(s.rewardThis.typeOfRewardInShopGuns, TypeOfRewardInShopGuns::Gun);
        EXPECT_EQ(s.rewardThis.idGunOrNumberCoin, expect[i].gun);
        EXPECT_EQ(s.textNumberMoney->text, expect[i].label);
        EXPECT_EQ(ShopWorld::Shown(s.iconAds), expect[i].ads);
        EXPECT_EQ(ShopWorld::Shown(s.iconMoney), !expect[i].ads);
        EXPECT_EQ(s.imageGun->sprite, std::to_string(expect[i].gun));
        EXPECT_FALSE(s.isClaimDone);
    }
}

// A row's video slot is the only one: the slot an earlier showing claimed by video (level 4's
// row puts it on slot 1) is bought with coins again at level 12 (video slot 2).
TEST(GunShop, ARowsVideoSlotReplacesTheOneOfTheShowingBefore) {
    ShopWorld w;
    OpenGunShop(w, 4);
    ASSERT_EQ(Slot(*w.ui().shopGunsPanel->GetComponent<ShopGunsPanel>(), 0).rewardThis.typeOfClaim, TypeOfClaim::Ads);
    w.ui().SetActiveShopGunsPanel(false);
    w.Frames(1);
    ShopGunsPanel& shop = OpenGunShop(w, 12);
    const TypeOfClaim expect[] = {TypeOfClaim::Buy, TypeOfClaim::Ads, TypeOfClaim::Buy};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Slot(shop, i).rewardThis.typeOfClaim, expect[i]);
        EXPECT_EQ(ShopWorld::Shown(Slot(shop, i).iconAds), expect[i] == TypeOfClaim::Ads);
    }
}

TEST(GunShop, AfterLevel40OffersAreDrawnAmongLockedGunsOfEachCategory) {
    ShopWorld w;
    const TypeOfGuns kinds[] = {TypeOfGuns::Pistols, TypeOfGuns::SubmachineGuns, TypeOfGuns::AutomaticGuns};
    constexpr int prices[] = {200, 400, 600};
    for (int showing = 0; showing < 20; ++showing) {
        ShopGunsPanel& shop = OpenGunShop(w, 45); // the table lists 45, but it is past 40
        int videos = 0;
        for (int i = 0; i < 3; ++i) {
            const RewardInShopGun& o = shop.listRewardInShopGuns[size_t(i)];
            const DataGuns& gun = w.gm().GetDataCurrentGunById(o.idGunOrNumberCoin);
            EXPECT_EQ(gun.typeOfGuns, kinds[i]);
            EXPECT_FALSE(gun.isPremium);
            EXPECT_FALSE(w.gm().CheckUnlockGun(o.idGunOrNumberCoin));
            EXPECT_EQ(o.numberMoneyBuyThisReward, prices[i]);
            videos += o.typeOfClaim == TypeOfClaim::Ads;
        }
        EXPECT_EQ(videos, 1);
        w.ui().SetActiveShopGunsPanel(false);
    }
}

// The draw runs as the panel opens, in the frame of a level's end: it lists the candidates
// by their ids (the lists have room for every gun) and allocates nothing.
TEST(GunShop, TheDrawAfterLevel40AllocatesNothing) {
    ShopWorld w;
    ShopGunsPanel& shop = OpenGunShop(w, 45);
    ASSERT_TRUE(CounterSeesAnAllocation());
    const long before = threadAllocations; // the services' own threads may allocate meanwhile
    shop.RandomGunInShopGuns();
    EXPECT_EQ(threadAllocations - before, 0);
    EXPECT_FALSE(shop.listGunsPistol.empty());
    for (const RewardInShopGun& o : shop.listRewardInShopGuns)
        EXPECT_FALSE(w.gm().CheckUnlockGun(o.idGunOrNumberCoin)) << "a gun the player does not own";
}

TEST(GunShop, CompleteCategoryBecomesACoinGiftTakenOnPress) {
    ShopWorld w;
    for (const DataGuns& g : w.gm().dataGuns)
        if (g.typeOfGuns == TypeOfGuns::Pistols && !w.gm().CheckUnlockGun(g.idGun)) w.gm().UnlockGun(g.idGun);
    w.SetCoins(0);
    ShopGunsPanel& shop = OpenGunShop(w, 41);
    RewardChildShopGun& gift = Slot(shop, 0);
    EXPECT_EQ(gift.rewardThis.typeOfRewardInShopGuns, TypeOfRewardInShopGuns::Coin);
    EXPECT_EQ(gift.rewardThis.idGunOrNumberCoin, 100);
    EXPECT_EQ(gift.textNumberMoney->text, "Free");
    EXPECT_EQ(gift.textCoin->text, "100");
    EXPECT_TRUE(ShopWorld::Shown(gift.iconMoneyReward));
    EXPECT_FALSE(ShopWorld::Shown(gift.imageGun));
    gift.button->Click();
    w.Frames(5); // the video slot may have fallen on the gift: the video completes at once
    EXPECT_EQ(w.gm().GetMoneyCurrent(), 100);
    EXPECT_TRUE(gift.isClaimDone);
    gift.ClaimDone();
    EXPECT_EQ(w.gm().GetMoneyCurrent(), 100); // taken once only
}

TEST(GunShop, TooFewCoinsOpensTheCoinShopOverTheUntouchedOffer) {
    ShopWorld w;
    w.SetCoins(599);
    ShopGunsPanel& shop = OpenGunShop(w, 12);
    RewardChildShopGun& rifle = Slot(shop, 2); // gun 14 at 600
    rifle.button->Click();
    EXPECT_TRUE(ShopWorld::Shown(w.ui().shopPanel));
    EXPECT_EQ(w.gm().GetMoneyCurrent(), 599);
    EXPECT_FALSE(w.gm().CheckUnlockGun(14));
    EXPECT_FALSE(rifle.isClaimDone);

    w.Frames(30);
    w.shell.Tap(w.ui().shopPanel.Get(), "Board/Back");
    EXPECT_FALSE(ShopWorld::Shown(w.ui().shopPanel));
    EXPECT_TRUE(ShopWorld::Shown(w.ui().shopGunsPanel));
    EXPECT_TRUE(ShopWorld::Shown(rifle.button));
    EXPECT_EQ(rifle.rewardThis.idGunOrNumberCoin, 14);

    w.gm().AddMoneyTween(1);
    rifle.button->Click();
    EXPECT_EQ(w.gm().GetMoneyCurrent(), 0);
    EXPECT_TRUE(w.gm().CheckUnlockGun(14));
    EXPECT_EQ(w.gm().GetIDCurrentGun(), 14);
    EXPECT_TRUE(rifle.isClaimDone);
    EXPECT_TRUE(ShopWorld::Shown(rifle.tick));
    EXPECT_FALSE(ShopWorld::Shown(rifle.button));

    // A later showing offering the same gun shows it taken.
    w.ui().SetActiveShopGunsPanel(false);
    OpenGunShop(w, 12);
    EXPECT_TRUE(Slot(shop, 2).isClaimDone);
}

// A slot offering a gun the player already holds shows it as held, in its selected skin; any
// other gun, owned or not, shows its icon.
TEST(GunShop, TheEquippedGunShowsInItsSkinOtherGunsTheirIcon) {
    ShopWorld w;
    w.gm().UnlockGun(8);
    w.gm().UnlockGun(3); // row 12: guns 3, 8, 14; 3 equipped, 8 owned, 14 not
    w.gm().SetIDSkinCurrentGun(2);
    ShopGunsPanel& shop = OpenGunShop(w, 12);
    struct Expect { const char* atlas; const char* sprite; bool taken; };
    const Expect expect[] = {{"GunSkin", "3_2", true}, {"Gun", "8", true}, {"Gun", "14", false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        RewardChildShopGun& s = Slot(shop, i);
        EXPECT_EQ(s.imageGun->atlas, expect[i].atlas);
        EXPECT_EQ(s.imageGun->sprite, expect[i].sprite);
        EXPECT_EQ(s.isClaimDone, expect[i].taken);
    }
    // Gun 14 equipped (with skin 1, which is its icon): on the next showing gun 3 is an owned
    // gun like any other.
    w.gm().UnlockGun(14);
    w.ui().SetActiveShopGunsPanel(false);
    OpenGunShop(w, 12);
    EXPECT_EQ(Slot(shop, 0).imageGun->atlas, "Gun");
    EXPECT_EQ(Slot(shop, 0).imageGun->sprite, "3");
    EXPECT_EQ(Slot(shop, 2).imageGun->atlas, "Gun");
    EXPECT_EQ(Slot(shop, 2).imageGun->sprite, "14");
}

TEST(GunShop, VideoOfferPaysOnlyOnAWatchedVideo) {
    {
        ShopWorld w({"--ads-latency=0", "--ads-fill=0", "--headless"});
        RewardChildShopGun& smg = Slot(OpenGunShop(w, 12), 1);
        smg.button->Click();
        w.Frames(120);
        EXPECT_FALSE(w.gm().CheckUnlockGun(8));
        EXPECT_FALSE(smg.isClaimDone);
        EXPECT_EQ(w.notices, std::vector<std::string>{GameManager::kVideoUnavailableNotice});
    }
    {
        ShopWorld w;
        const int coins = w.gm().GetMoneyCurrent();
        RewardChildShopGun& smg = Slot(OpenGunShop(w, 12), 1);
        smg.button->Click();
        EXPECT_FALSE(w.gm().CheckUnlockGun(8)); // not before the video has played
        w.Frames(5);
        EXPECT_TRUE(w.gm().CheckUnlockGun(8));
        EXPECT_TRUE(smg.isClaimDone);
        EXPECT_EQ(w.gm().GetMoneyCurrent(), coins);
    }
}

} // namespace
