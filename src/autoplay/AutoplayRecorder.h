#pragma once
// What happened in each level of an autoplay run, counted from the game itself: shots from
// RxManager::ShotInGame, kills and headshots from the profile's kill counters, deaths from the
// player's death flag, coins and what the panels granted from the profile, the end panels
// the panel manager showed, and the kinds of shootable objects (AutoplayKinds) the level's
// content held. Nothing here trusts what the bot meant to do.
//
// The runner calls BeginLevel when a level is about to be played, Frame after every frame and
// EndLevel once the level has been won (and its panels left) or given up.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/MapServices.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subject.h"

namespace slowshot {

class BossController;
class GameManager;
class Map;

} // namespace slowshot

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace slowshot {

struct AutoplayLevelRecord {
    int level = 0;
    bool won = false;
    std::string reason; ///< why the level was not won
    int deaths = 0;
    int losses = 0;    ///< times the level was lost: the player's deaths, a hostage shot
    int kills = 0;     ///< soldiers and bosses
    int headshots = 0;
    int shots = 0;
    int coins = 0;     ///< change of the coin balance over the level and its panels
    int checkpoints = 0;
    double gameSeconds = 0.0;
    uint64_t frames = 0;
    double wallMs = 0.0;
    /// Kind name -> objects of that kind in the level's content (each counted once, however
    /// often its segment was loaded again by revives and restarts).
    std::map<std::string, int> appeared;
    /// What the level's panels handed out: gun ids, (gun, skin) pairs, outfit ids.
    std::vector<int> guns;
    std::vector<std::pair<int, int>> gunSkins;
    std::vector<int> outfits;
    /// What the level was played with, read from the player when it first runs: the gun its
    /// rig holds, the skin that gun's picture shows and the outfit its skeleton wears (-1
    /// while not seen).
    int playedGun = -1, playedGunSkin = -1, playedOutfit = -1;
    /// At the main menu before the level: the times the guns and outfits browser was shown,
    /// the coins the free-coin tile paid (counted when its stamp changes), and the gun and the
    /// outfit selected in the profile when the level was begun and when its player ran.
    int browserShown = 0, freeCoins = 0;
    int gunBefore = -1, gunAfter = -1, outfitBefore = -1, outfitAfter = -1;
    /// The bot's round of the menu's rewards before the level (--rewards): free spins of the
    /// wheel and the coins its popup paid, missions claimed and the coins they paid.
    int wheelSpins = 0, wheelCoins = 0, missionsClaimed = 0, missionCoins = 0;
    /// End panel name (AutoplayRecorder::kEndPanels) -> times it was shown over the level.
    std::map<std::string, int> panels;
    /// Levels with a boss: his damaging hits from shots and from blasts (summed over every
    /// instance of him the level loaded), and the game seconds from the first time he aimed
    /// at the player to his death (0 when he did not die).
    bool hadBoss = false;
    int bossShots = 0;
    int bossBlasts = 0;
    double bossSeconds = 0.0;
};

class AutoplayRecorder {
public:
    /// The report's names of the panels that close a level or hand something out, as
    /// AutoplayLevelRecord::panels counts them.
    static constexpr const char* kWin = "win";
    static constexpr const char* kRevive = "revive";
    static constexpr const char* kGunShop = "gunShop";
    static constexpr const char* kLuckyGun = "luckyGun";
    static constexpr const char* kLuckyOutfit = "luckyOutfit";
    static constexpr const char* kSkinSpin = "skinSpin";
    static constexpr const char* kNewOutfit = "newOutfit";
    static constexpr const char* kRewardPopup = "rewardPopup";
    static constexpr size_t kEndPanelCount = 8;
    /// The name of the panel that shows `offer`.
    static const char* OfferPanelName(MapOffer offer);

    explicit AutoplayRecorder(engine::Engine& engine);
    ~AutoplayRecorder();
    AutoplayRecorder(const AutoplayRecorder&) = delete;
    AutoplayRecorder& operator=(const AutoplayRecorder&) = delete;

    void BeginLevel(int level);
    void Frame();
    /// Closes the current level; `won` false with the reason why.
    const AutoplayLevelRecord& EndLevel(bool won, const std::string& reason, int checkpoints, double wallMs);

    const AutoplayLevelRecord& current() const { return current_; }
    /// What the bot's round of the menu's rewards took before this level.
    void NoteMenuRewards(int spins, int wheelCoins, int claims, int missionCoins) {
        current_.wheelSpins = spins;
        current_.wheelCoins = wheelCoins;
        current_.missionsClaimed = claims;
        current_.missionCoins = missionCoins;
    }
    const std::vector<AutoplayLevelRecord>& levels() const { return levels_; }

    /// The report: {"levels": [...], "totals": {...}}; `withWallClock` false leaves out the
    /// wall-clock fields (what two runs of one seed must agree on).
    nlohmann::json Report(bool withWallClock = true) const;
    /// The summary table, one row per level and a totals row.
    std::string Table() const;

private:
    struct Owned {
        std::vector<bool> guns, outfits;
        std::vector<std::vector<bool>> skins; ///< [gun][skin - 1]
    };
    Owned Snapshot(const GameManager& gm) const;
    /// The levels' counts summed (won: every level was).
    AutoplayLevelRecord Totals() const;
    void ScanLevelRoot(slowshot::Map& map);
    void Scan(engine::GameObject* object, int segment, std::string& path);
    /// Counts the end panels that came up since the last frame.
    void WatchPanels();
    /// Adds the bosses' new hits and notes when the fight began and ended.
    void WatchBosses();
    /// The browser and the free coins while the menu shows; what the player holds and wears.
    void WatchMenu();
    void WatchPlayer(GameManager& gm);

    engine::Engine& engine_;
    engine::Subscription shots_;
    AutoplayLevelRecord current_;
    std::vector<AutoplayLevelRecord> levels_;
    bool open_ = false;
    double startTime_ = 0.0;
    uint64_t startFrame_ = 0;
    int startMoney_ = 0, startKills_ = 0, startHeadshots_ = 0;
    Owned startOwned_;
    engine::Ref<engine::GameObject> deadPlayer_; ///< the last player seen dead (one death each)
    bool levelStopped_ = false; ///< the manager's object is off: the level was lost (FailMap)
    engine::Ref<engine::GameObject> scannedMap_;
    std::vector<engine::Ref<engine::GameObject>> scanned_; ///< segment instances looked at
    /// (kind, where) of every object counted in `appeared`.
    std::vector<std::pair<const char*, std::string>> seen_;
    bool panelShown_[kEndPanelCount] = {};
    /// Every boss instance the level loaded, with the hits already counted from it.
    struct Boss {
        engine::Ref<BossController> boss;
        int shots = 0, blasts = 0;
    };
    std::vector<Boss> bosses_;
    double bossAimedAt_ = -1.0; ///< game time the fight began; negative before
    bool browserUp_ = false;
    std::string freeStamp_; ///< the free-coin stamp last seen
    bool bossDied_ = false;
};

} // namespace slowshot
