#pragma once
// Readers of the configuration tables under resources/Config/, all in one text format:
// lines end with a line feed alone, cells are split at every comma (no quoting, no
// trimming), and the tables with a header find their columns by exact header name.
// Integers read leniently become 0 when a cell does not parse; strict reads report it.
//
// The readers are pure: they take the table's text and return records, and they note
// every format problem, naming the table, row and column, in a TableReport. Nothing
// here touches the engine, so the readers can be fuzzed on their own.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameData.h"

namespace engine {
class Resources;
}

namespace slowshot {

/// What a reader found wrong with one table. Data rows count from 1 (row 1 is line 2
/// when the table has a header).
class TableReport {
public:
    struct Message {
        bool isError;
        std::string text;
    };
    explicit TableReport(std::string table) : table_(std::move(table)) {}

    const std::string& table() const { return table_; }
    void Error(const std::string& what) { messages_.push_back({true, table_ + ": " + what}); }
    void Warning(const std::string& what) { messages_.push_back({false, table_ + ": " + what}); }
    /// A message as it stands, without the table's name in front.
    void ErrorVerbatim(const std::string& text) { messages_.push_back({true, text}); }
    const std::vector<Message>& messages() const { return messages_; }
    size_t ErrorCount() const;

private:
    std::string table_;
    std::vector<Message> messages_;
};

/// The common text format.
class CsvText {
public:
    /// Splits at line feeds only; a carriage return stays in its line's last cell.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    /// Splits at every comma.
    static std::vector<std::string_view> SplitCells(std::string_view line);
    /// A whole-cell integer: surrounding white space and one leading sign allowed, 32-bit range.
    static std::optional<int> ParseIntStrict(std::string_view cell);
    /// As ParseIntStrict, but 0 when the cell does not parse.
    static int ParseIntLenient(std::string_view cell) { return ParseIntStrict(cell).value_or(0); }
    /// The lines of a table, minus one empty last line (reported as a warning), and a
    /// warning when carriage returns are present.
    static std::vector<std::string_view> TableLines(std::string_view text, TableReport& report);
};

/// The gun shop's three slots.
using ShopGunSlots = std::array<RewardInShopGun, 3>;

class ConfigTables {
public:
    static constexpr const char* kGuns = "Config/DataGun";
    static constexpr const char* kOutfits = "Config/DataOutfit";
    static constexpr const char* kShopGuns = "Config/DataShopGuns";
    static constexpr const char* kLevelsLuckyGun = "Config/DataLevelLuckyGun";
    static constexpr const char* kLevelsLuckyOutfit = "Config/DataLevelLuckyOutfit";
    static constexpr const char* kLevelsSpinSkinGun = "Config/DataLevelSpinSkinGun";
    static constexpr const char* kMissions = "Config/DataMission";
    static constexpr const char* kOutfitsReward = "Config/DataOutfitsReward";

    /// The logged line for a mission name the game does not know.
    static constexpr const char* kBadMissionName = "<color=red>Vardelo: <color=red>Name of Mission in CSV incorrect !!!";

    /// Guns in table order, with the premium marking (the first gun of each category).
    /// A gun id that is not an integer is reported and replaced by the row position.
    static std::vector<DataGuns> ParseGuns(std::string_view text, TableReport& report);
    /// Outfits in table order; the id is the row position.
    static std::vector<DataOutfit> ParseOutfits(std::string_view text, TableReport& report);
    /// The "LevelActive" value of every row, in order.
    static std::vector<int> ParseShopGunLevels(std::string_view text, TableReport& report);
    /// Fills the slots with the first row whose "LevelActive" is `level` (prices 200, 400,
    /// 600, all bought except the "IndexAds" slot) and returns true; otherwise sets slot 1's
    /// gun to -1 and returns false.
    static bool FindShopGunOffer(std::string_view text, int level, ShopGunSlots& slots, TableReport& report);
    /// A header-less list of level numbers separated by commas (lenient).
    static std::vector<int> ParseLevelList(std::string_view text, TableReport& report);
    static std::vector<DataMissions> ParseMissions(std::string_view text, TableReport& report);
    /// The first cell of every line after the header: the order the progress bar gives outfits.
    static std::vector<int> ParseOutfitRewards(std::string_view text, TableReport& report);

    /// The daily missions panel's table, read and checked (problems logged).
    static std::vector<DataMissions> LoadCSVDataMissions(engine::Resources& resources);
    /// The win panel's outfit order, read and checked (problems logged).
    static std::vector<int> LoadCSVDataNewOutfitWin(engine::Resources& resources);
};

} // namespace slowshot
