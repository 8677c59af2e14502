// GameManager: guns, gun skins and outfits the player owns, and the random pickers of
// the reward panels. Gun and outfit ids are row positions of their tables.
#include "core/GameManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"
#include "foundation/ProfileValues.h"
#include "foundation/RxManager.h"

namespace slowshot {

namespace {
const DataGuns kNoGun{};
const DataOutfit kNoOutfit{};

template <class T> const T& PickOne(engine::Random& random, const std::vector<T>& from) {
    return from[size_t(random.Range(0, int(from.size())))];
}

/// A selection read from the profile: an id the table holds, else `fallback` (logged and
/// written back). With no table loaded every id stands.
template <class Row, class IdOf>
int CheckedSelection(engine::SettingsStore& store, const char* key, int fallback, const std::vector<Row>& table,
                     IdOf idOf) {
    const int id = ReadStoredInt(store, {key, fallback, INT_MIN});
    if (table.empty()) return id;
    for (const Row& row : table)
        if (idOf(row) == id) return id;
    engine::Log::Warning(std::string("Profile: ") + key + " held " + std::to_string(id) +
                         ", which the table does not hold; corrected to " + std::to_string(fallback));
    store.SetInt(key, fallback);
    return fallback;
}
} // namespace

std::string GameManager::GunKey(int id) { return ProfileKeys::KEY_UNLOCK_ID_GUN + std::to_string(id); }

bool GameManager::ListContains(const std::string& list, int id) {
    // The framing commas tell 1 from 11.
    return list.find("," + std::to_string(id) + ",") != std::string::npos;
}

// --- guns -------------------------------------------------------------------------------

void GameManager::FillOwnGunToData() {
    if (!CheckUnlockGun(1)) {
        // A fresh profile owns the starting pistol with its first skin, selected: a gift, not
        // a gun the player opened.
        engine::SettingsStore::Batch step(Store());
        const int opened = GetMissionCounter(TypeOfMission::OpenNewGun);
        UnlockGun(1);
        SetMissionCounter(TypeOfMission::OpenNewGun, opened);
        SetIDSkinCurrentGun(1);
        return;
    }
    for (DataGuns& gun : dataGuns) gun.isUnlock = Store().HasKey(GunKey(gun.idGun));
}

bool GameManager::CheckUnlockGun(int id) const {
    if (Store().HasKey(GunKey(id))) return true;
    return GetDataCurrentGunById(id).typeOfGuns == TypeOfGuns::PremiumGuns;
}

void GameManager::UnlockGun(int id) {
    engine::SettingsStore::Batch step(Store()); // the gun, its count and its selection, saved together
    // A gun the player did not own yet counts for "Open New Gun", by whatever path it came.
    if (!CheckUnlockGun(id)) AddMissionCounterUnsaved(TypeOfMission::OpenNewGun);
    // A gun owned already keeps the skins it has: granting it again only selects it.
    if (!Store().HasKey(GunKey(id))) Store().SetString(GunKey(id), ",1,");
    if (id >= 0 && size_t(id) < dataGuns.size()) dataGuns[size_t(id)].isUnlock = true;
    SetIDCurrentGun(id);
}

void GameManager::SetIDCurrentGun(int id) {
    Store().SetInt(ProfileKeys::KEY_ID_CURRENT_GUN_SELECTED, id);
    Store().SetInt(ProfileKeys::KEY_ID_SKIN_GUN_SELECTED, 1);
    Store().Save();
    RxManager::SetCurrentGun.Publish(id);
}

int GameManager::GetIDCurrentGun() const {
    return CheckedSelection(Store(), ProfileKeys::KEY_ID_CURRENT_GUN_SELECTED, 1, dataGuns,
                            [](const DataGuns& g) { return g.idGun; });
}

void GameManager::SetIDSkinCurrentGun(int skin) {
    Store().SetInt(ProfileKeys::KEY_ID_SKIN_GUN_SELECTED, skin);
    Store().Save();
    RxManager::SetCurrentGunSkin.Publish(skin);
}

int GameManager::GetIDSkinCurrentGun() const { return Store().GetInt(ProfileKeys::KEY_ID_SKIN_GUN_SELECTED, 0); }

const DataGuns& GameManager::GetDataCurrentGunById(int id) const {
    for (const DataGuns& gun : dataGuns)
        if (gun.idGun == id) return gun;
    engine::Log::Error("MISS GUN ID " + std::to_string(id));
    return dataGuns.empty() ? kNoGun : dataGuns.front();
}

void GameManager::UnlockSkinGun(int id, int skin) {
    if (!CheckUnlockGun(id)) return;
    // A premium gun may be owned without a stored list: it starts from skin 1 like any gun,
    // so the added skin is framed by commas and found again.
    std::string skins = Store().GetString(GunKey(id), ",1,");
    if (skins.empty()) skins = ",1,";
    if (!ListContains(skins, skin)) Store().SetString(GunKey(id), skins + std::to_string(skin) + ",");
    if (id >= 0 && size_t(id) < dataGuns.size()) dataGuns[size_t(id)].isUnlock = true;
    // On the disk before the next frame: a skin won (a video watched for it) survives a kill.
    Store().Save();
}

bool GameManager::CheckUnlockSkinGun(int id, int skin) const {
    if (!CheckUnlockGun(id)) return false;
    return ListContains(Store().GetString(GunKey(id), ""), skin);
}

std::vector<int> GameManager::GetListIDSkinNotYetUnlock(int id) const {
    std::vector<int> locked;
    ListIDSkinNotYetUnlock(id, locked);
    return locked;
}

void GameManager::ListIDSkinNotYetUnlock(int id, std::vector<int>& locked) const {
    locked.clear();
    int count = GetDataCurrentGunById(id).numberSkin;
    for (int skin = 1; skin <= count; ++skin)
        if (!CheckUnlockSkinGun(id, skin)) locked.push_back(skin);
}

bool GameManager::HasSkinNotYetUnlock(int id) const {
    int count = GetDataCurrentGunById(id).numberSkin;
    for (int skin = 1; skin <= count; ++skin)
        if (!CheckUnlockSkinGun(id, skin)) return true;
    return false;
}

int GameManager::PickSkinNotYetUnlock(engine::Random& random, int id) {
    ListIDSkinNotYetUnlock(id, drawnSkins);
    return PickOne(random, drawnSkins);
}

void GameManager::ReserveDraws() {
    // The longest list a draw makes: the spin's weighted current gun and every gun, or every
    // outfit; the offer panels draw in the frame they open.
    drawCandidates.reserve(size_t(ratePlusCurrentSkin) + dataGuns.size() + dataOutfits.size());
    int skins = 0;
    for (const DataGuns& gun : dataGuns) skins = std::max(skins, gun.numberSkin);
    drawnSkins.reserve(size_t(skins));
}

std::optional<ReturnRandomIDSkinOfRandomGun> GameManager::GetRandomIDSkinGunInSpinSkinGunPanel() {
    engine::Random& random = engine().random();
    const int current = GetIDCurrentGun();
    std::vector<int>& candidates = drawCandidates;
    candidates.clear();
    const bool currentHasLocked = HasSkinNotYetUnlock(current);
    if (currentHasLocked) candidates.assign(size_t(ratePlusCurrentSkin), current);
    // Only owned guns: the spin grants a skin only for a gun the player has, so the reel
    // must never show a prize that cannot arrive.
    for (const DataGuns& gun : dataGuns)
        if (CheckUnlockGun(gun.idGun) && HasSkinNotYetUnlock(gun.idGun)) candidates.push_back(gun.idGun);
    if (candidates.empty()) return std::nullopt;
    int gun = PickOne(random, candidates);
    return ReturnRandomIDSkinOfRandomGun{gun, PickSkinNotYetUnlock(random, gun)};
}

ReturnRandomIDSkinOfRandomGun GameManager::GetRandomIdSkinGun() {
    if (dataGuns.empty()) return {};
    engine::Random& random = engine().random();
    const DataGuns& gun = PickOne(random, dataGuns);
    return {gun.idGun, random.Range(1, gun.numberSkin)}; // Range gives 1 when numberSkin is 1
}

std::optional<ReturnRandomIDSkinOfRandomGun> GameManager::GetRandomIDSkinOfGun() {
    engine::Random& random = engine().random();
    int gun = GetIDCurrentGun();
    if (!HasSkinNotYetUnlock(gun)) {
        std::vector<int>& withLocked = drawCandidates;
        withLocked.clear();
        for (const DataGuns& g : dataGuns)
            if (HasSkinNotYetUnlock(g.idGun)) withLocked.push_back(g.idGun);
        if (withLocked.empty()) return std::nullopt;
        gun = PickOne(random, withLocked);
    }
    return ReturnRandomIDSkinOfRandomGun{gun, PickSkinNotYetUnlock(random, gun)};
}

ReturnIDAndState GameManager::GetIDGunRandomNormal() {
    std::vector<int>& candidates = drawCandidates;
    candidates.clear();
    for (size_t i = 0; i < dataGuns.size(); ++i) {
        const DataGuns& gun = dataGuns[i];
        if (gun.typeOfGuns == TypeOfGuns::PremiumGuns || gun.isPremium) continue;
        if (!CheckUnlockGun(int(i))) candidates.push_back(gun.idGun);
    }
    if (candidates.empty()) return {true, 0};
    return {false, PickOne(engine().random(), candidates)};
}

void GameManager::UnlockAllGun() {
    engine::SettingsStore::Batch step(Store());
    for (size_t i = 0; i < dataGuns.size(); ++i) UnlockGun(dataGuns[i].idGun);
}

void GameManager::UnlockAllSkinCurrentGun() {
    engine::SettingsStore::Batch step(Store());
    int gun = GetIDCurrentGun();
    for (int skin : GetListIDSkinNotYetUnlock(gun)) UnlockSkinGun(gun, skin);
}

// --- outfits ---------------------------------------------------------------------------

void GameManager::FillOutfitPasses() {
    engine::SettingsStore::Batch step(Store()); // a fresh profile's first outfit lists, saved
    if (!Store().HasKey(ProfileKeys::KEY_LIST_ID_OUTFITS_UNLOCK)) Store().SetString(ProfileKeys::KEY_LIST_ID_OUTFITS_UNLOCK, ",0,");
    std::string unlocked = Store().GetString(ProfileKeys::KEY_LIST_ID_OUTFITS_UNLOCK, ",0,");
    for (DataOutfit& o : dataOutfits) o.isUnlock = ListContains(unlocked, o.idOutfit);
    if (!Store().HasKey(ProfileKeys::KEY_LIST_ID_OUTFITS_VIEW)) Store().SetString(ProfileKeys::KEY_LIST_ID_OUTFITS_VIEW, ",0,");
    std::string viewed = Store().GetString(ProfileKeys::KEY_LIST_ID_OUTFITS_VIEW, ",0,");
    for (DataOutfit& o : dataOutfits) o.isView = ListContains(viewed, o.idOutfit);
}

const DataOutfit& GameManager::GetDataOutfitById(int id) const {
    if (id >= 0 && size_t(id) < dataOutfits.size()) return dataOutfits[size_t(id)];
    engine::Log::Error("MISS OUTFIT ID " + std::to_string(id));
    return dataOutfits.empty() ? kNoOutfit : dataOutfits.front();
}

bool GameManager::CheckUnlockOutfit(int id) const {
    if (ListContains(Store().GetString(ProfileKeys::KEY_LIST_ID_OUTFITS_UNLOCK, ","), id) || id == 0) return true;
    return GetDataOutfitById(id).typeOfOutfits == TypeOfOutfits::PremiumSkin;
}

void GameManager::UnlockOutfit(int id) {
    if (CheckUnlockOutfit(id)) return;
    engine::SettingsStore::Batch step(Store()); // owned, counted, shown and selected together
    AddMissionCounterUnsaved(TypeOfMission::OpenNewOutfit);
    SetViewOutfit(id);
    Store().SetString(ProfileKeys::KEY_LIST_ID_OUTFITS_UNLOCK,
                      Store().GetString(ProfileKeys::KEY_LIST_ID_OUTFITS_UNLOCK, ",") + std::to_string(id) + ",");
    if (id >= 0 && size_t(id) < dataOutfits.size()) dataOutfits[size_t(id)].isUnlock = true;
    SetIDCurrentOutfit(id);
}

void GameManager::SetViewOutfit(int id) {
    const std::string viewed = Store().GetString(ProfileKeys::KEY_LIST_ID_OUTFITS_VIEW, ",");
    if (!ListContains(viewed, id)) Store().SetString(ProfileKeys::KEY_LIST_ID_OUTFITS_VIEW, viewed + std::to_string(id) + ",");
    if (id >= 0 && size_t(id) < dataOutfits.size()) dataOutfits[size_t(id)].isView = true;
    Store().Save();
}

bool GameManager::CheckViewOutfit(int id) const {
    return ListContains(Store().GetString(ProfileKeys::KEY_LIST_ID_OUTFITS_VIEW, ","), id);
}

void GameManager::SetIDCurrentOutfit(int id) {
    Store().SetInt(ProfileKeys::KEY_ID_CURRENT_OUTFITS_SELECTED, id);
    Store().Save();
    RxManager::SetCurrentOutfit.Publish(id);
}

int GameManager::GetIDCurrentOutfit() const {
    return CheckedSelection(Store(), ProfileKeys::KEY_ID_CURRENT_OUTFITS_SELECTED, 0, dataOutfits,
                            [](const DataOutfit& o) { return o.idOutfit; });
}

void GameManager::SetIDOutfitTrying(int id) {
    // A try won by a video: on the disk at once, like every grant.
    Store().SetInt(ProfileKeys::KEY_ID_OUTFIT_TRYING, id);
    Store().Save();
}
bool GameManager::CheckHaveKeyIDOutfitTrying() const { return Store().HasKey(ProfileKeys::KEY_ID_OUTFIT_TRYING); }
int GameManager::GetIDOutfitTrying() const { return Store().GetInt(ProfileKeys::KEY_ID_OUTFIT_TRYING, 0); }
void GameManager::RemoveTrySkin() {
    Store().DeleteKey(ProfileKeys::KEY_ID_OUTFIT_TRYING);
    Store().Save();
}

int GameManager::GetIDOutfitPlaying() const {
    return CheckHaveKeyIDOutfitTrying() ? GetIDOutfitTrying() : GetIDCurrentOutfit();
}

std::optional<int> GameManager::GetRandomOutfitNotYetViewed() {
    std::vector<int>& candidates = drawCandidates;
    candidates.clear();
    for (const DataOutfit& o : dataOutfits)
        if (!CheckViewOutfit(o.idOutfit)) candidates.push_back(o.idOutfit);
    if (candidates.empty()) return std::nullopt;
    return PickOne(engine().random(), candidates);
}

ReturnIDAndState GameManager::GetRandomOutfitNotYetUnlock() {
    std::vector<int>& candidates = drawCandidates;
    candidates.clear();
    for (const DataOutfit& o : dataOutfits)
        if (!CheckUnlockOutfit(o.idOutfit)) candidates.push_back(o.idOutfit);
    if (candidates.empty()) return {false, GetIDCurrentOutfit()};
    return {true, PickOne(engine().random(), candidates)};
}

namespace {
template <class Result>
Result PickLockedOutfitOfKind(const std::vector<DataOutfit>& outfits, TypeOfOutfits kind, engine::Random& random,
                              std::vector<int>& candidates) {
    candidates.clear();
    for (const DataOutfit& o : outfits)
        if (o.typeOfOutfits == kind && !o.isUnlock) candidates.push_back(o.idOutfit);
    if (!candidates.empty()) return {false, PickOne(random, candidates)};
    if (outfits.empty()) return {true, 0};
    return {true, PickOne(random, outfits).idOutfit};
}
} // namespace

ReturnIDCoinOutfit GameManager::GetRandomIDCoinOutfit() {
    return PickLockedOutfitOfKind<ReturnIDCoinOutfit>(dataOutfits, TypeOfOutfits::CoinSkin, engine().random(), drawCandidates);
}

ReturnIDPremiumOutfit GameManager::GetRandomIDPremiumOutfit() {
    return PickLockedOutfitOfKind<ReturnIDPremiumOutfit>(dataOutfits, TypeOfOutfits::PremiumSkin, engine().random(), drawCandidates);
}

void GameManager::UnlockAllOutfit() {
    engine::SettingsStore::Batch step(Store());
    for (const DataOutfit& o : dataOutfits) {
        SetViewOutfit(o.idOutfit);
        UnlockOutfit(o.idOutfit);
    }
}

bool GameManager::BuyOutfit(int id, int price) {
    if (CheckUnlockOutfit(id)) return false;
    if (Money() < price) {
        if (openCoinShop) openCoinShop();
        return false;
    }
    // The balance is written without a save; UnlockOutfit's save (SetIDCurrentOutfit) commits
    // it with the unlock and the selection as one transaction.
    Store().SetInt(ProfileKeys::MoneyInGame, Money() - price);
    countUp_.Kill();
    moneyShown_ = Money();
    UnlockOutfit(id);
    RefreshButtonMoney();
    return true;
}

// --- rewards ------------------------------------------------------------------------------

void RewardData::ClaimSkin() const {
    if (rewardType != RewardType::CoinOutfit && rewardType != RewardType::PremiumOutfit) return;
    if (GameManager* gm = GameManager::Instance()) gm->UnlockOutfit(number);
}

void RewardData::ClaimGun() const {
    if (rewardType != RewardType::Gun) return;
    if (GameManager* gm = GameManager::Instance()) gm->UnlockGun(number);
}

void RewardData::Claim() const {
    if (rewardType != RewardType::Coin) return;
    if (GameManager* gm = GameManager::Instance()) gm->AddMoneyReward(number);
}

void RewardData::Claimx2() const {
    if (rewardType != RewardType::Coin) return;
    // Doubled as a sum, so that a reward near the most a balance holds cannot wrap round.
    if (GameManager* gm = GameManager::Instance()) gm->AddMoneyReward(AddClamped("the doubled reward", number, number));
}

} // namespace slowshot
