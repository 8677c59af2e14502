// Guns, skins and outfits the player owns, on small tables of known content and the real
// settings store in a private directory.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "CoreTestSupport.h"
#include "core/ShopManager.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"
#include "foundation/RxManager.h"
#include "support/AllocationCounter.h"

using namespace slowshot;

namespace {

class OwnershipTest : public ::testing::Test {
protected:
    TempDirectory data;
    TempDirectory resources;
    std::unique_ptr<CoreRun> run;
    void SetUp() override {
        WriteTables(resources.path(), SmallTables());
        Start();
    }
    void Start() {
        run.reset();
        run = std::make_unique<CoreRun>(data.path(), &resources.path());
        run->gm(); // the manager loads the tables and runs the ownership passes when created
    }
    GameManager& gm() { return run->gm(); }
    engine::SettingsStore& store() { return run->store(); }
};

TEST_F(OwnershipTest, FreshProfileOwnsTheStartingGunAndOutfit) {
    EXPECT_EQ(store().GetString("1", "absent"), ",1,");
    EXPECT_EQ(gm().GetIDCurrentGun(), 1);
    EXPECT_EQ(gm().GetIDSkinCurrentGun(), 1);
    EXPECT_TRUE(gm().dataGuns[1].isUnlock);
    EXPECT_TRUE(gm().CheckUnlockSkinGun(1, 1));
    EXPECT_FALSE(gm().CheckUnlockGun(0)); // first pistol: premium by position, not by category
    EXPECT_TRUE(gm().CheckUnlockGun(3));  // the premium category counts as owned
    EXPECT_FALSE(gm().dataGuns[3].isUnlock); // ... though no key is stored
    EXPECT_EQ(store().GetString(ProfileKeys::KEY_LIST_ID_OUTFITS_UNLOCK, ""), ",0,");
    EXPECT_EQ(store().GetString(ProfileKeys::KEY_LIST_ID_OUTFITS_VIEW, ""), ",0,");
    EXPECT_TRUE(gm().dataOutfits[0].isUnlock);
    EXPECT_TRUE(gm().dataOutfits[0].isView);
    EXPECT_EQ(gm().GetIDCurrentOutfit(), 0);
    EXPECT_TRUE(gm().CheckUnlockOutfit(0));
    EXPECT_TRUE(gm().CheckUnlockOutfit(2)); // premium outfit
    EXPECT_FALSE(gm().CheckUnlockOutfit(1));
}

TEST_F(OwnershipTest, TheOwnershipPassReadsStoredKeysOnTheNextStart) {
    gm().UnlockGun(4);
    gm().UnlockOutfit(11);
    Start();
    EXPECT_TRUE(gm().dataGuns[1].isUnlock);
    EXPECT_TRUE(gm().dataGuns[4].isUnlock);
    EXPECT_FALSE(gm().dataGuns[5].isUnlock);
    EXPECT_EQ(gm().GetIDCurrentGun(), 4);
    EXPECT_TRUE(gm().dataOutfits[11].isUnlock);
    EXPECT_FALSE(gm().dataOutfits[1].isUnlock); // ",11," does not contain ",1,"
    EXPECT_TRUE(gm().dataOutfits[11].isView);
}

TEST_F(OwnershipTest, UnlockGunSelectsItAndKeepsTheSkinsOfAGunOwnedAlready) {
    std::vector<int> published;
    auto sub = RxManager::SetCurrentGun.Subscribe([&](const int& id) { published.push_back(id); });
    gm().UnlockGun(5);
    gm().UnlockSkinGun(5, 2);
    gm().UnlockSkinGun(5, 3);
    gm().UnlockSkinGun(5, 3); // a skin won twice is listed once
    gm().SetIDSkinCurrentGun(3);
    gm().UnlockGun(5); // granted again (a reward, a cheat): the skins won stay won
    sub.Dispose();
    EXPECT_EQ(store().GetString("5", ""), ",1,2,3,");
    EXPECT_EQ(gm().GetIDCurrentGun(), 5);
    EXPECT_EQ(gm().GetIDSkinCurrentGun(), 1);
    EXPECT_EQ(published, (std::vector<int>{5, 5}));
    EXPECT_EQ(engine::SettingsStore::Open(data.path() / "profile.db")->GetInt("KEY_ID_CURRENT_GUN_SELECTED", 0), 5);
}

// Every grant reaches the disk in the step that makes it: a second connection to the profile
// file, opened right after the grant and before any frame, sees it.
TEST_F(OwnershipTest, EveryGrantIsOnTheDiskBeforeTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(GameManager&)> grant;
        std::function<bool(engine::SettingsStore&)> onDisk;
    };
    auto has = [](const char* key, const std::string& part) {
        return [key, part](engine::SettingsStore& d) { return d.GetString(key, "").find(part) != std::string::npos; };
    };
    const Case cases[] = {
        {"a skin of an owned gun", [](GameManager& g) { g.UnlockSkinGun(1, 3); }, has("1", ",3,")},
        {"a skin of a premium gun", [](GameManager& g) { g.UnlockSkinGun(3, 2); }, has("3", ",2,")},
        {"a gun", [](GameManager& g) { g.UnlockGun(4); },
         [](engine::SettingsStore& d) { return d.GetString("4") == ",1," && d.GetInt("KEY_ID_CURRENT_GUN_SELECTED") == 4; }},
        {"every skin of the gun held", [](GameManager& g) { g.UnlockAllSkinCurrentGun(); }, has("1", ",1,2,3,")},
        {"an outfit", [](GameManager& g) { g.UnlockOutfit(11); },
         [](engine::SettingsStore& d) {
             return d.GetString("KEY_LIST_ID_OUTFITS_UNLOCK").find(",11,") != std::string::npos &&
                    d.GetInt("KEY_ID_CURRENT_OUTFITS_SELECTED") == 11;
         }},
        {"an outfit shown", [](GameManager& g) { g.SetViewOutfit(7); }, has("KEY_LIST_ID_OUTFITS_VIEW", ",7,")},
        {"an outfit to try (a video watched)", [](GameManager& g) { g.SetIDOutfitTrying(9); },
         [](engine::SettingsStore& d) { return d.GetInt("KEY_ID_OUTFIT_TRYING", -1) == 9; }},
        {"the end of a try", [](GameManager& g) { g.SetIDOutfitTrying(9); g.RemoveTrySkin(); },
         [](engine::SettingsStore& d) { return !d.HasKey("KEY_ID_OUTFIT_TRYING"); }},
        {"the daily missions' stamp", [](GameManager& g) { g.SetCanCreateNewDailyMission(); },
         [](engine::SettingsStore& d) { return d.HasKey("KEY_DAILY_MISSIONS"); }},
        {"a character skin", [](GameManager&) { ShopManager::Instance()->UnlockSkin(4, false); },
         [](engine::SettingsStore& d) { return d.GetInt("KEYSKIN4") == 1; }},
        {"a character skin bought", [](GameManager&) { ShopManager::Instance()->PurchaseSkin(2, false); },
         [](engine::SettingsStore& d) { return d.GetInt("KEYSKIN2") == 1 && d.GetInt("CURENTSKIN") == 2; }},
        {"a character skin tried", [](GameManager&) { ShopManager::Instance()->OnClickTrySkin(5); },
         [](engine::SettingsStore& d) { return d.HasKey("KEYTRYSKIN5") && d.GetInt("TRYSKIN", -1) == 5; }},
        {"the end of a character skin's try",
         [](GameManager&) {
             ShopManager::Instance()->OnClickTrySkin(5);
             ShopManager::Instance()->CheckFinishTrySkin();
         },
         [](engine::SettingsStore& d) { return !d.HasKey("KEYTRYSKIN5") && !d.HasKey("TRYSKIN"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run.reset(); // a fresh profile for each grant
        for (const auto& f : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(f.path());
        Start();
        c.grant(gm());
        EXPECT_TRUE(c.onDisk(*engine::SettingsStore::Open(data.path() / "profile.db")));
    }
}

TEST_F(OwnershipTest, SkinsOfLockedOwnedAndPremiumGuns) {
    gm().UnlockSkinGun(5, 2); // locked normal gun: nothing
    EXPECT_FALSE(store().HasKey("5"));
    gm().UnlockGun(5);
    gm().UnlockSkinGun(5, 2);
    EXPECT_EQ(store().GetString("5", ""), ",1,2,");
    EXPECT_EQ(gm().GetListIDSkinNotYetUnlock(5), (std::vector<int>{3, 4}));
    EXPECT_EQ(gm().GetListIDSkinNotYetUnlock(4), (std::vector<int>{1, 2})); // not owned: all of them

    // A premium gun never stored has no skin yet; a won skin is kept with the base skin.
    EXPECT_FALSE(gm().CheckUnlockSkinGun(3, 1));
    gm().UnlockSkinGun(3, 3);
    EXPECT_EQ(store().GetString("3", ""), ",1,3,");
    EXPECT_TRUE(gm().CheckUnlockSkinGun(3, 3));
    EXPECT_TRUE(gm().CheckUnlockSkinGun(3, 1));
    EXPECT_FALSE(gm().CheckUnlockSkinGun(3, 2));
    gm().UnlockGun(3);
    EXPECT_TRUE(gm().CheckUnlockSkinGun(3, 1));
}

TEST_F(OwnershipTest, UnknownGunIdFallsBackToTheFirstGun) {
    engine::LogCapture log;
    EXPECT_EQ(gm().GetDataCurrentGunById(42).idGun, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MISS GUN ID 42"));
    EXPECT_EQ(gm().GetDataCurrentGunById(2).nameGun, "Titan");
    EXPECT_EQ(gm().GetMaxSkinByID(5), 4);
    EXPECT_EQ(gm().GetTypeOfCurrentGun(), TypeOfGuns::Pistols);
}

TEST_F(OwnershipTest, BulletsFollowTheSelectedGunsMagazine) {
    gm().ResetNumberBulletRemain();
    EXPECT_EQ(gm().GetNumberBulletRemain(), 12);
    gm().SetNumberBulletRemain(-1);
    EXPECT_EQ(gm().GetNumberBulletRemain(), 11);
    gm().SetIDCurrentGun(2);
    EXPECT_EQ(gm().GetNumberBulletCurrentGun(), 30);
}

TEST_F(OwnershipTest, NormalGunDrawSkipsPremiumAndOwnedGuns) {
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        ReturnIDAndState r = gm().GetIDGunRandomNormal();
        EXPECT_FALSE(r.state);
        drawn.insert(r.id);
    }
    // Gun 0 and gun 2 are the first of their categories, 3 is premium, 1 is owned.
    EXPECT_EQ(drawn, (std::set<int>{4, 5}));
    gm().UnlockGun(4);
    gm().UnlockGun(5);
    ReturnIDAndState all = gm().GetIDGunRandomNormal();
    EXPECT_TRUE(all.state);
    EXPECT_EQ(all.id, 0);
}

TEST_F(OwnershipTest, SkinSpinPrizeFavoursTheSelectedGunAndOnlyOwnedGuns) {
    // Selected gun 1 has skins 2 and 3 locked; gun 5 is owned with 2-4 locked; 3 is premium.
    gm().UnlockGun(5);
    gm().SetIDCurrentGun(1);
    std::map<int, int> byGun;
    for (int i = 0; i < 2000; ++i) {
        auto prize = gm().GetRandomIDSkinGunInSpinSkinGunPanel();
        ASSERT_TRUE(prize);
        ++byGun[prize->idGun];
        EXPECT_FALSE(gm().CheckUnlockSkinGun(prize->idGun, prize->idSKin));
        EXPECT_TRUE(gm().CheckUnlockGun(prize->idGun));
    }
    EXPECT_GT(byGun[1], 1800); // 101 of 103 entries
    EXPECT_EQ(byGun.count(0) + byGun.count(2) + byGun.count(4), 0u); // guns not owned never come

    // The selected gun fully skinned: the prize comes from the other owned guns.
    gm().UnlockAllSkinCurrentGun();
    EXPECT_TRUE(gm().GetListIDSkinNotYetUnlock(1).empty());
    std::set<int> guns;
    for (int i = 0; i < 200; ++i) guns.insert(gm().GetRandomIDSkinGunInSpinSkinGunPanel()->idGun);
    EXPECT_EQ(guns, (std::set<int>{3, 5}));

    // Every owned gun complete: nothing to choose, even though locked guns have skins left.
    for (int g : {3, 5}) {
        gm().SetIDCurrentGun(g);
        gm().UnlockAllSkinCurrentGun();
    }
    EXPECT_FALSE(gm().GetRandomIDSkinGunInSpinSkinGunPanel());
    ASSERT_TRUE(gm().GetRandomIDSkinOfGun()); // the debug pick still reaches unowned guns
}

TEST_F(OwnershipTest, DecorativeSkinSlotsStayInRange) {
    for (int i = 0; i < 300; ++i) {
        ReturnRandomIDSkinOfRandomGun r = gm().GetRandomIdSkinGun();
        ASSERT_GE(r.idGun, 0);
        ASSERT_LT(r.idGun, 6);
        EXPECT_GE(r.idSKin, 1);
        EXPECT_LE(r.idSKin, std::max(1, gm().GetMaxSkinByID(r.idGun) - 1));
    }
}

TEST_F(OwnershipTest, OutfitUnlockViewSelectAndTry) {
    gm().UnlockOutfit(1);
    EXPECT_EQ(store().GetString(ProfileKeys::KEY_LIST_ID_OUTFITS_UNLOCK, ""), ",0,1,");
    EXPECT_TRUE(gm().CheckViewOutfit(1));
    EXPECT_EQ(gm().GetIDCurrentOutfit(), 1);
    EXPECT_FALSE(gm().CheckUnlockOutfit(11)); // 1 and 11 are told apart
    EXPECT_FALSE(gm().CheckViewOutfit(11));
    gm().UnlockOutfit(11);
    gm().SetIDCurrentOutfit(4);
    gm().UnlockOutfit(11); // already unlocked: not selected again
    gm().UnlockOutfit(2);  // premium: already counts as unlocked
    EXPECT_EQ(gm().GetIDCurrentOutfit(), 4);
    EXPECT_EQ(store().GetString(ProfileKeys::KEY_LIST_ID_OUTFITS_UNLOCK, ""), ",0,1,11,");

    EXPECT_FALSE(gm().CheckHaveKeyIDOutfitTrying());
    EXPECT_EQ(gm().GetIDOutfitPlaying(), 4);
    gm().SetIDOutfitTrying(3);
    EXPECT_EQ(gm().GetIDOutfitPlaying(), 3);
    gm().RemoveTrySkin();
    EXPECT_EQ(gm().GetIDOutfitPlaying(), 4);
    EXPECT_EQ(gm().GetIDOutfitTrying(), 0);
}

// Buying an outfit is one save: the profile on disk (a second connection, as the next start
// would read it) holds the payment, the unlock and the selection together, or none of them.
TEST_F(OwnershipTest, BuyingAnOutfitStoresThePaymentAndTheOutfitInOneSave) {
    int shopOpened = 0;
    gm().openCoinShop = [&] { ++shopOpened; };
    gm().AddMoneyTween(2500);
    auto disk = [&] { return engine::SettingsStore::Open(data.path() / "profile.db"); };
    // Short of coins: the coin shop, and nothing taken or given.
    EXPECT_FALSE(gm().BuyOutfit(1, 3000));
    EXPECT_EQ(shopOpened, 1);
    EXPECT_EQ(gm().GetMoneyCurrent(), 2500);
    EXPECT_FALSE(gm().CheckUnlockOutfit(1));

    EXPECT_TRUE(gm().BuyOutfit(1, 2000));
    EXPECT_EQ(gm().GetMoneyCurrent(), 500);
    EXPECT_EQ(gm().GetMoneyShown(), 500);
    EXPECT_TRUE(gm().CheckUnlockOutfit(1));
    EXPECT_EQ(gm().GetIDCurrentOutfit(), 1);
    {
        auto saved = disk();
        EXPECT_EQ(saved->GetInt(ProfileKeys::MoneyInGame), 500);
        EXPECT_EQ(saved->GetString(ProfileKeys::KEY_LIST_ID_OUTFITS_UNLOCK), ",0,1,");
        EXPECT_EQ(saved->GetInt(ProfileKeys::KEY_ID_CURRENT_OUTFITS_SELECTED), 1);
    }
    // Owned already (and a premium outfit counts as owned): nothing is taken.
    EXPECT_FALSE(gm().BuyOutfit(1, 100));
    EXPECT_FALSE(gm().BuyOutfit(2, 100));
    EXPECT_EQ(gm().GetMoneyCurrent(), 500);
    EXPECT_EQ(shopOpened, 1);
}

TEST_F(OwnershipTest, OutfitPickers) {
    // Coin outfits 1, 3, 5-11 locked; unlock all but 7.
    for (int id : {1, 3, 5, 6, 8, 9, 10, 11}) gm().UnlockOutfit(id);
    ReturnIDCoinOutfit coin = gm().GetRandomIDCoinOutfit();
    EXPECT_FALSE(coin.fullOutfit);
    EXPECT_EQ(coin.idOutfit, 7);
    ReturnIDAndState locked = gm().GetRandomOutfitNotYetUnlock();
    EXPECT_TRUE(locked.state);
    std::set<int> lockedIds;
    for (int i = 0; i < 100; ++i) lockedIds.insert(gm().GetRandomOutfitNotYetUnlock().id);
    EXPECT_EQ(lockedIds, (std::set<int>{4, 7})); // the base outfit 4 too; premium 2 counts as owned
    gm().UnlockOutfit(7);
    gm().UnlockOutfit(4);
    EXPECT_TRUE(gm().GetRandomIDCoinOutfit().fullOutfit);
    ReturnIDAndState none = gm().GetRandomOutfitNotYetUnlock();
    EXPECT_FALSE(none.state);
    EXPECT_EQ(none.id, gm().GetIDCurrentOutfit());
    // The premium outfit's flag mirrors the list only.
    ReturnIDPremiumOutfit premium = gm().GetRandomIDPremiumOutfit();
    EXPECT_FALSE(premium.fullOutfit);
    EXPECT_EQ(premium.idOutfit, 2);
    std::optional<int> unseen = gm().GetRandomOutfitNotYetViewed();
    ASSERT_TRUE(unseen);
    EXPECT_EQ(*unseen, 2);
    gm().SetViewOutfit(2);
    EXPECT_FALSE(gm().GetRandomOutfitNotYetViewed());
}

TEST_F(OwnershipTest, ShopGunOffersByLevel) {
    EXPECT_EQ(gm().listLevelActiveShopGun, (std::vector<int>{4, 7, 9, 41}));
    EXPECT_EQ(gm().listLevel, (std::vector<int>{5, 10, 0, 20}));
    EXPECT_EQ(gm().GetFirstLevelActiveLuckyGun(), 5);
    EXPECT_EQ(gm().GetFirstLevelSpinSkinGun(), 11);
    gm().SetMap(7);
    EXPECT_FALSE(gm().IsRandomData());
    ShopGunSlots& slots = gm().GetCurrentDataShopGun();
    EXPECT_EQ(&slots, &gm().rewardInShopGuns); // the same three slots every time
    EXPECT_EQ(slots[0].idGunOrNumberCoin, 5);
    EXPECT_EQ(slots[1].typeOfClaim, TypeOfClaim::Ads);
    gm().SetMap(5);
    EXPECT_EQ(gm().GetCurrentDataShopGun()[0].idGunOrNumberCoin, -1);
    gm().SetMap(40);
    EXPECT_FALSE(gm().IsRandomData());
    gm().SetMap(41);
    EXPECT_TRUE(gm().IsRandomData());
}

// An offer panel opens in a level's last frame and asks for its offer or its draw there:
// the shop's table is read with the tables and the draws' lists are made then, so the first
// ask of each allocates nothing.
TEST_F(OwnershipTest, AnOffersFirstDrawsAndTheShopsTableAllocateNothing) {
    ASSERT_TRUE(CounterSeesAnAllocation());
    gm().UnlockGun(5); // an owned gun with locked skins, so the spins draw a skin
    gm().SetIDCurrentGun(1);
    Start();
    const struct {
        const char* what;
        int level;
        std::function<bool(GameManager&)> ask; // whether the answer is the expected one
    } cases[] = {
        {"the shop's listed offer", 7, [](GameManager& g) { return g.GetCurrentDataShopGun()[0].idGunOrNumberCoin == 5; }},
        {"the shop's unlisted level", 5, [](GameManager& g) { return g.GetCurrentDataShopGun()[0].idGunOrNumberCoin == -1; }},
        {"the skin spin", 12, [](GameManager& g) { return g.GetRandomIDSkinGunInSpinSkinGunPanel().has_value(); }},
        {"a locked skin", 12, [](GameManager& g) { return g.GetRandomIDSkinOfGun().has_value(); }},
        {"a normal gun", 12, [](GameManager& g) { return !g.GetIDGunRandomNormal().state; }},
        {"a coin outfit", 8, [](GameManager& g) { return !g.GetRandomIDCoinOutfit().fullOutfit; }},
        {"an outfit not owned", 8, [](GameManager& g) { return g.GetRandomOutfitNotYetUnlock().state; }},
        {"an outfit not seen", 8, [](GameManager& g) { return g.GetRandomOutfitNotYetViewed().has_value(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(); // a fresh start: the first ask after the tables load
        GameManager& g = gm();
        g.SetMap(c.level);
        const long before = threadAllocations;
        const bool expected = c.ask(g);
        const long made = threadAllocations - before;
        EXPECT_TRUE(expected);
        EXPECT_EQ(made, 0);
    }
}

TEST(OwnershipTablesTest, MissingTablesLeaveASafeEmptyGame) {
    TempDirectory data, emptyResources;
    engine::LogCapture log;
    CoreRun run(data.path(), &emptyResources.path());
    GameManager& gm = run.gm();
    EXPECT_TRUE(gm.dataGuns.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Config/DataGun"));
    EXPECT_EQ(gm.GetDataCurrentGun().magazineGun, 0);
    EXPECT_EQ(gm.GetDataOutfitById(3).idOutfit, 0);
    EXPECT_EQ(gm.GetRandomIdSkinGun().idGun, 0);
    EXPECT_FALSE(gm.GetRandomIDSkinGunInSpinSkinGunPanel());
    EXPECT_TRUE(gm.GetIDGunRandomNormal().state);
    EXPECT_TRUE(gm.GetRandomIDCoinOutfit().fullOutfit);
    EXPECT_EQ(gm.GetCurrentDataShopGun()[0].idGunOrNumberCoin, -1);
    EXPECT_EQ(gm.listLevel, std::vector<int>{0});
    log.Clear();
    gm.listLevelActiveSpinSkinGun.clear();
    EXPECT_EQ(gm.GetFirstLevelSpinSkinGun(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Config/DataLevelSpinSkinGun: no level listed"));
}

TEST(ShopManagerTest, CharacterSkinTries) {
    TempDirectory data;
    CoreRun run(data.path());
    ShopManager& shop = *ShopManager::Instance();
    engine::SettingsStore& store = run.store();
    EXPECT_EQ(shop.GetCurrentSkinTry(), -1);
    EXPECT_EQ(shop.GetSkinIdCurrent(), 0);
    shop.PurchaseSkin(2, false);
    EXPECT_EQ(store.GetInt("KEYSKIN2", 0), 1);
    EXPECT_TRUE(shop.IsSelectedSkin(2));
    shop.OnClickTrySkin(5);
    EXPECT_TRUE(shop.IsTrySkin(5));
    EXPECT_EQ(shop.GetSkinIdCurrent(), 5);
    shop.CheckFinishTrySkin();
    EXPECT_FALSE(shop.IsTrySkin(5));
    EXPECT_EQ(shop.GetSkinIdCurrent(), 2);
    // A second service gives way to the first, which stays reachable.
    run.engine.scene().CreateObject("Another")->AddComponent<ShopManager>();
    run.Frames(1);
    EXPECT_EQ(ShopManager::Instance(), &shop);
    EXPECT_EQ(run.engine.scene().CountObjectsOfType<ShopManager>(), 1u);
}

} // namespace
