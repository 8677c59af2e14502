/*
 * Picks the day's missions from the table, stores them as JSON and pays for the completed ones.
 * Refresh decides whether the stored set still stands or Draw must replace it, and either way the
 * result is in set_. Progress is not stored: it is the distance between GameManager's running
 * counter and the value saved at the draw. Claim and AnyClaimable parse the store again, so the
 * stored text decides what can be claimed.
 */
#include "core/DailyMissions.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"

namespace slowshot {

namespace {
// One past the last kind, 14 + 1 = 15; ReadStored would reject a kind added after WatchAds until
// this names it.
constexpr int kKinds = int(TypeOfMission::WatchAds) + 1;
} // namespace

DailyMissions::DailyMissions(GameManager& gm, engine::SettingsStore& store, engine::Random& random)
    : gm_(gm), store_(store), random_(random) {}

std::string DailyMissions::NameOf(TypeOfMission kind) {
    switch (kind) {
    case TypeOfMission::KillEnemy: return "Kill Enemy";
    case TypeOfMission::OpenNewGun: return "Open New Gun";
    case TypeOfMission::OpenNewOutfit: return "Open New Outfit";
    // The kind keeps its stored name; the player reads the word right.
    case TypeOfMission::KillEnemyWithPistol: return "Kill Enemy With Pistol";
    case TypeOfMission::KillEnemyWithSubmachineGun: return "Kill Enemy With Submachine Gun";
    case TypeOfMission::KillEnemyWithAutomaticGun: return "Kill Enemy With Automatic Gun";
    case TypeOfMission::KillEnemyWithSuperGun: return "Kill Enemy With Super Gun";
    case TypeOfMission::KillEnemyWithBaseGun: return "Kill Enemy With Base Gun";
    case TypeOfMission::Headshot: return "Headshot";
    case TypeOfMission::KillBoss: return "Kill Boss";
    case TypeOfMission::KillBossWithPistol: return "Kill Boss With Pistol";
    case TypeOfMission::RewardMoney: return "Reward Money";
    case TypeOfMission::ShotAExplosionBox: return "Shot A Explosion Box";
    case TypeOfMission::Die: return "Die";
    case TypeOfMission::WatchAds: return "Watch Ads";
    }
    return {};
}

const std::vector<DailyMission>& DailyMissions::Refresh(const std::vector<DataMissions>& table) {
    // A table of two rows asks for two missions, not three; otherwise its set would look short and
    // be drawn again at each call.
    const size_t wanted = std::min<size_t>(kMissionsPerDay, table.size());
    // The order matters: ReadStored fills set_ before its size is compared, and is skipped when a
    // new day discards the set anyway.
    if (gm_.CanCreateNewDailyMission() || !ReadStored() || set_.listMissionDaily.size() < wanted) Draw(table);
    return set_.listMissionDaily;
}

bool DailyMissions::ReadStored() {
    const std::string text = store_.GetString(ProfileKeys::KEY_DATA_MISSIONS, "");
    DataLocalMissions read;
    if (auto r = engine::FromJson(text, read); !r) {
        if (!text.empty()) engine::Log::Warning("Daily missions: stored set unreadable (" + r.error + "), drawn again");
        return false;
    }
    for (const DailyMission& m : read.listMissionDaily)
        if (int(m.typeOfMission) < 0 || int(m.typeOfMission) >= kKinds || m.numberOfMissions < 0) {
            engine::Log::Warning("Daily missions: stored set holds an unknown mission, drawn again");
            return false;
        }
    // Replaced only after every mission has passed, so a rejected text leaves the set in memory as
    // it was.
    set_ = std::move(read);
    return true;
}

void DailyMissions::Draw(const std::vector<DataMissions>& table) {
    // Without replacement: as many different rows as the table has, up to three.
    std::vector<size_t> rows(table.size());
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = i;
    set_.listMissionDaily.clear();
    while (set_.listMissionDaily.size() < size_t(kMissionsPerDay) && !rows.empty()) {
        // pick indexes rows, not the table; erasing the entry keeps a row from coming up twice,
        // though two rows of the same kind can both be drawn.
        const size_t pick = size_t(random_.Range(0, int(rows.size())));
        const DataMissions& row = table[rows[pick]];
        rows.erase(rows.begin() + std::ptrdiff_t(pick));
        DailyMission m;
        m.typeOfMission = row.typeOfMission;
        m.numberOfMissions = row.numberOfMissions;
        m.numberMoneyReward = row.numberMoneyReward;
        // Only what happens from now on counts for this set.
        m.counterAtStart = gm_.GetMissionCounter(row.typeOfMission);
        set_.listMissionDaily.push_back(m);
    }
    if (table.size() < size_t(kMissionsPerDay))
        engine::Log::Warning("Daily missions: the mission table has " + std::to_string(table.size()) +
                             " rows, fewer than " + std::to_string(kMissionsPerDay));
    // The set and the day's stamp, which its setter leaves unsaved, are both written before Save
    // so that it commits them together.
    store_.SetString(ProfileKeys::KEY_DATA_MISSIONS, engine::ToJson(set_));
    gm_.SetCanCreateNewDailyMission();
    store_.Save();
}

int DailyMissions::Progress(const DailyMission& m) const {
    // With 12 at the draw and 17 now, progress is 5; a counter lowered to 10 gives 0, not -2.
    return std::max(0, gm_.GetMissionCounter(m.typeOfMission) - m.counterAtStart);
}

bool DailyMissions::CanClaim(size_t index) const {
    if (index >= set_.listMissionDaily.size()) return false;
    const DailyMission& m = set_.listMissionDaily[index];
    return !m.claimed && IsComplete(m);
}

bool DailyMissions::AnyClaimable() const {
    // The stored set, not a copy from an earlier opening: the badge asks between openings.
    DataLocalMissions stored;
    if (!engine::FromJson(store_.GetString(ProfileKeys::KEY_DATA_MISSIONS, ""), stored)) return false;
    if (gm_.CanCreateNewDailyMission()) return false; // yesterday's set is gone at the next opening
    for (const DailyMission& m : stored.listMissionDaily)
        if (!m.claimed && IsComplete(m)) return true;
    return false;
}

bool DailyMissions::Claim(size_t index, int multiplier) {
    // Read the store again: a claim from a stale copy must not pay twice.
    if (!ReadStored() || !CanClaim(index)) return false;
    // Taken after ReadStored, which replaces the list and would leave an earlier reference
    // dangling.
    DailyMission& m = set_.listMissionDaily[index];
    m.claimed = true;
    store_.SetString(ProfileKeys::KEY_DATA_MISSIONS, engine::ToJson(set_));
    // A reward of 50 with multiplier 2 pays 100; a multiplier of 0 or less pays once. The payment
    // also raises the RewardMoney counter, so a claim can advance a mission of that kind.
    gm_.AddMoneyReward(m.numberMoneyReward * std::max(1, multiplier)); // saves the flag with the coins
    return true;
}

} // namespace slowshot
