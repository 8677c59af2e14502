#pragma once
// The game data's records and enums: one record per row of the configuration tables
// under resources/Config/ (ConfigTables.h reads them), and the reward record the
// reward panels share. Enum values are stored as integers in saved records.
#include <array>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/records/JsonRecord.h"

namespace slowshot {

enum class TypeOfGuns { Pistols = 0, SubmachineGuns = 1, AutomaticGuns = 2, PremiumGuns = 3 };
enum class ModeOfGuns { Single = 0, Burst = 1, Auto = 2 };
enum class TypeOfOutfits { CoinSkin = 0, BaseSkin = 1, PremiumSkin = 2 };
enum class TypeOfMission {
    KillEnemy = 0,
    OpenNewGun = 1,
    OpenNewOutfit = 2,
    KillEnemyWithPistol = 3,
    KillEnemyWithSubmachineGun = 4,
    KillEnemyWithAutomaticGun = 5,
    KillEnemyWithSuperGun = 6,
    KillEnemyWithBaseGun = 7,
    Headshot = 8,
    KillBoss = 9,
    KillBossWithPistol = 10,
    RewardMoney = 11,
    ShotAExplosionBox = 12,
    Die = 13,
    WatchAds = 14,
};
enum class TypeOfRewardInShopGuns { Gun = 0, Coin = 1 };
enum class TypeOfClaim { Buy = 0, Ads = 1 };
enum class RewardType { Coin = 0, CoinOutfit = 1, PremiumOutfit = 2, Gun = 3 };
enum class SizeOfIcon { Small = 0, Medium = 1, Big = 2 };

} // namespace slowshot

template <> struct engine::EnumNames<slowshot::TypeOfGuns> {
    static constexpr std::array<const char*, 4> names{"Pistols", "SubmachineGuns", "AutomaticGuns", "PremiumGuns"};
};
template <> struct engine::EnumNames<slowshot::ModeOfGuns> {
    static constexpr std::array<const char*, 3> names{"Single", "Burst", "Auto"};
};
template <> struct engine::EnumNames<slowshot::TypeOfOutfits> {
    static constexpr std::array<const char*, 3> names{"CoinSkin", "BaseSkin", "PremiumSkin"};
};
template <> struct engine::EnumNames<slowshot::TypeOfMission> {
    static constexpr std::array<const char*, 15> names{
        "KillEnemy",  "OpenNewGun", "OpenNewOutfit",      "KillEnemyWithPistol", "KillEnemyWithSubmachineGun",
        "KillEnemyWithAutomaticGun", "KillEnemyWithSuperGun", "KillEnemyWithBaseGun", "Headshot", "KillBoss",
        "KillBossWithPistol", "RewardMoney", "ShotAExplosionBox", "Die", "WatchAds"};
};
template <> struct engine::EnumNames<slowshot::TypeOfRewardInShopGuns> {
    static constexpr std::array<const char*, 2> names{"Gun", "Coin"};
};
template <> struct engine::EnumNames<slowshot::TypeOfClaim> {
    static constexpr std::array<const char*, 2> names{"Buy", "Ads"};
};
template <> struct engine::EnumNames<slowshot::RewardType> {
    static constexpr std::array<const char*, 4> names{"Coin", "CoinOutfit", "PremiumOutfit", "Gun"};
};
template <> struct engine::EnumNames<slowshot::SizeOfIcon> {
    static constexpr std::array<const char*, 3> names{"Small", "Medium", "Big"};
};

namespace slowshot {

/// The name of an enum value as the data files write it ("Auto", "KillBoss").
template <class E> const char* EnumName(E value) {
    const auto& names = engine::EnumNames<E>::names;
    size_t i = size_t(value);
    return i < names.size() ? names[i] : "?";
}

/// One gun ("Config/DataGun"). The gun's id is its row position.
struct DataGuns {
    int idGun = 0;
    TypeOfGuns typeOfGuns = TypeOfGuns::Pistols;
    std::string nameGun;
    int damageGun = 0;
    int magazineGun = 0; ///< magazine size, in bullets
    ModeOfGuns modeOfGuns = ModeOfGuns::Single;
    int numberSkin = 0; ///< skins are numbered 1 to numberSkin
    bool isUnlock = false; ///< mirrors the stored key (not the premium rule)
    bool isPremium = false; ///< the first gun of its category in the table
    bool is2Hand = false;
};

/// One outfit ("Config/DataOutfit"). The outfit's id is its row position.
struct DataOutfit {
    int idOutfit = 0;
    /// What the menus call it (the table's Name); "Outfit <id + 1>" when the table has none.
    std::string name;
    TypeOfOutfits typeOfOutfits = TypeOfOutfits::CoinSkin;
    bool isUnlock = false;
    bool isView = false; ///< already shown to the player
};

/// One of the gun shop's three slots.
struct RewardInShopGun {
    int levelActive = 0;
    /// A gun id, or coins for a coin slot; -1 in slot 1 when the table has no offer for the level.
    int idGunOrNumberCoin = 0;
    TypeOfRewardInShopGuns typeOfRewardInShopGuns = TypeOfRewardInShopGuns::Gun;
    TypeOfClaim typeOfClaim = TypeOfClaim::Buy;
    int numberMoneyBuyThisReward = 0;
};

/// One daily-mission template ("Config/DataMission"). Saved inside the day's missions
/// with these field names as keys.
struct DataMissions {
    TypeOfMission typeOfMission = TypeOfMission::KillEnemy;
    int numberOfMissions = 0; ///< the count to reach
    int numberMoneyReward = 0; ///< coins paid
    static constexpr auto Fields() {
        return std::make_tuple(engine::RecordField("typeOfMission", &DataMissions::typeOfMission),
                               engine::RecordField("numberOfMissions", &DataMissions::numberOfMissions),
                               engine::RecordField("numberMoneyReward", &DataMissions::numberMoneyReward));
    }
    static void Reflect(engine::TypeBuilder<DataMissions>& t) { engine::ReflectFields(t); }
};

/// One reward of the reward popup, the prize wheel and the coin shop.
struct RewardData {
    RewardType rewardType = RewardType::Coin;
    /// Coins for Coin, the outfit id for the outfit kinds, the gun id for Gun.
    int number = 0;
    float rate = 0.0f; ///< weight in a draw
    SizeOfIcon sizeOfIcon = SizeOfIcon::Small;

    /// Unlocks outfit `number` for the outfit kinds; nothing otherwise.
    void ClaimSkin() const;
    /// Unlocks gun `number` for Gun; nothing otherwise.
    void ClaimGun() const;
    /// Pays `number` coins (with the count-up) for Coin; nothing otherwise.
    void Claim() const;
    /// Pays twice `number` coins for Coin; nothing otherwise.
    void Claimx2() const;

    static constexpr auto Fields() {
        return std::make_tuple(engine::RecordField("rewardType", &RewardData::rewardType),
                               engine::RecordField("number", &RewardData::number),
                               engine::RecordField("rate", &RewardData::rate),
                               engine::RecordField("sizeOfIcon", &RewardData::sizeOfIcon));
    }
    static void Reflect(engine::TypeBuilder<RewardData>& t) { engine::ReflectFields(t); }
};

} // namespace slowshot
