// JSON records in the stored forms of the wheel prizes and the daily missions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/records/JsonRecord.h"

namespace {

// Checks that plain structs survive the trip to JSON text and back, and that bad text is refused
// as a whole. Each record lists its fields once, in a static Fields() that pairs a JSON key with a
// member pointer, and ToJson and FromJson both work from that list. Enums travel as integers, and
// those with an EnumNames specialisation are also checked against their range. The last test reads
// a record through the reflection built from the same list, where enums are given by name.
enum class RewardType { Coin = 0, CoinOutfit = 1, PremiumOutfit = 2, Gun = 3 };
enum class SizeOfIcon { Small = 0, Medium = 1, Big = 2 };
enum class TypeOfMission { KillEnemy = 0, OpenNewGun = 1, Headshot = 8, WatchAds = 14 }; // no names: any value

} // namespace

// A name's position is its enumerator's value, so "Gun" at index 3 is RewardType::Gun; the array
// must follow the enum's order without gaps. A specialisation of an engine template cannot stand
// inside the unnamed namespace, which is why that is closed around these two.
template <> struct engine::EnumNames<RewardType> {
    static constexpr std::array names{"Coin", "CoinOutfit", "PremiumOutfit", "Gun"};
};
template <> struct engine::EnumNames<SizeOfIcon> {
    static constexpr std::array names{"Small", "Medium", "Big"};
};

namespace {

using engine::FromJson;
using engine::RecordField;
using engine::ToJson;

struct RewardData {
    RewardType rewardType = RewardType::Coin;
    int number = 0;
    float rate = 0.0f;
    SizeOfIcon sizeOfIcon = SizeOfIcon::Small;
    // Compares floats exactly, so the round-trip tests accept no rounding in the text.
    bool operator==(const RewardData&) const = default;
    // The order here is the order in which the members are written. The strings are the keys of
    // the stored data: changing one makes text stored under the old key fail as a missing field.
    static constexpr auto Fields() {
        return std::make_tuple(RecordField("rewardType", &RewardData::rewardType),
                               RecordField("number", &RewardData::number), RecordField("rate", &RewardData::rate),
                               RecordField("sizeOfIcon", &RewardData::sizeOfIcon));
    }
    // Builds the reflection from Fields(), so that a new field needs to be added in one place
    // only.
    static void Reflect(engine::TypeBuilder<RewardData>& t) { engine::ReflectFields(t); }
};

struct ReWardSpinDaily {
    std::vector<RewardData> listRewardData;
    static constexpr auto Fields() {
        return std::make_tuple(RecordField("listRewardData", &ReWardSpinDaily::listRewardData));
    }
};

struct DataMissions {
    TypeOfMission typeOfMission = TypeOfMission::KillEnemy;
    int numberOfMissions = 0;
    int numberMoneyReward = 0;
    bool operator==(const DataMissions&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(RecordField("typeOfMission", &DataMissions::typeOfMission),
                               RecordField("numberOfMissions", &DataMissions::numberOfMissions),
                               RecordField("numberMoneyReward", &DataMissions::numberMoneyReward));
    }
};

struct DataLocalMissions {
    std::vector<DataMissions> listMissionDaily;
    static constexpr auto Fields() {
        return std::make_tuple(RecordField("listMissionDaily", &DataLocalMissions::listMissionDaily));
    }
};

/// Every kind of field at once.
struct Everything {
    bool flag = false;
    int64_t big = 0;
    uint8_t small = 0;
    double precise = 0.0;
    std::string text;
    std::vector<int> numbers;
    std::vector<std::vector<float>> grid;
    bool operator==(const Everything&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(RecordField("flag", &Everything::flag), RecordField("big", &Everything::big),
                               RecordField("small", &Everything::small), RecordField("precise", &Everything::precise),
                               RecordField("text", &Everything::text), RecordField("numbers", &Everything::numbers),
                               RecordField("grid", &Everything::grid));
    }
};

TEST(JsonRecord, WritesFieldsInOrderWithEnumsAsIntegers) {
    ReWardSpinDaily wheel;
    wheel.listRewardData = {{RewardType::Coin, 100, 0.1f, SizeOfIcon::Medium}, {RewardType::Gun, 7, 2.0f, SizeOfIcon::Big}};
    // Floats are written in their shortest form: 0.1f gives 0.1, not the digits of its value
    // widened to double, and 2.0f keeps its ".0".
    EXPECT_EQ(ToJson(wheel), R"({"listRewardData":[{"rewardType":0,"number":100,"rate":0.1,"sizeOfIcon":1},)"
                             R"({"rewardType":3,"number":7,"rate":2.0,"sizeOfIcon":2}]})");

    DataLocalMissions missions;
    missions.listMissionDaily = {{TypeOfMission::Headshot, 5, 150}};
    EXPECT_EQ(ToJson(missions),
              R"({"listMissionDaily":[{"typeOfMission":8,"numberOfMissions":5,"numberMoneyReward":150}]})");
}

TEST(JsonRecord, RoundTripsEveryFieldType) {
    // Values chosen at the edges: the large integer does not fit 32 bits, 255 is the top of
    // uint8_t, and 0.1 + 0.2 is 0.30000000000000004, which a writer rounding to fewer digits would
    // turn into 0.3. The text needs escaping and holds non-ASCII characters, and the grid has an
    // empty row.
    Everything e{true, -9'000'000'000'000LL, 255, 0.1 + 0.2, "quote \" slash \\ ünï ✓", {1, -2, 3}, {{0.5f}, {}, {1e-7f, 3.25f}}};
    Everything back;
    ASSERT_TRUE(FromJson(ToJson(e), back));
    EXPECT_EQ(back, e);

    ReWardSpinDaily wheel;
    for (int i = 0; i < 8; ++i)
        wheel.listRewardData.push_back({RewardType(i % 4), i * 50 - 1, 0.3f * float(i), SizeOfIcon(i % 3)});
    ReWardSpinDaily wheelBack;
    ASSERT_TRUE(FromJson(ToJson(wheel), wheelBack));
    EXPECT_EQ(wheelBack.listRewardData, wheel.listRewardData);
}

TEST(JsonRecord, ReadsWhatTheGameStoredBefore) {
    // Member order does not matter on reading, unknown members are ignored, whole floats count as integers.
    DataLocalMissions m;
    auto r = FromJson(R"({"listMissionDaily":[{"numberMoneyReward":50,"typeOfMission":13,"numberOfMissions":3.0,"x":1}]})", m);
    ASSERT_TRUE(r) << r.error;
    ASSERT_EQ(m.listMissionDaily.size(), 1u);
    // 13 has no enumerator, yet it is kept, because TypeOfMission has no names to set a range.
    EXPECT_EQ(m.listMissionDaily[0], (DataMissions{TypeOfMission(13), 3, 50}));
}

TEST(JsonRecord, BadTextFailsClearlyAndLeavesTheRecordAlone) {
    struct Case { std::string text; const char* errorMentions; };
    // Each entry breaks one rule. Type 9 lies beyond the four names, 3000000000 exceeds the int
    // limit of 2147483647, and 1e300 exceeds the float limit of about 3.4e38. An error inside a
    // list gives the path to the field, such as listRewardData[0].sizeOfIcon. The 100,000 nested
    // brackets must end in an error rather than exhaust the stack.
    const Case cases[] = {
        {"", "empty"},
        {R"({"listRewardData":[{"rewardType":0,"num)", "malformed JSON"},    // cut short
        {"not json", "malformed JSON"},
        {"[1, 2]", "expected an object"},
        {R"({})", "listRewardData"},                                          // missing field
        {R"({"listRewardData":{}})", "expected a list"},
        {R"({"listRewardData":[{"rewardType":0,"number":1,"rate":1}]})", "listRewardData[0].sizeOfIcon"},
        {R"({"listRewardData":[{"rewardType":9,"number":1,"rate":1,"sizeOfIcon":0}]})", "out of range"},
        {R"({"listRewardData":[{"rewardType":"Gun","number":1,"rate":1,"sizeOfIcon":0}]})", "expected an integer"},
        {R"({"listRewardData":[{"rewardType":0,"number":1.5,"rate":1,"sizeOfIcon":0}]})", "expected an integer"},
        {R"({"listRewardData":[{"rewardType":0,"number":3000000000,"rate":1,"sizeOfIcon":0}]})", "out of range"},
        {R"({"listRewardData":[{"rewardType":0,"number":1,"rate":"1","sizeOfIcon":0}]})", "expected a number"},
        {R"({"listRewardData":[{"rewardType":0,"number":1,"rate":1e300,"sizeOfIcon":0}]})", "out of range"},
        {R"({"listRewardData":[null]})", "expected an object"},
        {R"({"listRewardData":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "malformed JSON: /listRewardData/0/0/0/"}, // refused while parsing, naming where
    };
    for (const Case& c : cases) {
        // The nested case is over 200,000 characters long, so only the start goes into the trace.
        SCOPED_TRACE(c.text.substr(0, 80));
        ReWardSpinDaily wheel;
        // Starts with one entry whose number, 4, occurs as a number in none of the cases, so a
        // partly applied read would show in the size or the number.
        wheel.listRewardData = {{RewardType::Gun, 4, 1.0f, SizeOfIcon::Big}};
        engine::RecordReadResult r;
        // The failure must come back in the result; an exception from the JSON library must not
        // reach the caller. The result is declared outside because the macro runs its statement in
        // a block of its own.
        EXPECT_NO_THROW(r = FromJson(c.text, wheel));
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(c.errorMentions), std::string::npos) << r.error;
        ASSERT_EQ(wheel.listRewardData.size(), 1u); // untouched
        EXPECT_EQ(wheel.listRewardData[0].number, 4);
    }
}

TEST(JsonRecord, TheSameFieldListServesTemplateFiles) {
    const engine::TypeInfo& info = engine::RecordInfo<RewardData>();
    ASSERT_EQ(info.fields.size(), 4u);
    EXPECT_EQ(info.fields[0].name, "rewardType");
    RewardData r;
    engine::FieldContext ctx;
    // This reader is more lenient than FromJson: it takes "Gun" by name and succeeds with rate and
    // sizeOfIcon absent, both of which FromJson refuses in the cases above.
    ASSERT_TRUE(engine::ReadRecord(info, &r, nlohmann::json::parse(R"({"rewardType":"Gun","number":3})"), ctx)) << ctx.error;
    EXPECT_EQ(r.rewardType, RewardType::Gun);
    EXPECT_EQ(r.number, 3);
}

} // namespace
