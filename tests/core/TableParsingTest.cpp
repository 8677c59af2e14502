// The table readers against hand-written and malformed text.
#include <gtest/gtest.h>

#include "core/ConfigTables.h"

using namespace slowshot;

namespace {

// Feeds short, often broken, texts to the CsvText helpers and the ConfigTables readers and checks
// both things a reader gives back: its result, and the messages it leaves in a TableReport, which
// Mentions searches by substring. The readers do not stop at a bad cell but put in a fallback
// value and go on, so the tests pin down the fallback as well as the message. Rows and lines in
// messages are counted from the text, so adding a line to a sample table shifts the expected
// numbers. The final test sends a directory of sample inputs through ExerciseTableParsers.
bool Mentions(const TableReport& r, const std::string& text) {
    for (const auto& m : r.messages())
        if (m.text.find(text) != std::string::npos) return true;
    return false;
}

// The readers find columns by these names, so the spelling has to stay as it is, MagazuneGuns
// included. The closing line feed lets tests append rows directly, and the eight columns are the 8
// that the short-row message quotes.
const char* kGunHeader = "ID,TypeOfGuns,NameGuns,DamageGuns,MagazuneGuns,ModeOfGuns,NumberSkin,2Hand\n";

TEST(CsvTextTest, IntegerReads) {
    struct Case { const char* cell; std::optional<int> strict; };
    // Blanks around a number are dropped, but a blank inside it, as in "1 2", makes it unreadable.
    // Values beyond the int range are refused, not wrapped. The lowest int is written as
    // -2147483647 - 1 because 2147483648 does not fit an int before the minus is applied.
    const Case cases[] = {
        {"12", 12}, {" 7 ", 7}, {"-3", -3}, {"+4", 4}, {"5\r", 5}, {"\t9\n", 9},
        {"", std::nullopt}, {" ", std::nullopt}, {"x", std::nullopt}, {"1x", std::nullopt}, {"--1", std::nullopt},
        {"+", std::nullopt}, {"1 2", std::nullopt}, {"1.5", std::nullopt},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CsvText::ParseIntStrict(c.cell), c.strict) << '"' << c.cell << '"';
        // The lenient read differs only on failure, where it gives 0. Its result alone therefore
        // cannot tell a bad cell from a real "0".
        EXPECT_EQ(CsvText::ParseIntLenient(c.cell), c.strict.value_or(0)) << '"' << c.cell << '"';
    }
}

TEST(CsvTextTest, SplittingKeepsBlanksAndCarriageReturns) {
    // Lines are cut at the line feed alone, so the carriage return stays on "b". The two commas
    // after "c" make three cells, the last two empty.
    auto lines = CsvText::SplitLines("a, b\r\nc,,");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "a, b\r");
    auto cells = CsvText::SplitCells(lines[1]);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], "c");
    EXPECT_EQ(cells[2], "");
    EXPECT_EQ(CsvText::SplitCells(lines[0])[1], " b\r");
}

TEST(GunTableTest, PremiumMarkingTakesTheFirstOfEachCategory) {
    TableReport r("Config/DataGun");
    // The last row has no line feed, because a closing one would leave an empty line that the
    // reader reports.
    auto guns = ConfigTables::ParseGuns(std::string(kGunHeader) +
                                            "0,Pistols,A,10,7,Single,3,1\n"
                                            "1,Pistols,B,20,12,Burst,4,0\n"
                                            "2,AutomaticGuns,C,30,30,Auto,5,\n"
                                            "3,Lasers,D,1,1,Laser,1,1",
                                        r);
    ASSERT_EQ(guns.size(), 4u);
    // Premium is worked out from row order, not read from a column: A is the first of Pistols and
    // C the first of AutomaticGuns, while B comes second in its category.
    EXPECT_TRUE(guns[0].isPremium);
    EXPECT_FALSE(guns[1].isPremium);
    EXPECT_TRUE(guns[2].isPremium);
    EXPECT_FALSE(guns[3].isPremium); // unknown category: left at Pistols, not marked
    EXPECT_EQ(guns[3].typeOfGuns, TypeOfGuns::Pistols);
    EXPECT_EQ(guns[3].modeOfGuns, ModeOfGuns::Single);
    EXPECT_EQ(guns[1].nameGun, "B");
    EXPECT_EQ(guns[1].damageGun, 20);
    EXPECT_EQ(guns[1].magazineGun, 12);
    EXPECT_EQ(guns[1].modeOfGuns, ModeOfGuns::Burst);
    EXPECT_EQ(guns[2].modeOfGuns, ModeOfGuns::Auto);
    EXPECT_EQ(guns[2].numberSkin, 5);
    // "1" marks a one-handed gun; anything else, "0" and empty included, is two-handed.
    EXPECT_FALSE(guns[0].is2Hand);
    EXPECT_TRUE(guns[1].is2Hand);
    EXPECT_TRUE(guns[2].is2Hand);
    // The unknown names "Lasers" and "Laser" fall back without counting as errors.
    EXPECT_EQ(r.ErrorCount(), 0u);
}

TEST(GunTableTest, ColumnsAreFoundByNameAndBlanksAreKept) {
    TableReport r("Config/DataGun");
    // Only the names decide which cell is read: "Notes" is skipped, and the category is found in
    // the fifth column although other tables have it in the second.
    auto guns = ConfigTables::ParseGuns("ID,Notes,NameGuns,NameGuns,TypeOfGuns\n0,x, Old ,New Name,SubmachineGuns", r);
    ASSERT_EQ(guns.size(), 1u);
    EXPECT_EQ(guns[0].nameGun, "New Name"); // the later duplicate header wins
    EXPECT_EQ(guns[0].typeOfGuns, TypeOfGuns::SubmachineGuns);
    auto spaced = ConfigTables::ParseGuns("ID,NameGuns,TypeOfGuns\n0, Eagle , Pistols", r);
    EXPECT_EQ(spaced[0].nameGun, " Eagle ");
    EXPECT_EQ(spaced[0].typeOfGuns, TypeOfGuns::Pistols); // " Pistols" is not a category
    // The fallback category is Pistols too, so the type alone cannot show that " Pistols" was
    // refused. The missing premium mark does, since a recognised first pistol would have been
    // marked.
    EXPECT_FALSE(spaced[0].isPremium);
}

TEST(GunTableTest, BadRowsAreReportedAndFallBackSafely) {
    TableReport r("Config/DataGun");
    auto guns = ConfigTables::ParseGuns(std::string(kGunHeader) +
                                            "0,Pistols,A,10,7,Single,3,1\n"
                                            "one,Pistols,B,20,12,Single,3,1\n"
                                            "2,Pistols,C\n"
                                            "7,Pistols,D,1,1,Single,1,1\n",
                                        r);
    ASSERT_EQ(guns.size(), 4u); // the final line feed adds no row
    // An unreadable id falls back to the row position, so "one" in the second row becomes 1.
    EXPECT_EQ(guns[1].idGun, 1);
    EXPECT_TRUE(Mentions(r, "Config/DataGun: row 2 (line 3), column 1: gun id \"one\" is not an integer"));
    // A short row keeps the cells it has. Missing numbers become 0, and a missing 2Hand cell
    // counts as anything other than "1", which means two-handed.
    EXPECT_EQ(guns[2].nameGun, "C");
    EXPECT_EQ(guns[2].magazineGun, 0);
    EXPECT_TRUE(guns[2].is2Hand);
    EXPECT_TRUE(Mentions(r, "row 3 (line 4) has 3 cells but the header has 8; column \"DamageGuns\""));
    EXPECT_TRUE(Mentions(r, "gun id 7 is not the row position 3"));
    EXPECT_TRUE(Mentions(r, "ends with an empty line"));
    EXPECT_TRUE(Mentions(r, "row 3 (line 4): gun \"C\" has a magazine of 0; it can never fire"));
    EXPECT_TRUE(Mentions(r, "row 3 (line 4): gun \"C\" has no skin"));
    // Not every message looked for above ranks as an error; the rest are in the report without
    // being counted here.
    EXPECT_EQ(r.ErrorCount(), 3u);
}

TEST(GunTableTest, CarriageReturnsStayInTheLastCellAndAreWarnedAbout) {
    TableReport r("Config/DataGun");
    // With CRLF text the carriage return sticks to the last cell of every line, header included.
    // Only the last column suffers: NumberSkin is lost here, while 2Hand in the middle still reads
    // "1".
    auto guns = ConfigTables::ParseGuns("ID,2Hand,NameGuns,NumberSkin\r\n0,1,A,3\r\n1,0,B,4", r);
    ASSERT_EQ(guns.size(), 2u);
    EXPECT_EQ(guns[0].nameGun, "A");
    EXPECT_EQ(guns[0].numberSkin, 0); // the header cell is "NumberSkin\r": the column is not found
    EXPECT_FALSE(guns[0].is2Hand);
    // The same kind of table with the last two columns swapped: now the skins are read and the
    // names are lost, so the position decides, not the column.
    auto last = ConfigTables::ParseGuns("ID,NumberSkin,NameGuns\r\n0,3,A\r\n1,4,B", r);
    EXPECT_EQ(last[0].numberSkin, 3);
    EXPECT_EQ(last[1].nameGun, ""); // the last column of a CRLF table is lost
    EXPECT_TRUE(Mentions(r, "carriage returns"));
}

TEST(GunTableTest, EmptyOrHeaderOnlyTextGivesNoGuns) {
    // The three texts are one empty line, two empty lines, and a header followed by an empty line.
    // None of them may yield a gun.
    for (const char* text : {"", "\n", kGunHeader}) {
        TableReport r("Config/DataGun");
        EXPECT_TRUE(ConfigTables::ParseGuns(text, r).empty()) << '"' << text << '"';
    }
}

TEST(OutfitTableTest, IdsAreRowPositionsAndKindsArePlural) {
    std::string text = "ID,TypeOfOutfits\n";
    const char* kinds[] = {"BaseSkins", "CoinSkins", "PremiumSkins", "BaseSkin", "CoinSkins", "CoinSkins",
                           "CoinSkins", "CoinSkins", "CoinSkins", "CoinSkins", "CoinSkins", "PremiumSkins"};
    // The id column runs from 100 to 111 so that ids taken from it would stand out from the row
    // positions 0 to 11. The last row gets no line feed, which would add an empty line.
    for (int i = 0; i < 12; ++i) text += std::to_string(100 + i) + "," + kinds[i] + (i < 11 ? "\n" : "");
    TableReport r("Config/DataOutfit");
    auto outfits = ConfigTables::ParseOutfits(text, r);
    ASSERT_EQ(outfits.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(outfits[size_t(i)].idOutfit, i);
    EXPECT_EQ(outfits[0].typeOfOutfits, TypeOfOutfits::BaseSkin);
    EXPECT_EQ(outfits[2].typeOfOutfits, TypeOfOutfits::PremiumSkin);
    EXPECT_EQ(outfits[3].typeOfOutfits, TypeOfOutfits::CoinSkin); // singular: not recognised
    // The unrecognised "BaseSkin" takes the fallback kind without an error, so a clean error count
    // does not prove that every kind was understood.
    EXPECT_EQ(r.ErrorCount(), 0u);
}

// The name column names the outfit wherever the menus show one; a row without it is
// "Outfit <id + 1>", the way the showcase numbers them.
TEST(OutfitTableTest, NamesComeFromTheNameColumnOrFallBackToTheNumber) {
    TableReport r("Config/DataOutfit");
    auto outfits = ConfigTables::ParseOutfits("ID,Name,TypeOfOutfits\n0,Street Runner,BaseSkins\n1,,CoinSkins", r);
    ASSERT_EQ(outfits.size(), 2u);
    EXPECT_EQ(outfits[0].name, "Street Runner");
    EXPECT_EQ(outfits[1].name, "Outfit 2");
    // Here the Name column is absent altogether, not just empty in one row, and the outcome is the
    // same: id 0 becomes "Outfit 1".
    auto unnamed = ConfigTables::ParseOutfits("ID,TypeOfOutfits\n0,BaseSkins", r);
    ASSERT_EQ(unnamed.size(), 1u);
    EXPECT_EQ(unnamed[0].name, "Outfit 1");
}

TEST(LevelListTest, LenientNumbersInOneLine) {
    struct Case { const char* text; std::vector<int> levels; };
    // A cell that does not read stays in the list as 0, so positions are kept. In "4,9,\n" the
    // text after the last comma is such a cell. Empty text still has one cell, which is why the
    // result is {0} and not an empty list.
    const Case cases[] = {
        {"5, 10,x,20", {5, 10, 0, 20}},
        {"7", {7}},
        {"4,9,\n", {4, 9, 0}},
        {"", {0}},
    };
    for (const Case& c : cases) {
        TableReport r("Config/DataLevelLuckyGun");
        EXPECT_EQ(ConfigTables::ParseLevelList(c.text, r), c.levels) << '"' << c.text << '"';
        EXPECT_EQ(r.ErrorCount(), 0u);
    }
}

class ShopOfferTest : public ::testing::Test {
protected:
    // The rows are chosen for their trouble: a level that is not a number, level 7 twice, a video
    // slot of 4, and a last row with only two cells. Level 5 is left out so that a search can
    // fail.
    const std::string table = "LevelActive,IDSkin1,IDSkin2,IDSkin3,IndexAds\n"
                              "4,2,7,13,1\n"
                              "seven,9,9,9,3\n"
                              "7,3,8,14,2\n"
                              "7,5,5,5,3\n"
                              "9,4,9,15,4\n"
                              "12,2";
    ShopGunSlots slots{};
    TableReport report{"Config/DataShopGuns"};
};

TEST_F(ShopOfferTest, TheFirstRowOfTheLevelFillsTheSlots) {
    // Run first on the same slots to leave a video claim in slot 1, which the search for level 7
    // must then clear.
    ASSERT_TRUE(ConfigTables::FindShopGunOffer(table, 4, slots, report)); // slot 1 a video claim
    EXPECT_EQ(slots[0].typeOfClaim, TypeOfClaim::Ads);
    ASSERT_TRUE(ConfigTables::FindShopGunOffer(table, 7, slots, report));
    // Gun 3 comes from the first row for level 7; the second one would give 5 in all three slots.
    EXPECT_EQ(slots[0].idGunOrNumberCoin, 3);
    EXPECT_EQ(slots[1].idGunOrNumberCoin, 8);
    EXPECT_EQ(slots[2].idGunOrNumberCoin, 14);
    // Level 7 marks slot 2 only, whatever level 4 had marked before.
    EXPECT_EQ(slots[0].typeOfClaim, TypeOfClaim::Buy);
    EXPECT_EQ(slots[1].typeOfClaim, TypeOfClaim::Ads);
    EXPECT_EQ(slots[2].typeOfClaim, TypeOfClaim::Buy);
    // The table has no price column. The prices 200, 400 and 600 go with the slot, not with the
    // gun in it.
    EXPECT_EQ(slots[0].numberMoneyBuyThisReward, 200);
    EXPECT_EQ(slots[1].numberMoneyBuyThisReward, 400);
    EXPECT_EQ(slots[2].numberMoneyBuyThisReward, 600);
    for (const auto& s : slots) EXPECT_EQ(s.typeOfRewardInShopGuns, TypeOfRewardInShopGuns::Gun);
    EXPECT_EQ(report.ErrorCount(), 0u);
}

TEST_F(ShopOfferTest, NoRowForTheLevelMarksSlotOneEmpty) {
    // A marker value, to show that a failed search touches slot 1 only. Callers must go by the
    // return value or the -1, not by what the other slots hold.
    slots[1].idGunOrNumberCoin = 55;
    EXPECT_FALSE(ConfigTables::FindShopGunOffer(table, 5, slots, report));
    EXPECT_EQ(slots[0].idGunOrNumberCoin, -1);
    EXPECT_EQ(slots[1].idGunOrNumberCoin, 55); // the rest is left as it was
    EXPECT_FALSE(ConfigTables::FindShopGunOffer(table, 0, slots, report)); // "seven" never matches
}

TEST_F(ShopOfferTest, BadVideoSlotAndShortRowAreReported) {
    ASSERT_TRUE(ConfigTables::FindShopGunOffer(table, 9, slots, report));
    // A video slot of 4 matches none of the three, so the offer still stands with every slot to be
    // bought.
    for (const auto& s : slots) EXPECT_EQ(s.typeOfClaim, TypeOfClaim::Buy);
    EXPECT_TRUE(Mentions(report, "Config/DataShopGuns: row 5 (line 6), column \"IndexAds\": \"4\" is not a slot 1, 2 or 3"));
    ASSERT_TRUE(ConfigTables::FindShopGunOffer(table, 12, slots, report));
    // The row "12,2" has a level and one gun. The cells it lacks read as 0, and the report names
    // the first missing column.
    EXPECT_EQ(slots[0].idGunOrNumberCoin, 2);
    EXPECT_EQ(slots[1].idGunOrNumberCoin, 0);
    EXPECT_TRUE(Mentions(report, "row 6 (line 7) has 2 cells but the header has 5; column \"IDSkin2\""));
}

TEST_F(ShopOfferTest, LevelsListEveryRow) {
    // Levels come back one per row, in table order with repeats kept. "seven" is listed as 0 here,
    // yet FindShopGunOffer finds no offer for level 0, so a listed level does not always have one.
    EXPECT_EQ(ConfigTables::ParseShopGunLevels(table, report), (std::vector<int>{4, 0, 7, 7, 9, 12}));
    TableReport noColumn("Config/DataShopGuns");
    // Without a LevelActive header the first column is taken as the levels, so "3,1" and "5,2"
    // give 3 and 5.
    EXPECT_EQ(ConfigTables::ParseShopGunLevels("Level,A\n3,1\n5,2", noColumn), (std::vector<int>{3, 5})); // column 0
}

TEST(MissionTableTest, KindsCountsAndRewards) {
    TableReport r("Config/DataMission");
    auto missions = ConfigTables::ParseMissions(
        "TypeOfMission,NumberOfMissions,NumberMoneyReward\nHeadshot,10,150\nKillDragons,5,50\nWatchAds,x,200", r);
    ASSERT_EQ(missions.size(), 3u);
    EXPECT_EQ(missions[0].typeOfMission, TypeOfMission::Headshot);
    EXPECT_EQ(missions[0].numberOfMissions, 10);
    EXPECT_EQ(missions[0].numberMoneyReward, 150);
    // An unknown kind does not drop the mission: the row stays in place as KillEnemy, and two
    // messages tell of it, the fixed kBadMissionName and one giving the row and column.
    EXPECT_EQ(missions[1].typeOfMission, TypeOfMission::KillEnemy);
    EXPECT_TRUE(Mentions(r, ConfigTables::kBadMissionName));
    EXPECT_TRUE(Mentions(r, "row 2 (line 3), column \"TypeOfMission\": \"KillDragons\""));
    EXPECT_EQ(missions[2].typeOfMission, TypeOfMission::WatchAds);
    // An unreadable count becomes 0 and the mission is kept.
    EXPECT_EQ(missions[2].numberOfMissions, 0);
}

TEST(OutfitRewardTableTest, FirstCellsAfterTheHeader) {
    TableReport r("Config/DataOutfitsReward");
    // The first line is skipped whatever it says, and only the first cell of each later row
    // counts, so "7,extra" gives 7. The unreadable "x" stays in the list as 0.
    EXPECT_EQ(ConfigTables::ParseOutfitRewards("whatever header\n3\n7,extra\nx\n12", r), (std::vector<int>{3, 7, 0, 12}));
}

} // namespace

// The fuzzer's fixed corpus: every reader over every input, under the sanitizers.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TableParserExercise.h"

namespace {
TEST(TableCorpusTest, EveryReaderHoldsOnTheFixedCorpus) {
    // The corpus is looked up next to this source file through __FILE__, so the path the compiler
    // was given must still lead there when the test runs.
    std::filesystem::path dir = std::filesystem::path(__FILE__).parent_path() / "table_corpus";
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Binary mode keeps carriage returns as they are in the file, since they change how the
        // readers see the last column.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // ExerciseTableParsers returns an empty string when all its checks hold, otherwise the
        // name of the one that failed, which the test prints along with the input's file name.
        EXPECT_EQ(ExerciseTableParsers(text.str()), "") << entry.path().filename();
        ++inputs;
    }
    // Without a minimum, an empty directory would pass with nothing tested.
    EXPECT_GE(inputs, 10u);
}
} // namespace
