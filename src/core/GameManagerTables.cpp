// GameManager: loading the configuration tables and the gun-shop offer of a level.
#include "core/GameManager.h"

#include "engine/core/Log.h"

namespace slowshot {

namespace {
/// The table's text, or an empty header-only table when the resource is missing (logged).
std::string LoadTable(const char* path) {
    std::optional<std::string> text = engine::Engine::Current()->resources().LoadText(path);
    return text ? *text : std::string();
}
} // namespace

void GameManager::LogReport(const TableReport& report) const {
    for (const TableReport::Message& m : report.messages()) {
        if (m.isError) engine::Log::Error(m.text);
        else engine::Log::Warning(m.text);
    }
}

void GameManager::Awake() {
    moneyShown_ = Money();
    ReportProfileNotSaved();
    // The six tables this manager owns, in this order; each ownership pass follows its table.
    LoadCSVDataGuns();
    LoadCSVDataOutfits();
    LoadCSVDataShopGun();
    LoadCSVListLevelLuckyGun();
    LoadCSVListLevelLuckyOutfit();
    LoadCSVListLevelShowSkinGunSpin();
    ReserveDraws();
    // After the tables: a selection is checked against them.
    CheckStoredProfile();
    // The game's manager (the one that runs levels) bakes the gun pictures' atlases as the
    // first scene loads, before the first frame: not in a level's load frames, which parse
    // nothing on this thread, nor in the frame a panel first shows a gun.
    if (!playerTemplate.empty()) LoadGunPictures();
}

void GameManager::LoadCSVDataGuns() {
    TableReport report(ConfigTables::kGuns);
    dataGuns = ConfigTables::ParseGuns(LoadTable(ConfigTables::kGuns), report);
    if (dataGuns.empty()) report.Error("holds no gun; every gun lookup falls back to an empty record");
    LogReport(report);
    FillOwnGunToData();
}

void GameManager::LoadCSVDataOutfits() {
    TableReport report(ConfigTables::kOutfits);
    dataOutfits = ConfigTables::ParseOutfits(LoadTable(ConfigTables::kOutfits), report);
    if (dataOutfits.empty()) report.Error("holds no outfit; every outfit lookup falls back to an empty record");
    LogReport(report);
    FillOutfitPasses();
}

void GameManager::LoadCSVDataShopGun() {
    for (RewardInShopGun& slot : rewardInShopGuns) slot = RewardInShopGun{};
    TableReport report(ConfigTables::kShopGuns);
    const std::string text = LoadTable(ConfigTables::kShopGuns);
    listLevelActiveShopGun = ConfigTables::ParseShopGunLevels(text, report);
    LogReport(report);
    // Every listed level's offer, found here once: the gun shop opens in a level's last frame,
    // which then copies three slots instead of splitting the table into strings again.
    shopGunOffers.clear();
    for (int level : listLevelActiveShopGun) {
        bool known = false;
        for (const ShopGunOffer& offer : shopGunOffers) known = known || offer.level == level;
        if (known) continue;
        ShopGunOffer offer{level, rewardInShopGuns};
        TableReport found(ConfigTables::kShopGuns);
        if (!ConfigTables::FindShopGunOffer(text, level, offer.slots, found)) continue;
        shopGunOffers.push_back(offer);
        // The whole table's warnings are in the first report already: only the row's own problems.
        for (const TableReport::Message& m : found.messages()) {
            bool repeated = false;
            for (const TableReport::Message& seen : report.messages()) repeated = repeated || seen.text == m.text;
            if (repeated) continue;
            if (m.isError) engine::Log::Error(m.text);
            else engine::Log::Warning(m.text);
        }
    }
}

void GameManager::LoadCSVListLevelLuckyGun() {
    TableReport report(ConfigTables::kLevelsLuckyGun);
    listLevel = ConfigTables::ParseLevelList(LoadTable(ConfigTables::kLevelsLuckyGun), report);
    LogReport(report);
}

void GameManager::LoadCSVListLevelLuckyOutfit() {
    TableReport report(ConfigTables::kLevelsLuckyOutfit);
    listLevelActiveLuckyOutfit = ConfigTables::ParseLevelList(LoadTable(ConfigTables::kLevelsLuckyOutfit), report);
    LogReport(report);
}

void GameManager::LoadCSVListLevelShowSkinGunSpin() {
    TableReport report(ConfigTables::kLevelsSpinSkinGun);
    listLevelActiveSpinSkinGun = ConfigTables::ParseLevelList(LoadTable(ConfigTables::kLevelsSpinSkinGun), report);
    LogReport(report);
}

ShopGunSlots& GameManager::GetCurrentDataShopGun() {
    const int level = Map();
    for (const ShopGunOffer& offer : shopGunOffers)
        if (offer.level == level) {
            rewardInShopGuns = offer.slots;
            return rewardInShopGuns;
        }
    rewardInShopGuns[0].idGunOrNumberCoin = -1;
    return rewardInShopGuns;
}

int GameManager::GetFirstLevelActiveLuckyGun() const {
    if (listLevel.empty()) {
        engine::Log::Error(std::string(ConfigTables::kLevelsLuckyGun) + ": no level listed; the first lucky-gun level reads 0");
        return 0;
    }
    return listLevel.front();
}

int GameManager::GetFirstLevelSpinSkinGun() const {
    if (listLevelActiveSpinSkinGun.empty()) {
        engine::Log::Error(std::string(ConfigTables::kLevelsSpinSkinGun) +
                           ": no level listed; the first gun-skin-spin level reads 0");
        return 0;
    }
    return listLevelActiveSpinSkinGun.front();
}

} // namespace slowshot
