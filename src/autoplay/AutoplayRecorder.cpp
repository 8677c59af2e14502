/*
 * Builds one record per level by watching the game rather than being told what happened.
 * BeginLevel stores the starting balances, counters and unlocks, Frame polls the live objects, and
 * EndLevel subtracts the starting values and appends the finished record to the list that Report
 * and Table read. Lasting states such as an open panel or a stopped level are counted when they
 * begin, so each watcher keeps last frame's value beside the record. Shots are the exception: they
 * arrive through a subscription and count while a level is open.
 */
#include "autoplay/AutoplayRecorder.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include <nlohmann/json.hpp>

#include "autoplay/AutoplayTargets.h"
#include "core/GameManager.h"
#include "core/Map.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/RxManager.h"
#include "gameplay/enemies/BossController.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"
#include "gameplay/player/PlayerController.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

namespace {
/// The panel manager's slot of each end panel, in the order of its name.
struct EndPanel {
    const char* name;
    // A pointer to member, so the table can be a compile-time constant and is applied to whichever
    // UIManager exists at the time of the poll.
    engine::Ref<engine::GameObject> UIManager::*slot;
};
// The index of an entry is also its index in panelShown_. The table must fill all kEndPanelCount
// entries: a missing one would be zero-filled, and WatchPanels would go through a null member
// pointer.
constexpr EndPanel kPanels[AutoplayRecorder::kEndPanelCount] = {
    {AutoplayRecorder::kWin, &UIManager::winPanel},
    {AutoplayRecorder::kRevive, &UIManager::revivePanel},
    {AutoplayRecorder::kGunShop, &UIManager::shopGunsPanel},
    {AutoplayRecorder::kLuckyGun, &UIManager::luckyGunShop},
    {AutoplayRecorder::kLuckyOutfit, &UIManager::luckyOutfitShop},
    {AutoplayRecorder::kSkinSpin, &UIManager::spinSkinGunPanel},
    {AutoplayRecorder::kNewOutfit, &UIManager::newOutfitPanel},
    {AutoplayRecorder::kRewardPopup, &UIManager::popupReward},
};

// A running counter, not a count for the level; callers take the difference of two readings.
// Headshots have their own counter and are not added here.
int Kills(const GameManager& gm) {
    return gm.GetMissionCounter(TypeOfMission::KillEnemy) + gm.GetMissionCounter(TypeOfMission::KillBoss);
}
} // namespace

const char* AutoplayRecorder::OfferPanelName(MapOffer offer) {
    switch (offer) {
    case MapOffer::GunShop: return kGunShop;
    case MapOffer::LuckyGun: return kLuckyGun;
    case MapOffer::LuckyOutfit: return kLuckyOutfit;
    case MapOffer::SpinSkinGun: return kSkinSpin;
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a new offer. A value outside the cases ends here and gets the gun shop's name.
    return kGunShop;
}

AutoplayRecorder::AutoplayRecorder(engine::Engine& engine) : engine_(engine) {
    scanned_.reserve(16);
    shots_ = RxManager::ShotInGame.Subscribe([this](const bool&) {
        // Shots fired between EndLevel and the next BeginLevel belong to no level and are dropped.
        if (open_) ++current_.shots;
    });
}

// The callback holds this recorder's address, so the subscription has to end before the object
// does.
AutoplayRecorder::~AutoplayRecorder() { shots_.Dispose(); }

// Guns are stored by their position in dataGuns, not by their id, and outfits by id. Skin numbers
// start at 1 and go into slot skin - 1: a gun with three skins is asked for 1, 2 and 3 and fills
// slots 0, 1 and 2. EndLevel relies on this layout when it compares two snapshots.
AutoplayRecorder::Owned AutoplayRecorder::Snapshot(const GameManager& gm) const {
    Owned o;
    for (const DataGuns& gun : gm.dataGuns) {
        o.guns.push_back(gm.CheckUnlockGun(gun.idGun));
        std::vector<bool> skins;
        for (int skin = 1; skin <= gun.numberSkin; ++skin) skins.push_back(gm.CheckUnlockSkinGun(gun.idGun, skin));
        o.skins.push_back(std::move(skins));
    }
    for (size_t id = 0; id < gm.dataOutfits.size(); ++id) o.outfits.push_back(gm.CheckUnlockOutfit(int(id)));
    return o;
}

// Resets everything that belongs to one level. The record is wiped here, so NoteMenuRewards has to
// come after this call or its numbers are lost.
void AutoplayRecorder::BeginLevel(int level) {
    current_ = {};
    current_.level = level;
    open_ = true;
    startTime_ = engine_.time().time;
    startFrame_ = engine_.time().frameCount;
    deadPlayer_.Reset();
    levelStopped_ = false;
    scannedMap_.Reset();
    scanned_.clear();
    seen_.clear();
    std::fill(std::begin(panelShown_), std::end(panelShown_), false);
    bosses_.clear();
    // Negative stands for a fight that has not begun, since 0 is a possible game time.
    bossAimedAt_ = -1.0;
    bossDied_ = false;
    if (GameManager* gm = GameManager::Instance()) {
        startMoney_ = gm->GetMoneyCurrent();
        startKills_ = Kills(*gm);
        startHeadshots_ = gm->GetMissionCounter(TypeOfMission::Headshot);
        startOwned_ = Snapshot(*gm);
        current_.gunBefore = gm->GetIDCurrentGun();
        current_.outfitBefore = gm->GetIDCurrentOutfit();
        // The stamp already in the profile is the baseline, so a claim made before this level is
        // not counted for it.
        freeStamp_ = engine_.settings().GetString(ProfileKeys::LAST_TIME_CLAIM_COIN_FREE, "");
    }
    browserUp_ = false;
}

// Runs while the map of the level being recorded is not up yet, and does nothing unless the main
// menu is active.
void AutoplayRecorder::WatchMenu() {
    UIManager* ui = UIManager::Instance();
    engine::GameObject* menu = ui ? ui->mainMenuPanel.Get() : nullptr;
    if (!menu || !menu->activeInHierarchy()) return;
    engine::GameObject* browser = ui->gunsAndOutfitsPanel.Get();
    const bool up = browser && browser->activeInHierarchy();
    if (up && !browserUp_) ++current_.browserShown;
    browserUp_ = up;
    std::string stamp = engine_.settings().GetString(ProfileKeys::LAST_TIME_CLAIM_COIN_FREE, "");
    // A changed stamp is taken as one claim. The amount added is the fixed daily one, not a
    // difference in the balance, so other coins gained at the menu do not get mixed in.
    if (stamp != freeStamp_) {
        current_.freeCoins += GameManager::NUMBER_COIN_FREE_DAILY();
        freeStamp_ = std::move(stamp);
    }
}

// Takes its reading once per level: as soon as playedGun holds an id, later calls return at once.
// Until the player is running with a gun in the rig, the fields stay at -1 and the next frame
// tries again.
void AutoplayRecorder::WatchPlayer(GameManager& gm) {
    if (current_.playedGun >= 0) return;
    // Once it runs the level: it has put on its outfit by then.
    slowshot::PlayerController* p = slowshot::PlayerController::Of(&gm);
    slowshot::RefCharacter* rig = p && p->isPlaying ? p->refCharacter.Get() : nullptr;
    GunController* gun = rig ? rig->gunR.Get() : nullptr;
    if (!gun) return;
    current_.playedGun = gun->idGun;
    if (engine::SpriteRenderer* sprite = gun->spriteRenderer.Get()) {
        // The skin number is whatever follows the last underscore of the sprite's name: a name
        // ending in "_3" gives 3. Without an underscore the skin stays -1; with no digits after
        // it, atoi gives 0.
        const size_t cut = sprite->sprite.rfind('_');
        if (cut != std::string::npos) current_.playedGunSkin = std::atoi(sprite->sprite.c_str() + cut + 1);
    }
    if (engine::SkeletonAnimation* s = rig->skeletonAnimation.Get(); s && s->valid() && s->skeleton()->skin()) {
        const std::string& skin = s->skeleton()->skin()->name;
        // The outfit number follows the prefix: "pk_12" gives 12. A skin named otherwise leaves
        // playedOutfit at -1.
        if (skin.rfind("pk_", 0) == 0) current_.playedOutfit = std::atoi(skin.c_str() + 3);
    }
    // Read at the same moment as the gear in hand, so a change of selection made later in the
    // level or at its panels does not show up here.
    current_.gunAfter = gm.GetIDCurrentGun();
    current_.outfitAfter = gm.GetIDCurrentOutfit();
}

// Walks the object and its children depth first. The path is one shared buffer that grows on the
// way down and is cut back on the way up: child 3 of child 0 of segment 2 is known as "2:/0/3".
void AutoplayRecorder::Scan(engine::GameObject* object, int segment, std::string& path) {
    if (AutoplayOwner owner = AutoplayKindOf(*object)) {
        // Where the object sits in its segment names it across reloads of that segment.
        std::string where = std::to_string(segment) + ":" + path;
        // Kinds are compared by the address of their name, not by its letters, so a kind has to
        // keep one and the same name string.
        auto same = [&](const auto& s) { return s.first == owner.kind->name && s.second == where; };
        if (std::none_of(seen_.begin(), seen_.end(), same)) {
            seen_.emplace_back(owner.kind->name, where);
            ++current_.appeared[owner.kind->name];
        }
    }
    if (BossController* boss = object->GetComponent<BossController>()) {
        current_.hadBoss = true;
        // Unlike the kinds above, a boss is added for each instance, because each has hit counters
        // of its own. Their present values are the baseline, so hits taken before the scan are
        // left out.
        bosses_.push_back({boss, boss->hitsByShots, boss->hitsByBlasts});
    }
    engine::Transform* t = object->transform();
    for (size_t i = 0; i < t->childCount(); ++i) {
        size_t mark = path.size();
        path += "/" + std::to_string(i);
        Scan(t->GetChild(i)->gameObject(), segment, path);
        // Cut back to the parent's path before the next sibling adds its own index.
        path.resize(mark);
    }
}

void AutoplayRecorder::ScanLevelRoot(slowshot::Map& map) {
    // What the level template itself holds; its segments are looked at as they load.
    engine::Transform* t = map.transform();
    for (size_t i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        // Segments are skipped because Frame scans them under their own index. Scanned here too,
        // their objects would get a second path and be counted twice.
        bool isSegment = std::any_of(map.listCheckpointObj.begin(), map.listCheckpointObj.end(),
                                     [&](const auto& s) { return s.Get() == child; });
        if (isSegment) continue;
        std::string path = std::to_string(i);
        // Segment -1 keeps the paths of the level's own objects apart from those inside a numbered
        // segment.
        Scan(child, -1, path);
    }
}

void AutoplayRecorder::WatchPanels() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    for (size_t i = 0; i < kEndPanelCount; ++i) {
        engine::GameObject* panel = (ui->*kPanels[i].slot).Get();
        bool shown = panel && panel->activeInHierarchy();
        // Counts the change from hidden to shown: a panel that stays up for 100 frames counts
        // once, and one that closes and opens again counts twice.
        if (shown && !panelShown_[i]) ++current_.panels[kPanels[i].name];
        panelShown_[i] = shown;
    }
}

void AutoplayRecorder::WatchBosses() {
    for (Boss& b : bosses_) {
        BossController* boss = b.boss.Get();
        // An instance that is gone adds nothing more; the hits seen up to its last poll are
        // already in the record.
        if (!boss) continue;
        // Adds what is new since the last poll: with 3 shots already counted and the boss now at
        // 5, this adds 2, and 5 becomes the new baseline.
        current_.bossShots += boss->hitsByShots - b.shots;
        current_.bossBlasts += boss->hitsByBlasts - b.blasts;
        b.shots = boss->hitsByShots;
        b.blasts = boss->hitsByBlasts;
        const double now = engine_.time().time;
        // Set once, by the first boss found with a target. It comes before the death check, so a
        // boss that aims and dies between two polls gives a fight of 0 seconds.
        if (bossAimedAt_ < 0.0 && boss->target) bossAimedAt_ = now;
        if (boss->IsDie() && !bossDied_) {
            bossDied_ = true;
            // The first death closes the fight: aimed at 12.0 and dead at 47.5 gives 35.5 seconds.
            // A boss that died without having had a target gives 0.
            current_.bossSeconds = bossAimedAt_ < 0.0 ? 0.0 : now - bossAimedAt_;
        }
    }
}

void AutoplayRecorder::Frame() {
    if (!open_) return;
    // Panels and bosses are watched ahead of the early returns below, so they are counted even on
    // frames where the level's map is not the current one.
    WatchPanels();
    WatchBosses();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The death flag stays up for many frames, so the dead object is remembered and counted once.
    // A different player object found dead later counts as another death.
    if (slowshot::PlayerController* p = slowshot::PlayerController::Of(gm); p && p->isDie && deadPlayer_.Get() != p->gameObject()) {
        deadPlayer_ = p->gameObject();
        ++current_.deaths;
    }
    // A lost level freezes the manager's object until the revive panel is answered; that
    // covers a death and a shot hostage alike.
    bool stopped = !gm->gameObject()->activeSelf();
    if (stopped && !levelStopped_) ++current_.losses;
    levelStopped_ = stopped;
    // The level's content, looked at as each piece arrives (segments load one ahead).
    slowshot::Map* map = gm->currentMap.Get();
    // No map yet, or one of another level: the run is still at the menu, and scanning now would
    // credit this level with foreign content.
    if (!map || map->currentMap != current_.level) {
        WatchMenu();
        return;
    }
    WatchPlayer(*gm);
    if (scannedMap_.Get() != map->gameObject()) {
        scannedMap_ = map->gameObject();
        // A new map object brings new segment instances, so all of them are looked at again. seen_
        // is kept, which is why a restart does not raise the appeared counts.
        scanned_.clear();
        ScanLevelRoot(*map);
    }
    const std::vector<int>& indices = map->loadedSegments();
    for (size_t i = 0; i < map->listCheckpointObj.size() && i < indices.size(); ++i) {
        engine::GameObject* segment = map->listCheckpointObj[i].Get();
        if (!segment) continue;
        bool known = std::any_of(scanned_.begin(), scanned_.end(), [&](const auto& s) { return s.Get() == segment; });
        if (known) continue;
        scanned_.emplace_back(segment);
        std::string path;
        // Uses the segment's own index in the level, not its position i in the list, so a segment
        // keeps its paths wherever it sits among the loaded ones.
        Scan(segment, indices[i], path);
    }
}

// The returned reference points into levels_ and holds until the next EndLevel, whose push_back
// may move the records.
const AutoplayLevelRecord& AutoplayRecorder::EndLevel(bool won, const std::string& reason, int checkpoints,
                                                      double wallMs) {
    current_.won = won;
    current_.reason = won ? std::string() : reason;
    current_.checkpoints = checkpoints;
    current_.gameSeconds = engine_.time().time - startTime_;
    current_.frames = engine_.time().frameCount - startFrame_;
    current_.wallMs = wallMs;
    if (GameManager* gm = GameManager::Instance()) {
        // Negative when more was spent than earned.
        current_.coins = gm->GetMoneyCurrent() - startMoney_;
        current_.kills = Kills(*gm) - startKills_;
        current_.headshots = gm->GetMissionCounter(TypeOfMission::Headshot) - startHeadshots_;
        Owned now = Snapshot(*gm);
        for (size_t g = 0; g < now.guns.size(); ++g) {
            int id = gm->dataGuns[g].idGun;
            // A gun counts as granted when it is unlocked now and was not at the start. An index
            // beyond the first snapshot is treated as not owned then.
            if (now.guns[g] && !(g < startOwned_.guns.size() && startOwned_.guns[g])) current_.guns.push_back(id);
            for (size_t s = 0; s < now.skins[g].size(); ++s) {
                bool before = g < startOwned_.skins.size() && s < startOwned_.skins[g].size() && startOwned_.skins[g][s];
                // A newly unlocked gun comes with its first skin; only skins beyond that are prizes of their own.
                bool withGun = s == 0 && now.guns[g] && !(g < startOwned_.guns.size() && startOwned_.guns[g]);
                // Example: gun 5 is new and its skins 1 and 2 are both unlocked. Skin 1 came with
                // the gun and is left out, skin 2 is listed as (5, 2). Had the gun been owned
                // before, a new skin 1 would be listed as well.
                if (now.skins[g][s] && !before && !withGun) current_.gunSkins.emplace_back(id, int(s) + 1);
            }
        }
        for (size_t o = 0; o < now.outfits.size(); ++o)
            if (now.outfits[o] && !(o < startOwned_.outfits.size() && startOwned_.outfits[o]))
                current_.outfits.push_back(int(o));
    }
    // From here on Frame and the shot callback do nothing until the next BeginLevel. current_
    // keeps its values, so current() still shows the closed level.
    open_ = false;
    levels_.push_back(current_);
    return levels_.back();
}

// Sums closed levels; one still being played is not included. The won flag starts true and a
// single lost level clears it, so it is also true for an empty list.
AutoplayLevelRecord AutoplayRecorder::Totals() const {
    AutoplayLevelRecord t;
    t.won = true;
    for (const AutoplayLevelRecord& r : levels_) {
        t.won = t.won && r.won;
        t.deaths += r.deaths;
        t.kills += r.kills;
        t.headshots += r.headshots;
        t.shots += r.shots;
        t.coins += r.coins;
        t.gameSeconds += r.gameSeconds;
        t.frames += r.frames;
        t.wallMs += r.wallMs;
    }
    return t;
}

nlohmann::json AutoplayRecorder::Report(bool withWallClock) const {
    nlohmann::json levels = nlohmann::json::array();
    for (const AutoplayLevelRecord& r : levels_) {
        nlohmann::json skins = nlohmann::json::array();
        for (const auto& [gun, skin] : r.gunSkins) skins.push_back({{"gun", gun}, {"skin", skin}});
        nlohmann::json l = {{"level", r.level},
                            {"result", r.won ? "won" : "failed"},
                            {"deaths", r.deaths},
                            {"losses", r.losses},
                            {"kills", r.kills},
                            {"headshots", r.headshots},
                            {"shots", r.shots},
                            {"coins", r.coins},
                            {"checkpoints", r.checkpoints},
                            {"gameSeconds", r.gameSeconds},
                            {"frames", r.frames},
                            {"appeared", r.appeared},
                            {"panels", r.panels},
                            {"granted", {{"guns", r.guns}, {"gunSkins", skins}, {"outfits", r.outfits}}}};
        // Left out when no player was seen running with a gun, so a reader has to allow for the
        // key being absent.
        if (r.playedGun >= 0)
            l["played"] = {{"gun", r.playedGun}, {"gunSkin", r.playedGunSkin}, {"outfit", r.playedOutfit}};
        // The gun and outfit entries are two-element arrays: the selection when the level began,
        // then the one when its player ran, with -1 for a value that was not read.
        l["menu"] = {{"browser", r.browserShown},
                     {"freeCoins", r.freeCoins},
                     {"wheelSpins", r.wheelSpins},
                     {"wheelCoins", r.wheelCoins},
                     {"missionsClaimed", r.missionsClaimed},
                     {"missionCoins", r.missionCoins},
                     {"gun", {r.gunBefore, r.gunAfter}},
                     {"outfit", {r.outfitBefore, r.outfitAfter}}};
        if (!r.won) l["reason"] = r.reason;
        if (r.hadBoss) l["boss"] = {{"shots", r.bossShots}, {"blasts", r.bossBlasts}, {"fightSeconds", r.bossSeconds}};
        if (withWallClock) l["wallMs"] = r.wallMs;
        levels.push_back(std::move(l));
    }
    const AutoplayLevelRecord total = Totals();
    nlohmann::json totals = {{"levels", levels_.size()}, {"allWon", total.won},   {"deaths", total.deaths},
                             {"kills", total.kills},     {"headshots", total.headshots}, {"shots", total.shots},
                             {"coins", total.coins},     {"gameSeconds", total.gameSeconds}, {"frames", total.frames}};
    if (withWallClock) {
        totals["wallMs"] = total.wallMs;
        // Game time over wall time, with seconds brought to milliseconds: 120 game seconds in
        // 60000 ms gives 2.0. Without measured wall time it is 0 instead of a division by zero.
        totals["gameToWall"] = total.wallMs > 0.0 ? total.gameSeconds * 1000.0 / total.wallMs : 0.0;
    }
    return {{"format", 1}, {"levels", std::move(levels)}, {"totals", std::move(totals)}};
}

std::string AutoplayRecorder::Table() const {
    std::string out;
    // The column widths add up to 77 characters and a newline. Wider values push a row out, and
    // snprintf cuts it at the buffer's size.
    char line[160];
    std::snprintf(line, sizeof line, "%5s  %-6s %6s %5s %9s %5s %6s %9s %7s %9s\n", "level", "result", "deaths", "kills",
                  "headshots", "shots", "coins", "game s", "frames", "wall ms");
    out += line;
    for (const AutoplayLevelRecord& r : levels_) {
        // The widths must match those of the header row above and the totals row below. The frame
        // count is cast because the type behind uint64_t differs between platforms, while %llu
        // expects unsigned long long.
        std::snprintf(line, sizeof line, "%5d  %-6s %6d %5d %9d %5d %6d %9.2f %7llu %9.1f\n", r.level,
                      r.won ? "won" : "FAILED", r.deaths, r.kills, r.headshots, r.shots, r.coins, r.gameSeconds,
                      (unsigned long long)r.frames, r.wallMs);
        out += line;
    }
    const AutoplayLevelRecord t = Totals();
    std::snprintf(line, sizeof line, "%5s  %-6s %6d %5d %9d %5d %6d %9.2f %7llu %9.1f\n", "all", "", t.deaths, t.kills,
                  t.headshots, t.shots, t.coins, t.gameSeconds, (unsigned long long)t.frames, t.wallMs);
    out += line;
    return out;
}

} // namespace slowshot
