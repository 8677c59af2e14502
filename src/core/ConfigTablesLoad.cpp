// Loading the two tables the panels read (the day's missions, the progress bar's outfits).
#include "core/ConfigTables.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace slowshot {

namespace {
// A table that cannot be loaded reads as empty text, so the parser still runs and the loaders need
// no separate failure path.
std::string TextOf(engine::Resources& resources, const char* path) {
    std::optional<std::string> text = resources.LoadText(path);
    return text ? *text : std::string();
}
void Publish(const TableReport& report) {
    for (const TableReport::Message& m : report.messages()) {
        if (m.isError) engine::Log::Error(m.text);
        else engine::Log::Warning(m.text);
    }
}
} // namespace

std::vector<DataMissions> ConfigTables::LoadCSVDataMissions(engine::Resources& resources) {
    TableReport report(kMissions);
    // The parser views a temporary string that lives until this statement ends; the records hold
    // only numbers and enum values, so none points into it.
    std::vector<DataMissions> missions = ParseMissions(TextOf(resources, kMissions), report);
    // Added before Publish, since a later message would not reach the log.
    if (missions.empty()) report.Error("holds no mission");
    Publish(report);
    return missions;
}

std::vector<int> ConfigTables::LoadCSVDataNewOutfitWin(engine::Resources& resources) {
    TableReport report(kOutfitsReward);
    std::vector<int> ids = ParseOutfitRewards(TextOf(resources, kOutfitsReward), report);
    Publish(report);
    return ids;
}

} // namespace slowshot
