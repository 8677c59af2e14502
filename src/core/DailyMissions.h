#pragma once
// Today's daily missions: up to three different rows of the mission table, drawn at most once
// a day and kept in the settings store under "KEY_DATA_MISSIONS" with, for each mission, the
// counter's value when the set was drawn (progress counts from there) and whether its reward
// was claimed. The daily-missions panel, the main menu's badge and the autoplay bot read it.
#include <string>
#include <tuple>
#include <vector>

#include "core/GameData.h"
#include "engine/records/JsonRecord.h"

namespace engine {
class SettingsStore;
class Random;
} // namespace engine

namespace slowshot {

class GameManager;

/// One mission of today's set.
struct DailyMission {
    TypeOfMission typeOfMission = TypeOfMission::KillEnemy;
    int numberOfMissions = 0;  ///< the count to reach
    int numberMoneyReward = 0; ///< coins paid when claimed
    int counterAtStart = 0;    ///< the kind's counter when the set was drawn
    bool claimed = false;
    static constexpr auto Fields() {
        return std::make_tuple(engine::RecordField("typeOfMission", &DailyMission::typeOfMission),
                               engine::RecordField("numberOfMissions", &DailyMission::numberOfMissions),
                               engine::RecordField("numberMoneyReward", &DailyMission::numberMoneyReward),
                               engine::RecordField("counterAtStart", &DailyMission::counterAtStart),
                               engine::RecordField("claimed", &DailyMission::claimed));
    }
};

/// The stored set: {"listMissionDaily":[...]}, in display order.
struct DataLocalMissions {
    std::vector<DailyMission> listMissionDaily;
    static constexpr auto Fields() {
        return std::make_tuple(engine::RecordField("listMissionDaily", &DataLocalMissions::listMissionDaily));
    }
};

class DailyMissions {
public:
    static constexpr int kMissionsPerDay = 3;

    DailyMissions(GameManager& gm, engine::SettingsStore& store, engine::Random& random);

    /// The name a mission kind shows ("Kill Enemy With Pistol"); empty for a value outside the kinds.
    static std::string NameOf(TypeOfMission kind);

    /// Today's set, read again from the store: a new set is drawn when one is due
    /// (CanCreateNewDailyMission), or the stored one is unreadable or shorter than the table allows.
    const std::vector<DailyMission>& Refresh(const std::vector<DataMissions>& table);
    const std::vector<DailyMission>& Missions() const { return set_.listMissionDaily; }

    /// Progress since the set was drawn (not clamped to the target; never below 0).
    int Progress(const DailyMission& m) const;
    bool IsComplete(const DailyMission& m) const { return Progress(m) >= m.numberOfMissions; }
    bool CanClaim(size_t index) const;
    /// True while any mission of the stored set waits to be claimed.
    bool AnyClaimable() const;
    /// Pays mission `index`'s reward `multiplier` times and marks it claimed, both in one save.
    /// False (nothing paid) when it is not complete or already claimed.
    bool Claim(size_t index, int multiplier = 1);

private:
    void Draw(const std::vector<DataMissions>& table);
    bool ReadStored();
    GameManager& gm_;
    engine::SettingsStore& store_;
    engine::Random& random_;
    DataLocalMissions set_;
};

} // namespace slowshot
