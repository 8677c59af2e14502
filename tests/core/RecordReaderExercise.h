#pragma once
// Runs the JSON record reader over any bytes for the records the game keeps in the settings
// store, and checks what must hold for every input: no crash or undefined behaviour (the
// sanitizers watch), a refusal says why and leaves the record as it was, and a record read
// writes back to text that reads back to the same record. Empty when every check held.
// Shared by the fuzz target (fuzz/records.cpp) and the corpus replay of ./test.
#include <string>
#include <string_view>
#include <vector>

#include "core/GameData.h"
#include "engine/records/JsonRecord.h"

namespace readers {

/// The day's prizes and missions as the store would keep them: lists of the game's records.
struct StoredPrizes {
    std::vector<slowshot::RewardData> listRewardData;
    static constexpr auto Fields() { return std::make_tuple(engine::RecordField("listRewardData", &StoredPrizes::listRewardData)); }
};
struct StoredMissions {
    std::vector<slowshot::DataMissions> listMissions;
    int day = 0;
    static constexpr auto Fields() {
        return std::make_tuple(engine::RecordField("listMissions", &StoredMissions::listMissions),
                               engine::RecordField("day", &StoredMissions::day));
    }
};

template <class R> std::string ExerciseRecord(std::string_view bytes, const R& start, const char* name) {
    R record = start;
    const std::string before = engine::ToJson(record);
    engine::RecordReadResult r = engine::FromJson(bytes, record);
    if (!r) {
        if (r.error.empty()) return std::string(name) + ": a refusal without a message";
        if (engine::ToJson(record) != before) return std::string(name) + ": a refused text changed the record";
        return {};
    }
    const std::string text = engine::ToJson(record);
    R again = start;
    if (!engine::FromJson(text, again)) return std::string(name) + ": its own text does not read back: " + text;
    if (engine::ToJson(again) != text) return std::string(name) + ": the text changed on the way back: " + text;
    return {};
}

inline std::string ExerciseRecordReader(std::string_view bytes) {
    slowshot::RewardData reward;
    reward.number = 7;
    for (std::string failure : {ExerciseRecord(bytes, reward, "RewardData"),
                                ExerciseRecord(bytes, slowshot::DataMissions{}, "DataMissions"),
                                ExerciseRecord(bytes, StoredPrizes{{reward}}, "prizes"),
                                ExerciseRecord(bytes, StoredMissions{}, "missions")})
        if (!failure.empty()) return failure;
    return {};
}

} // namespace readers
