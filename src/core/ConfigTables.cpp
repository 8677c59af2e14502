/*
 * Turns the game's CSV texts into records for guns, outfits, shop offers, missions and level
 * lists, and collects problems in a TableReport instead of stopping at them. The table parsers
 * pass the text through TableLines, take the first line as the header and mostly find columns by
 * name; the gun id and the outfit rewards come from the first cell instead. Cells are views into
 * the caller's text, so that text must outlive the parsing, while the returned records hold their
 * own strings. A level list has no header and is split as a whole.
 */
#include "core/ConfigTables.h"

#include <climits>

namespace slowshot {

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Spells a carriage return out as \r, since the raw character would not be visible in a message.
std::string Quoted(std::string_view cell) {
    std::string out = "\"";
    for (char c : cell) {
        if (c == '\r') out += "\\r";
        else out += c;
    }
    return out + "\"";
}

std::string RowName(size_t row, bool hasHeader) {
    return "row " + std::to_string(row) + " (line " + std::to_string(hasHeader ? row + 1 : row) + ")";
}

/// The cells of a data row, padded with empty cells to the header's width; a short row is reported.
std::vector<std::string_view> RowCells(std::string_view line, const std::vector<std::string_view>& header,
                                       size_t row, TableReport& report) {
    std::vector<std::string_view> cells = CsvText::SplitCells(line);
    if (cells.size() < header.size()) {
        // header[cells.size()] is the first column without a cell: with 3 cells under 5 columns it
        // names the fourth. A row longer than the header passes unreported, and its extra cells
        // are ignored by callers that loop over the header.
        report.Error(RowName(row, true) + " has " + std::to_string(cells.size()) + " cells but the header has " +
                     std::to_string(header.size()) + "; column \"" + std::string(header[cells.size()]) +
                     "\" and the ones after it read as empty");
        cells.resize(header.size());
    }
    return cells;
}

// The position in the name list becomes the enum value, so the names must stand in enumerator
// order, counted from 0. On failure `out` is left alone, which lets callers put a default there
// first.
template <class E> bool EnumFromName(std::string_view cell, E& out) {
    const auto& names = engine::EnumNames<E>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (cell == names[i]) { out = E(i); return true; }
    return false;
}

bool GunTypeFromCell(std::string_view cell, TypeOfGuns& out) { return EnumFromName(cell, out); }

bool OutfitTypeFromCell(std::string_view cell, TypeOfOutfits& out) {
    // The file writes the kinds in the plural.
    if (cell == "CoinSkins") { out = TypeOfOutfits::CoinSkin; return true; }
    if (cell == "BaseSkins") { out = TypeOfOutfits::BaseSkin; return true; }
    if (cell == "PremiumSkins") { out = TypeOfOutfits::PremiumSkin; return true; }
    // The singular enum names do not match either; the caller's default stands.
    return false;
}

} // namespace

size_t TableReport::ErrorCount() const {
    size_t n = 0;
    // Warnings stay in messages_ but do not count.
    for (const Message& m : messages_) n += m.isError ? 1 : 0;
    return n;
}

// Returns at least one line, even for empty text, which is why the parsers can read lines[0] and
// compute lines.size() - 1. A final line feed yields one more empty line: "a\n" gives "a" and "".
std::vector<std::string_view> CsvText::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Every comma separates, as there is no quoting, so "a,,b" gives three cells with the middle one
// empty. An empty line still gives one cell.
std::vector<std::string_view> CsvText::SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (;;) {
        size_t end = line.find(',', start);
        if (end == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

// Accepts blanks around the number and one sign, and nothing else: " -12 " gives -12, while "1 2",
// "+" and an empty cell give no value.
std::optional<int> CsvText::ParseIntStrict(std::string_view cell) {
    size_t b = 0, e = cell.size();
    while (b < e && IsBlank(cell[b])) ++b;
    while (e > b && IsBlank(cell[e - 1])) --e;
    if (b == e) return std::nullopt;
    bool negative = false;
    if (cell[b] == '+' || cell[b] == '-') {
        negative = cell[b] == '-';
        ++b;
    }
    if (b == e) return std::nullopt;
    long long value = 0;
    for (size_t i = b; i < e; ++i) {
        char c = cell[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Stops long digit runs before they can overflow. One past INT_MAX is let through because
        // INT_MIN has that magnitude; without a minus sign the range check below rejects it.
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

std::vector<std::string_view> CsvText::TableLines(std::string_view text, TableReport& report) {
    // A carriage return also sticks to the last header name, and "NumberSkin\r" would match no
    // column.
    if (text.find('\r') != std::string_view::npos)
        report.Warning("contains carriage returns; tables are written with line feeds only, and a carriage "
                       "return becomes part of the last cell of its line");
    std::vector<std::string_view> lines = SplitLines(text);
    // The size check keeps the header line of an empty text, so callers still get one line. Only
    // one trailing empty line is dropped; a second one is read as a row.
    if (lines.size() > 1 && lines.back().empty()) {
        // An editor's final newline is not meant as one more (empty) row.
        report.Warning("ends with an empty line; it is not read as a row");
        lines.pop_back();
    }
    return lines;
}

std::vector<DataGuns> ConfigTables::ParseGuns(std::string_view text, TableReport& report) {
    std::vector<std::string_view> lines = CsvText::TableLines(text, report);
    std::vector<DataGuns> guns(lines.size() - 1);
    std::vector<std::string_view> header = CsvText::SplitCells(lines[0]);
    // Indexed by TypeOfGuns: true until a row of that category has been seen. The first gun of
    // each category in row order becomes the premium one.
    std::array<bool, 4> firstOfCategory{true, true, true, true};
    for (size_t i = 0; i < guns.size(); ++i) {
        const size_t row = i + 1;
        std::vector<std::string_view> cells = RowCells(lines[i + 1], header, row, report);
        DataGuns& gun = guns[i];
        // The id is taken from the first cell whatever its header says. A readable id is kept even
        // when it differs from the row position; the mismatch is only reported.
        if (std::optional<int> id = CsvText::ParseIntStrict(cells[0])) {
            gun.idGun = *id;
            if (*id != int(i))
                report.Error(RowName(row, true) + ", column 1: gun id " + std::to_string(*id) +
                             " is not the row position " + std::to_string(i) + "; gun ids must run 0, 1, 2 ... in row order");
        } else {
            gun.idGun = int(i);
            report.Error(RowName(row, true) + ", column 1: gun id " + Quoted(cells[0]) +
                         " is not an integer; the gun takes id " + std::to_string(i) + " from its row position");
        }
        for (size_t j = 0; j < header.size(); ++j) {
            std::string_view h = header[j], cell = cells[j];
            if (h == "TypeOfGuns") {
                // An unknown category falls back to Pistols but does not use up that category's
                // premium place, which goes to the first row that names it.
                gun.typeOfGuns = TypeOfGuns::Pistols;
                TypeOfGuns t;
                if (GunTypeFromCell(cell, t)) {
                    gun.typeOfGuns = t;
                    if (firstOfCategory[size_t(t)]) {
                        gun.isPremium = true;
                        firstOfCategory[size_t(t)] = false;
                    }
                }
            } else if (h == "NameGuns") {
                gun.nameGun = std::string(cell);
            } else if (h == "DamageGuns") {
                gun.damageGun = CsvText::ParseIntLenient(cell);
            } else if (h == "MagazuneGuns") {
                gun.magazineGun = CsvText::ParseIntLenient(cell);
            } else if (h == "ModeOfGuns") {
                // The default survives when the cell names no mode.
                gun.modeOfGuns = ModeOfGuns::Single;
                EnumFromName(cell, gun.modeOfGuns);
            } else if (h == "NumberSkin") {
                gun.numberSkin = CsvText::ParseIntLenient(cell);
            } else if (h == "2Hand") {
                // Anything else counts as two-handed, including the empty cell of a padded short
                // row.
                gun.is2Hand = cell != "1"; // "1" marks a one-handed gun
            }
        }
        // Checked after the column loop, so the name and the numbers are filled in whatever the
        // column order.
        if (gun.magazineGun < 1)
            report.Warning(RowName(row, true) + ": gun \"" + gun.nameGun + "\" has a magazine of " +
                           std::to_string(gun.magazineGun) + "; it can never fire");
        if (gun.numberSkin < 1)
            report.Warning(RowName(row, true) + ": gun \"" + gun.nameGun + "\" has no skin; skins number from 1");
    }
    return guns;
}

std::vector<DataOutfit> ConfigTables::ParseOutfits(std::string_view text, TableReport& report) {
    std::vector<std::string_view> lines = CsvText::TableLines(text, report);
    std::vector<DataOutfit> outfits(lines.size() - 1);
    std::vector<std::string_view> header = CsvText::SplitCells(lines[0]);
    for (size_t i = 0; i < outfits.size(); ++i) {
        std::vector<std::string_view> cells = RowCells(lines[i + 1], header, i + 1, report);
        // Outfits take their id from the row position, so reordering rows changes the ids.
        outfits[i].idOutfit = int(i);
        for (size_t j = 0; j < header.size(); ++j)
            if (header[j] == "TypeOfOutfits") {
                // Stands when the kind is not recognised; no message is added for it.
                outfits[i].typeOfOutfits = TypeOfOutfits::CoinSkin;
                OutfitTypeFromCell(cells[j], outfits[i].typeOfOutfits);
            } else if (header[j] == "Name") {
                outfits[i].name = std::string(cells[j]);
            }
        // The made-up name counts from 1 while the id counts from 0: the outfit with id 0 becomes
        // "Outfit 1".
        if (outfits[i].name.empty()) outfits[i].name = "Outfit " + std::to_string(i + 1);
    }
    return outfits;
}

namespace {
size_t LevelColumn(const std::vector<std::string_view>& header) {
    for (size_t j = 0; j < header.size(); ++j)
        if (header[j] == "LevelActive") return j;
    // Without a LevelActive header the first column is read as the level.
    return 0;
}
} // namespace

std::vector<int> ConfigTables::ParseShopGunLevels(std::string_view text, TableReport& report) {
    std::vector<std::string_view> lines = CsvText::TableLines(text, report);
    size_t column = LevelColumn(CsvText::SplitCells(lines[0]));
    std::vector<int> levels;
    for (size_t i = 1; i < lines.size(); ++i) {
        // Split without padding, so that a short row is skipped and reported instead of adding a
        // level read from an empty cell.
        std::vector<std::string_view> cells = CsvText::SplitCells(lines[i]);
        if (column < cells.size()) levels.push_back(CsvText::ParseIntLenient(cells[column]));
        else report.Error(RowName(i, true) + " has no cell for column \"LevelActive\"; the row is skipped");
    }
    return levels;
}

bool ConfigTables::FindShopGunOffer(std::string_view text, int level, ShopGunSlots& slots, TableReport& report) {
    std::vector<std::string_view> lines = CsvText::TableLines(text, report);
    std::vector<std::string_view> header = CsvText::SplitCells(lines[0]);
    size_t column = LevelColumn(header);
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string_view> cells = CsvText::SplitCells(lines[i]);
        // A cell that is no strict integer compares unequal to every level, so such rows are
        // passed over. The first row with the level wins.
        if (column >= cells.size() || CsvText::ParseIntStrict(cells[column]) != level) continue;
        // Only the matching row is padded and checked against the header, so short rows elsewhere
        // add no message here.
        cells = RowCells(lines[i], header, i, report);
        static constexpr std::array<int, 3> kPrices{200, 400, 600};
        // Resets all slots first; IndexAds then turns at most one per column to Ads.
        for (RewardInShopGun& slot : slots) slot.typeOfClaim = TypeOfClaim::Buy;
        for (size_t j = 0; j < header.size(); ++j) {
            std::string_view h = header[j];
            // Matches IDSkin1 to IDSkin3 to slots 0 to 2: IDSkin2 fills slots[1] at a price of
            // 400. The price is set even if that slot is claimed by an ad.
            for (size_t s = 0; s < 3; ++s)
                if (h == std::string("IDSkin") + char('1' + s)) {
                    slots[s].idGunOrNumberCoin = CsvText::ParseIntLenient(cells[j]);
                    slots[s].typeOfRewardInShopGuns = TypeOfRewardInShopGuns::Gun;
                    slots[s].numberMoneyBuyThisReward = kPrices[s];
                }
            if (h == "IndexAds") {
                int index = CsvText::ParseIntLenient(cells[j]);
                // Slots are numbered from 1 in the file, so an index of 2 marks slots[1].
                if (index >= 1 && index <= 3) slots[size_t(index - 1)].typeOfClaim = TypeOfClaim::Ads;
                else
                    report.Error(RowName(i, true) + ", column \"IndexAds\": " + Quoted(cells[j]) +
                                 " is not a slot 1, 2 or 3; every slot of level " + std::to_string(level) +
                                 " is bought with coins");
            }
        }
        return true;
    }
    // Marks "no offer" in the first slot only; the other fields and slots keep what the caller
    // passed in.
    slots[0].idGunOrNumberCoin = -1;
    return false;
}

std::vector<int> ConfigTables::ParseLevelList(std::string_view text, TableReport& report) {
    // A single line feed at the very end passes without a warning.
    if (text.find('\n') != std::string_view::npos && text.find('\n') + 1 < text.size())
        report.Warning("holds several lines; a level list is one line of levels separated by commas");
    std::vector<int> levels;
    // The text is not split into lines first, so a line feed stays inside its piece: "3\n4,5"
    // makes two pieces, not three.
    for (std::string_view piece : CsvText::SplitCells(text)) levels.push_back(CsvText::ParseIntLenient(piece));
    return levels;
}

std::vector<DataMissions> ConfigTables::ParseMissions(std::string_view text, TableReport& report) {
    std::vector<std::string_view> lines = CsvText::TableLines(text, report);
    std::vector<DataMissions> missions(lines.size() - 1);
    std::vector<std::string_view> header = CsvText::SplitCells(lines[0]);
    for (size_t i = 0; i < missions.size(); ++i) {
        std::vector<std::string_view> cells = RowCells(lines[i + 1], header, i + 1, report);
        DataMissions& m = missions[i];
        for (size_t j = 0; j < header.size(); ++j) {
            std::string_view h = header[j], cell = cells[j];
            if (h == "TypeOfMission") {
                // Set first because EnumFromName leaves the field alone on an unknown name.
                m.typeOfMission = TypeOfMission::KillEnemy;
                if (!EnumFromName(cell, m.typeOfMission)) {
                    // The fixed message goes in unchanged, followed by one that says where the bad
                    // name is.
                    report.ErrorVerbatim(kBadMissionName);
                    report.Error(RowName(i + 1, true) + ", column \"TypeOfMission\": " + Quoted(cell) +
                                 " is no mission kind; the row becomes a KillEnemy mission");
                }
            } else if (h == "NumberOfMissions") {
                m.numberOfMissions = CsvText::ParseIntLenient(cell);
            } else if (h == "NumberMoneyReward") {
                m.numberMoneyReward = CsvText::ParseIntLenient(cell);
            }
        }
    }
    return missions;
}

std::vector<int> ConfigTables::ParseOutfitRewards(std::string_view text, TableReport& report) {
    std::vector<std::string_view> lines = CsvText::TableLines(text, report);
    std::vector<int> ids;
    // Starts past the header and reads the first cell, which exists even on an empty line, so each
    // row adds one id.
    for (size_t i = 1; i < lines.size(); ++i)
        ids.push_back(CsvText::ParseIntLenient(CsvText::SplitCells(lines[i])[0]));
    return ids;
}

} // namespace slowshot
