#pragma once
// The central persistent singleton of the game: the player's profile and coins, the
// loaded configuration tables, and what the player owns and wears. The level lifecycle
// joins it with the maps (see docs/foundation.md for where each group of members lives).
//
//   GameManagerProfile.cpp    coins and their caches, spins, mission counters, tuned settings
//   GameManagerTables.cpp     loading the tables, the gun-shop offer of a level
//   GameManagerOwnership.cpp  guns, gun skins and outfits; the random pickers
//   GameManagerLevel.cpp      the level lifecycle: start-up, loading, run-in, death, the end
//
// Everything persistent is in the settings store under the keys of ProfileKeys.h and is
// read at use, range-checked (foundation/ProfileValues.h). Every writer of the profile saves
// the store at once; a step that changes several things (a purchase and what it bought, a
// grant and the selection it makes) holds an engine::SettingsStore::Batch, so that they
// commit in one transaction.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ConfigTables.h"
#include "core/GameData.h"
#include "core/LevelPlayer.h"
#include "core/MapServices.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/tween/Tween.h"
#include "foundation/SingletonDontDestroy.h"
#include "services/analytics/FirebaseManager.h"

namespace engine {
class Random;
class SettingsStore;
class FollowCamera2D;
class SpriteAtlas;
}

namespace slowshot {

class ButtonMoney;
class Map;

/// Results of the random pickers.
struct ReturnIDAndState {
    bool state = false;
    int id = 0;
};
struct ReturnIDCoinOutfit {
    bool fullOutfit = false;
    int idOutfit = 0;
};
struct ReturnIDPremiumOutfit {
    bool fullOutfit = false;
    int idOutfit = 0;
};
struct ReturnRandomIDSkinOfRandomGun {
    int idGun = 0;
    int idSKin = 0;
};

class GameManager : public SingletonDontDestroy<GameManager> {
public:
    // --- economy (fixed) ---------------------------------------------------------------
    static constexpr int MAP_MAX = 100;
    static constexpr int MONEY_KILL_ONE_ENEMY = 10;
    static constexpr int MONEY_BUY_PISTOL_IN_SHOP_GUNS = 200;
    static constexpr int MONEY_BUY_SUBMACHINE_IN_SHOP_GUNS = 400;
    static constexpr int MONEY_BUY_AUTOMATIC_IN_SHOP_GUNS = 600;
    static constexpr int MONEY_REPLACE_IF_FULL_GUNS_IN_SHOP_GUNS = 100;
    static constexpr int MONEY_1_IN_LUCKY_GUN = 100;
    static constexpr int MONEY_2_IN_LUCKY_GUN = 150;
    static constexpr int MONEY_REPLACE_IF_FULL_GUNS_IN_LUCKY_GUNS = 150;
    static constexpr int ID_GUN_UNLOCK_FIRST_TIME_LUCKY_GUN_OPEN = 5;
    static constexpr int MONEY_1_IN_LUCKY_OUTFIT = 100;
    static constexpr int MONEY_2_IN_LUCKY_OUTFIT = 150;
    static constexpr int MONEY_REPLACE_IF_FULL_GUNS_IN_LUCKY_OUTFIT = 200;
    /// Seconds of game time the coin counters take to count up to a new balance.
    static constexpr float kMoneyCountUpSeconds = 1.0f;

    // --- remotely tuned settings, read from the store at every use ---------------------
    static int PROCESS_IF_WIN_MAP();       ///< won levels that fill the new-outfit bar (5)
    static int MONEY_RANDOM_COIN_OUTFIT(); ///< price of a random coin outfit (2000)
    static int NUMBER_COIN_FREE_DAILY();   ///< daily free coins (100)
    static int LEVEL_X2COIN();             ///< first level offering doubled level coins (5)
    static int TIME_FREE_SPIN();           ///< hours between free wheel spins (12)
    static int COIN_SPIN();                ///< coin price of a wheel spin (500)
    static std::string LEVEL_RATE();       ///< levels after which the rate prompt may show
    static std::string LEGACY_VERSION();   ///< versions offered the optional update
    static std::string FORCE_VERSION();    ///< versions sent to the forced update
    static int NUMBER_DIE_SKIP_VIDEO();    ///< deaths after which a level may be skipped (3)

    // --- level counter -------------------------------------------------------------------
    /// The level to play next (during play, the level being played). Stored at once.
    int Map() const;
    void SetMap(int level);
    int GetMapInLocal() const { return Map(); }

    // --- rewarded videos (GameManagerAds.cpp) ------------------------------------------------
    static constexpr const char* kVideoUnavailableNotice = "Video Ads are unavailable at the moment";
    /// Shows a rewarded video for `rewardFor`; `callbackSuccess` runs only if it pays out. With
    /// no video loaded the notice above is shown and nothing is paid.
    void ShowVideoReward(std::function<void()> callbackSuccess, FirebaseManager::RewardFor rewardFor);

    // --- coins -----------------------------------------------------------------------------
    int GetMoneyCurrent() const { return Money(); }
    /// What the coin counters show: the balance, or a value counting up to it.
    int GetMoneyShown() const { return moneyShown_; }
    /// Pays coins: the new balance is stored at once; the counters count up to it in one
    /// second of game time. A balance past the most it holds (INT_MAX) stays there (logged).
    void AddMoneyTween(int value);
    /// Spends coins and calls `callback` (which grants what they bought) when the player has
    /// enough; otherwise opens the coin shop (through openCoinShop) and returns false without
    /// spending. The price, the running total of coins spent and whatever the callback changes
    /// are saved in one transaction.
    bool UseMoneyFor(const std::function<void()>& callback, int numberMoney);
    /// Every coin ever spent through UseMoneyFor: coins + spent never goes down.
    int GetMoneySpent() const { return MoneySpent(); }
    void AddMoneyKillEnemyInCheckpoint() { moneyCacheInCurrentCheckpoint += MONEY_KILL_ONE_ENEMY; }
    void AddMoneyCacheInMap();
    int GetMoneyCache() const { return moneyCacheInMap; }
    void ResetMoneyCache() { moneyCacheInMap = 0; }
    void ResetMoneyInCheckpoint() { moneyCacheInCurrentCheckpoint = 0; }
    void CheatMoney() { AddMoneyTween(99999); }
    /// Pays coins won as a reward (a level's coins, a prize, a mission): AddMoneyTween, with
    /// the "RewardMoney" counter raised by `value` in the same save. Coin packs bought in
    /// the coin shop use AddMoneyTween alone.
    void AddMoneyReward(int value);

    /// Coins secured by checkpoints in the current level; paid by the win panel.
    int moneyCacheInMap = 0;
    /// Coins earned since the last checkpoint; lost on a revive.
    int moneyCacheInCurrentCheckpoint = 0;
    /// Opens the coin shop; set by the panel manager.
    std::function<void()> openCoinShop;

    /// The coin counters enabled now, in the order they were enabled.
    void RegisterButtonMoney(ButtonMoney* counter);
    void UnregisterButtonMoney(ButtonMoney* counter);

    // --- spins and mission counters ----------------------------------------------------
    int Spin() const;
    void SetSpin(int value);
    /// Adds spins; a sum past the most the counter holds stays there (logged).
    void AddSpinInGame(int n);
    /// The counter of a mission kind, stored under the kind's name.
    int GetMissionCounter(TypeOfMission kind) const;
    void SetMissionCounter(TypeOfMission kind, int value);
    /// Adds to a counter; a sum past the most it holds stays there (logged).
    void AddMissionCounter(TypeOfMission kind, int n = 1);
    /// Raises a counter in memory only; the caller's next save commits it with what it goes with.
    void AddMissionCounterUnsaved(TypeOfMission kind, int n = 1);
    /// True when today's missions have not been made yet: the stored date
    /// ("KEY_DAILY_MISSIONS_DATE") is another date; a profile without it goes by the day of
    /// the month in "KEY_DAILY_MISSIONS".
    bool CanCreateNewDailyMission() const;
    /// Stamps today (date and day of the month) as the day the missions were made; unsaved.
    void SetCanCreateNewDailyMission();

    // --- tables -----------------------------------------------------------------------------
    static constexpr int levelRandomDataInShopGun = 40;

    std::vector<DataGuns> dataGuns;
    std::vector<DataOutfit> dataOutfits;
    std::vector<int> listLevelActiveShopGun;
    std::vector<int> listLevel; ///< lucky-gun levels
    std::vector<int> listLevelActiveLuckyOutfit;
    std::vector<int> listLevelActiveSpinSkinGun;
    /// The gun shop's three slots, shared with the gun shop's random offers.
    ShopGunSlots rewardInShopGuns{};
    /// A listed level's offer as the table gives it, read with the table.
    struct ShopGunOffer {
        int level = 0;
        ShopGunSlots slots{};
    };
    std::vector<ShopGunOffer> shopGunOffers;

    void LoadCSVDataGuns();
    void LoadCSVDataOutfits();
    void LoadCSVDataShopGun();
    void LoadCSVListLevelLuckyGun();
    void LoadCSVListLevelLuckyOutfit();
    void LoadCSVListLevelShowSkinGunSpin();
    /// The table's offer for the current level; slot 1 holds gun -1 when there is none.
    ShopGunSlots& GetCurrentDataShopGun();
    /// From level 41 on the gun shop makes random offers instead of reading the table.
    bool IsRandomData() const { return Map() > levelRandomDataInShopGun; }
    /// First lucky-gun level; 0 (logged) when the list is empty.
    int GetFirstLevelActiveLuckyGun() const;
    /// First gun-skin-spin level; 0 (logged) when the list is empty.
    int GetFirstLevelSpinSkinGun() const;

    // --- guns and skins -----------------------------------------------------------------
    static constexpr int ratePlusCurrentSkin = 100;

    bool CheckUnlockGun(int id) const;
    /// Unlocks the gun with only skin 1 and selects it.
    void UnlockGun(int id);
    void SetIDCurrentGun(int id);
    int GetIDCurrentGun() const;
    void SetIDSkinCurrentGun(int skin);
    int GetIDSkinCurrentGun() const;
    /// The gun's record; the first gun's (and "MISS GUN ID <id>" logged) when there is none.
    const DataGuns& GetDataCurrentGunById(int id) const;
    const DataGuns& GetDataCurrentGun() const { return GetDataCurrentGunById(GetIDCurrentGun()); }
    TypeOfGuns GetTypeOfCurrentGun() const { return GetDataCurrentGun().typeOfGuns; }
    int GetMaxSkinByID(int id) const { return GetDataCurrentGunById(id).numberSkin; }
    void UnlockSkinGun(int id, int skin);
    bool CheckUnlockSkinGun(int id, int skin) const;
    std::vector<int> GetListIDSkinNotYetUnlock(int id) const;
    /// As GetListIDSkinNotYetUnlock, into `locked` (cleared first; its room kept).
    void ListIDSkinNotYetUnlock(int id, std::vector<int>& locked) const;
    bool HasSkinNotYetUnlock(int id) const;
    /// The gun-skin spin's prize: mostly a skin of the selected gun, else of another owned
    /// gun. Empty when no owned gun has a locked skin.
    std::optional<ReturnRandomIDSkinOfRandomGun> GetRandomIDSkinGunInSpinSkinGunPanel();
    /// Any gun and a skin of it, for the spin's other slots.
    ReturnRandomIDSkinOfRandomGun GetRandomIdSkinGun();
    /// A locked skin, of the selected gun when it has one. Empty when no gun has one.
    std::optional<ReturnRandomIDSkinOfRandomGun> GetRandomIDSkinOfGun();
    /// A random locked normal gun (state false), or state true and id 0 when all are owned.
    ReturnIDAndState GetIDGunRandomNormal();
    /// The gun's icon: the sprite named by the id in the sprite atlas "Gun" (nullptr, logged,
    /// when the atlas or the sprite is missing). GameManagerSprites.cpp.
    struct GunSprite {
        const engine::SpriteAtlas* atlas = nullptr;
        int frame = -1;
        explicit operator bool() const { return atlas && frame >= 0; }
    };
    static GunSprite LoadSpriteGun(int id);
    /// The atlases of the gun pictures ("Gun", "GunSkin"), parsed and baked now: the game's
    /// manager does it as the first scene loads, so that a panel drawing a gun for the first
    /// time (the level end's offer, a spin) does not parse and bake an atlas in its frame.
    /// GameManagerSprites.cpp.
    static void LoadGunPictures();
    /// The skin gun `id` can show for `skin`: `skin` itself, or 1 when it is below 1, past the
    /// gun's numberSkin, or has no picture "<id>_<skin>" in the atlas "GunSkin" (that one
    /// logged). GameManagerSprites.cpp.
    int GetShowableSkinOfGun(int id, int skin) const;
    /// The skin the player's gun `id` is shown in: the selected skin, as shown, for the
    /// equipped gun; 1 for any other (a gun picked up in a level, an offer).
    int GetSkinOfPlayersGun(int id) const;
    int GetNumberBulletCurrentGun() const { return GetDataCurrentGun().magazineGun; }
    int GetNumberBulletRemain() const { return numberBulletRemain; }
    void SetNumberBulletRemain(int delta) { numberBulletRemain += delta; }
    /// Every bullet icon of the HUD back to filled, then a full magazine of the equipped gun.
    void ResetNumberBulletRemain();
    void UnlockAllGun();
    void UnlockAllSkinCurrentGun();

    /// Bullets left in the current gun's magazine during play.
    int numberBulletRemain = 0;

    // --- outfits --------------------------------------------------------------------------
    bool CheckUnlockOutfit(int id) const;
    /// Unlocks, marks shown and selects an outfit that is not unlocked yet.
    void UnlockOutfit(int id);
    void SetViewOutfit(int id);
    bool CheckViewOutfit(int id) const;
    void SetIDCurrentOutfit(int id);
    int GetIDCurrentOutfit() const;
    TypeOfOutfits GetTypeOfCurrentOutfit() const { return GetDataOutfitById(GetIDCurrentOutfit()).typeOfOutfits; }
    /// The outfit at position id; the first (logged) when out of range.
    const DataOutfit& GetDataOutfitById(int id) const;
    void SetIDOutfitTrying(int id);
    bool CheckHaveKeyIDOutfitTrying() const;
    int GetIDOutfitTrying() const;
    void RemoveTrySkin();
    /// The outfit worn now: the one being tried, else the selected one.
    int GetIDOutfitPlaying() const;
    /// A random outfit the player has not been shown yet, for the win panel's offer.
    std::optional<int> GetRandomOutfitNotYetViewed();
    /// A random locked outfit (state true), or state false and the selected outfit.
    ReturnIDAndState GetRandomOutfitNotYetUnlock();
    ReturnIDCoinOutfit GetRandomIDCoinOutfit();
    ReturnIDPremiumOutfit GetRandomIDPremiumOutfit();
    void UnlockAllOutfit();
    /// Pays `price` coins for outfit `id` and unlocks and selects it, both in one save: a quit
    /// at any moment leaves either the coins and no outfit, or the outfit and no coins. False
    /// when the outfit is owned already, or when the coins are short (the coin shop opens, as
    /// with UseMoneyFor; nothing is taken).
    bool BuyOutfit(int id, int price);

    // --- rate and update prompts, the store page (GameManagerPrompts.cpp) ------------------
    /// The platform's letter in a version tag: "d" for the desktop ("a" and "i" are the phones').
    static constexpr const char* kPlatformLetter = "d";
    /// The store page of an application id; the id is appended after it is checked.
    static constexpr const char* kStorePageBase = "https://play.google.com/store/apps/details?id=";
    /// The version of this build (the CMake project version).
    static const char* BuildVersion();
    /// The installed version the update check compares (the build's; tests set others).
    std::string appVersion = BuildVersion();
    /// The game's application id in the store (scene data, never remote): letters, digits,
    /// '.' and '_' only.
    std::string applicationId = "com.slowshot.game";
    /// Allows the update check once per run (scene data).
    bool _checkUpdate = true;

    /// Whether the rate prompt is due now: not rated yet ("keyrate" absent) and the current
    /// level listed in "LEVEL_RATE" between commas.
    bool CanShowRate() const;
    /// ",d_<version>,": how the version lists name this build.
    std::string VersionTag() const;
    /// Once per run: the forced update prompt when "FORCE_VERSION" lists this version and a
    /// store page can be opened, else the optional one when "LEGACY_VERSION" lists it.
    void CheckUpdateVersion();
    /// Whether `id` is a well-formed application id (1 to 150 of letters, digits, '.', '_').
    static bool IsValidApplicationId(const std::string& id);
    /// The store page of applicationId; nothing (logged) when the id is not well formed.
    std::optional<std::string> StorePageUrl() const;
    /// Whether this device can open a store page.
    bool CanOpenStore() const;
    /// Opens the game's store page; `done` hears (on a later frame) whether the opener
    /// reported success. False, and `done` never called, when it could not be started.
    bool GoToStore(std::function<void(bool opened)> done = {});
    /// Remembers that the player rated the game: the prompt never shows again.
    void SetRated();

    // --- level lifecycle (GameManagerLevel.cpp) ------------------------------------------
    /// Levels as (last level of a band, background number): the first entry whose x >= the
    /// level gives the background; 1 when none matches.
    std::vector<glm::vec2> backGroundByLevel;
    /// The player cloned at every placement (level start, revive).
    engine::TemplateRef playerTemplate;
    engine::Ref<engine::FollowCamera2D> followCamera;
    /// The background camera's transform; the background instance is its child 0.
    engine::Ref<engine::Transform> backgroundCamera;

    /// The player of the level being played (gameplay's PlayerController).
    engine::Ref<LevelPlayer> player;
    engine::Ref<engine::GameObject> currentObjectMap;
    engine::Ref<slowshot::Map> currentMap;
    int currentBackGroundId = 0;
    int numberDie = 0;

    void SetMapPanels(engine::Component* panels) { panels_ = panels; }
    /// The registered panel manager, or nullptr while none is.
    MapPanels* MapPanelsOrNull() const;
    /// False (and "Coming Soon!" on ActionNotice) when the counter is past the last level.
    bool CheckCanLoadMap();
    void LoadMap();
    int GetBackgroundIdByMap(int map) const;
    void DestroyMapCurrent();
    void SetPositionPlayer(glm::vec3 position);
    void SetCameraTarget();
    /// The run-in: the player appears 10 units left of `position` and runs to it.
    void SetPlayerStartLevel(glm::vec3 position);
    void SetParrentAction(engine::GameObject* actionRoot);
    void AddNextPosCheckPoint(engine::GameObject* target);
    void PlayerReSpawn();
    void RestartGame();
    void FailMap();
    void FinishMap(bool isStop);
    void PlayerWinningMap();
    /// The offer panel that ends `level` by the tables (gun shop before the lucky gun draw,
    /// before the lucky outfit draw, before the gun skin spin), or none.
    std::optional<MapOffer> OfferOfLevel(int level) const;
    int CheckActiveShopEndMapSprite() const;
    void ActionEndMap();
    void TabToPlay();
    void OnDownTrigger();
    void OnEnterTrigger();
    void SetActionPlayerNull();
    void DelayByTime(float delay, std::function<void()> callback);
    void DelayOnframe(std::function<void()> callback);
    /// True between FinishMap and the next level attempt: a late death no longer fails it.
    bool IsMapFinished() const { return mapFinished_; }
    /// True while a level or background load is pending.
    bool IsLoadingMap() const;

    static void Reflect(engine::TypeBuilder<GameManager>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    /// The analytics user property "Level", when the analytics manager runs (GameManagerAds.cpp).
    void ReportLevelToAnalytics(int level);
    engine::SettingsStore& Store() const;
    /// One line in the log at start when the profile's changes will not reach its file.
    void ReportProfileNotSaved() const;
    int Money() const;
    int MoneySpent() const;
    void SetMoney(int value); ///< stores, saves, and shows the balance on every counter
    /// Reads every counter and selection of the profile once at start-up, so that what is out
    /// of range is corrected, logged and saved before the game reads it.
    void CheckStoredProfile();
    void RefreshButtonMoney();

    void FillOwnGunToData();
    void FillOutfitPasses();
    static std::string GunKey(int id);
    static bool ListContains(const std::string& list, int id);
    void LogReport(const TableReport& report) const;
    /// A skin of `id` not unlocked yet, drawn from the kept list (`id` must have one).
    int PickSkinNotYetUnlock(engine::Random& random, int id);
    /// Room for the draws' lists, made with the tables.
    void ReserveDraws();

    engine::Routine PreLoadMap(int map);
    /// Lets the scene's panel manager, when there is one, register with this manager.
    void ConnectPanelManager();

    engine::ResourceRequest requestMap;
    engine::ResourceRequest requestBackground;
    // The player and its gun, parsed with the level so that placing the player parses nothing.
    engine::ResourceRequest requestPlayer;
    engine::ResourceRequest requestGun;
    engine::RoutineHandle preLoadMapRoutine_;
    engine::Ref<engine::Component> panels_;
    bool mapFinished_ = false;

    std::vector<engine::Ref<ButtonMoney>> listButtonMoney;
    int moneyShown_ = 0;
    // The draws' lists, kept: an offer panel draws as it opens, in a level's frame.
    std::vector<int> drawCandidates;
    std::vector<int> drawnSkins;
    engine::Tween countUp_; // what the coin counters show, counting up to the balance
};

} // namespace slowshot
