#pragma once
// Runs every table reader over one text and checks what must hold for any input: no
// crash or out-of-bounds read (the sanitizers watch), one record per data row, outfit
// ids equal to row positions, and every message naming its table. Shared by the
// fuzzer (fuzz/table_parsers.cpp) and the corpus test.
#include <string>
#include <string_view>

#include "core/ConfigTables.h"

using namespace slowshot;

/// Empty when every check held, else what failed.
inline std::string ExerciseTableParsers(std::string_view text) {
    auto named = [](const TableReport& r) {
        for (const auto& m : r.messages())
            if (m.text.rfind(r.table(), 0) != 0 && m.text != ConfigTables::kBadMissionName) return false;
        return true;
    };
    size_t lines = CsvText::SplitLines(text).size();
    size_t rowsAtMost = lines - 1, rowsAtLeast = lines >= 2 ? lines - 2 : 0; // one final empty line is dropped

    TableReport guns(ConfigTables::kGuns);
    auto g = ConfigTables::ParseGuns(text, guns);
    if (g.size() > rowsAtMost || g.size() < rowsAtLeast) return "gun rows";
    int premium = 0;
    for (const DataGuns& gun : g) premium += gun.isPremium;
    if (premium > 4) return "more than one premium gun per category";

    TableReport outfits(ConfigTables::kOutfits);
    auto o = ConfigTables::ParseOutfits(text, outfits);
    for (size_t i = 0; i < o.size(); ++i)
        if (o[i].idOutfit != int(i)) return "outfit id";

    TableReport shop(ConfigTables::kShopGuns);
    auto levels = ConfigTables::ParseShopGunLevels(text, shop);
    ShopGunSlots slots{};
    for (int level : {0, 1, 4, 7, 40, -1})
        if (!ConfigTables::FindShopGunOffer(text, level, slots, shop) && slots[0].idGunOrNumberCoin != -1)
            return "no offer but slot 1 is set";
    for (size_t i = 0; i < levels.size() && i < 8; ++i) ConfigTables::FindShopGunOffer(text, levels[i], slots, shop);

    TableReport list(ConfigTables::kLevelsLuckyGun);
    if (ConfigTables::ParseLevelList(text, list).empty()) return "a level list is never empty";
    TableReport missions(ConfigTables::kMissions);
    auto m = ConfigTables::ParseMissions(text, missions);
    for (const DataMissions& mission : m)
        if (int(mission.typeOfMission) < 0 || int(mission.typeOfMission) > 14) return "mission kind";
    TableReport rewards(ConfigTables::kOutfitsReward);
    ConfigTables::ParseOutfitRewards(text, rewards);

    for (const TableReport* r : {&guns, &outfits, &shop, &list, &missions, &rewards})
        if (!named(*r)) return "a message without its table's name";
    return {};
}
