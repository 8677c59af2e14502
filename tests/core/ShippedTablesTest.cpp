// The tables the game ships with: they load without a single complaint and agree with
// each other and with the rules the game relies on.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/ConfigTables.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace slowshot;

namespace {

// Loads the game's real tables through an Engine's resources and holds them to the rules that tie
// them together. Except for the panel loader test, the path is the same: Text fetches a table, a
// ConfigTables reader turns it into records or levels and fills a TableReport, and ExpectClean
// fails the test on whatever was reported. Guns and Outfits bundle those steps because the shop
// and reward tables name their rows by position. GoogleTest builds a new fixture for each test, so
// each one starts with its own engine.
class ShippedTablesTest : public ::testing::Test {
protected:
    engine::Engine engine;
    // A missing table fails the test here but still returns text, the empty string, so the caller
    // can go on to parse. It uses EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value.
    std::string Text(const char* path) {
        auto text = engine.resources().LoadText(path);
        EXPECT_TRUE(text) << path;
        return text.value_or("");
    }
    // Warnings fail as well as errors. ADD_FAILURE does not stop the test, so one run lists every
    // message of the report.
    void ExpectClean(const TableReport& r) {
        for (const auto& m : r.messages()) ADD_FAILURE() << m.text;
    }
    std::vector<DataGuns> Guns() {
        TableReport r(ConfigTables::kGuns);
        auto guns = ConfigTables::ParseGuns(Text(ConfigTables::kGuns), r);
        ExpectClean(r);
        return guns;
    }
    std::vector<DataOutfit> Outfits() {
        TableReport r(ConfigTables::kOutfits);
        auto outfits = ConfigTables::ParseOutfits(Text(ConfigTables::kOutfits), r);
        ExpectClean(r);
        return outfits;
    }
};

TEST_F(ShippedTablesTest, GunsFormFourCategoriesInIdOrder) {
    auto guns = Guns();
    std::map<TypeOfGuns, int> perCategory;
    std::set<std::string> names;
    for (size_t i = 0; i < guns.size(); ++i) {
        const DataGuns& g = guns[i];
        SCOPED_TRACE(g.nameGun);
        // Ids must equal row positions because the tests below, like guns[size_t(id)] for a shop
        // slot, use an id directly as an index.
        EXPECT_EQ(g.idGun, int(i));
        ++perCategory[g.typeOfGuns];
        EXPECT_TRUE(names.insert(g.nameGun).second) << "duplicate name";
        EXPECT_GE(g.numberSkin, 3);
        EXPECT_LE(g.numberSkin, 6);
        EXPECT_GT(g.magazineGun, 0);
        EXPECT_GT(g.damageGun, 0);
    }
    // A category without guns never gets a key and would slip past the count loop below, so the
    // number of keys is checked first. Four categories of 5 to 8 guns allow 20 to 32 guns in all.
    ASSERT_EQ(perCategory.size(), 4u);
    for (auto [category, count] : perCategory) {
        EXPECT_GE(count, 5) << EnumName(category);
        EXPECT_LE(count, 8) << EnumName(category);
    }
    // Categories come in blocks, so the first of each block is its premium gun.
    for (size_t i = 1; i < guns.size(); ++i) EXPECT_LE(guns[i - 1].typeOfGuns, guns[i].typeOfGuns);
    // Fatal on purpose: with five guns or fewer, guns[5] below would read past the end.
    ASSERT_GT(guns.size(), 5u);
    EXPECT_EQ(guns[1].typeOfGuns, TypeOfGuns::Pistols); // the starting pistol
    EXPECT_FALSE(guns[1].isPremium);
    EXPECT_FALSE(guns[1].is2Hand);
    EXPECT_NE(guns[5].typeOfGuns, TypeOfGuns::PremiumGuns); // the first lucky draw's gun
    EXPECT_FALSE(guns[5].isPremium);
}

TEST_F(ShippedTablesTest, OutfitsOfThreeKinds) {
    auto outfits = Outfits();
    // This lower bound also makes the fixed reads of outfits[0] and outfits[6] below valid, so it
    // has to be an ASSERT.
    ASSERT_GE(outfits.size(), 20u);
    ASSERT_LE(outfits.size(), 30u);
    std::map<TypeOfOutfits, int> perKind;
    for (const DataOutfit& o : outfits) ++perKind[o.typeOfOutfits];
    EXPECT_EQ(perKind.size(), 3u);
    EXPECT_EQ(outfits[0].typeOfOutfits, TypeOfOutfits::BaseSkin);
    EXPECT_EQ(outfits[6].typeOfOutfits, TypeOfOutfits::PremiumSkin); // the coin shop's amazing pack
    std::set<std::string> names;
    for (const DataOutfit& o : outfits) {
        // The parser names a row without a name "Outfit <id + 1>", so the prefix gives a missing
        // name away. Searching backwards from position 0 can match only at the start: "Outfit 7"
        // gives 0 and fails, "Street Runner" gives npos and passes.
        EXPECT_EQ(o.name.rfind("Outfit ", 0), std::string::npos) << "outfit " << o.idOutfit << " has no name in the table";
        EXPECT_TRUE(names.insert(o.name).second) << "two outfits are called \"" << o.name << "\"";
    }
}

TEST_F(ShippedTablesTest, ShopOffersNameNormalGunsOfTheirSlotsCategory) {
    auto guns = Guns();
    std::string text = Text(ConfigTables::kShopGuns);
    TableReport r(ConfigTables::kShopGuns);
    std::vector<int> levels = ConfigTables::ParseShopGunLevels(text, r);
    ExpectClean(r);
    int upTo40 = 0;
    for (int level : levels) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Fresh slots for each level, so that nothing left from the previous offer can satisfy the
        // checks.
        ShopGunSlots slots{};
        ASSERT_TRUE(ConfigTables::FindShopGunOffer(text, level, slots, r));
        ExpectClean(r);
        const TypeOfGuns expected[] = {TypeOfGuns::Pistols, TypeOfGuns::SubmachineGuns, TypeOfGuns::AutomaticGuns};
        int videos = 0;
        for (size_t s = 0; s < 3; ++s) {
            int id = slots[s].idGunOrNumberCoin;
            // Both bounds are fatal because the id indexes guns just below; the check for a
            // negative id comes first since size_t would turn -1 into a huge number.
            ASSERT_GE(id, 0);
            ASSERT_LT(size_t(id), guns.size());
            EXPECT_EQ(guns[size_t(id)].typeOfGuns, expected[s]) << "slot " << s + 1;
            EXPECT_FALSE(guns[size_t(id)].isPremium) << "slot " << s + 1;
            EXPECT_NE(id, 1) << "the starting pistol is owned from the start";
            // The comparison adds 1 for a video claim and 0 otherwise, so the total after three
            // slots must be exactly 1.
            videos += slots[s].typeOfClaim == TypeOfClaim::Ads;
        }
        EXPECT_EQ(videos, 1);
        upTo40 += level <= 40;
    }
    EXPECT_GE(upTo40, 3);
}

TEST_F(ShippedTablesTest, OfferLevelsAreSpreadOverThePlayableLevels) {
    std::map<int, std::string> owner;
    // Every table's levels go into the one owner map, which is how a clash between two tables
    // shows up. An unreadable cell in a level list reads as 0 and fails the lower bound of 4.
    auto check = [&](const char* table, std::vector<int> levels) {
        EXPECT_FALSE(levels.empty()) << table;
        for (int level : levels) {
            EXPECT_GE(level, 4) << table << ": the first levels end plainly";
            EXPECT_LE(level, 100) << table;
            // emplace leaves an existing entry alone, so on a clash it->second still names the
            // table that took the level first. A level repeated inside one table is caught the
            // same way.
            auto [it, fresh] = owner.emplace(level, table);
            EXPECT_TRUE(fresh) << "level " << level << " is in " << table << " and " << it->second;
        }
    };
    TableReport r("levels");
    check(ConfigTables::kShopGuns, ConfigTables::ParseShopGunLevels(Text(ConfigTables::kShopGuns), r));
    for (const char* list : {ConfigTables::kLevelsLuckyGun, ConfigTables::kLevelsLuckyOutfit, ConfigTables::kLevelsSpinSkinGun})
        check(list, ConfigTables::ParseLevelList(Text(list), r));
    ExpectClean(r);
    EXPECT_LT(owner.size(), 50u) << "most levels end without an offer";
    int previous = 0;
    // The map runs in ascending level order, so each difference is the gap between neighbouring
    // offers. Counting starts at 0: with the lower bound of 4, the first offer must come at level
    // 4, 5 or 6.
    for (auto [level, table] : owner) {
        EXPECT_LE(level - previous, 6) << "a long stretch without an offer before level " << level;
        previous = level;
    }
}

TEST_F(ShippedTablesTest, MissionsCoverEveryKind) {
    TableReport r(ConfigTables::kMissions);
    auto missions = ConfigTables::ParseMissions(Text(ConfigTables::kMissions), r);
    ExpectClean(r);
    std::set<TypeOfMission> kinds;
    for (const DataMissions& m : missions) {
        kinds.insert(m.typeOfMission);
        EXPECT_GT(m.numberOfMissions, 0) << EnumName(m.typeOfMission);
        EXPECT_GT(m.numberMoneyReward, 0) << EnumName(m.typeOfMission);
    }
    // The set ignores repeats, so equal sizes mean each named kind has at least one mission. A
    // misspelled kind would fall back to KillEnemy, but it also leaves a message that ExpectClean
    // has already refused.
    EXPECT_EQ(kinds.size(), engine::EnumNames<TypeOfMission>::names.size());
}

TEST_F(ShippedTablesTest, ProgressBarGivesDistinctEarnableOutfits) {
    auto outfits = Outfits();
    TableReport r(ConfigTables::kOutfitsReward);
    auto order = ConfigTables::ParseOutfitRewards(Text(ConfigTables::kOutfitsReward), r);
    ExpectClean(r);
    EXPECT_GE(order.size(), 5u);
    std::set<int> seen;
    for (int id : order) {
        ASSERT_GT(id, 0) << "outfit 0 is owned from the start";
        ASSERT_LT(size_t(id), outfits.size());
        EXPECT_NE(outfits[size_t(id)].typeOfOutfits, TypeOfOutfits::PremiumSkin) << id;
        EXPECT_TRUE(seen.insert(id).second) << id;
    }
}

TEST_F(ShippedTablesTest, PanelLoadersReadTheShippedTablesQuietly) {
    // These loaders are handed no TableReport, so complaints are looked for in the log. The
    // capture has to exist before the first load.
    engine::LogCapture log;
    EXPECT_FALSE(ConfigTables::LoadCSVDataMissions(engine.resources()).empty());
    EXPECT_FALSE(ConfigTables::LoadCSVDataNewOutfitWin(engine.resources()).empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0u);
}

} // namespace
