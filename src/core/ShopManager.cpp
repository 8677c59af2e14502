#include "core/ShopManager.h"

#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"

namespace slowshot {

namespace {
engine::SettingsStore& Store() { return engine::Engine::Current()->settings(); }
std::string SkinKey(const char* prefix, int id) { return prefix + std::to_string(id); }
} // namespace

void ShopManager::Awake() {
    // A second service placed in a later scene gives way to the first.
    if (Instance() != this) scene().Destroy(gameObject());
}

int ShopManager::GetCurrentSkinTry() const { return Store().GetInt(ProfileKeys::TRYSKIN, -1); }
void ShopManager::RemoveTrySkin() {
    Store().DeleteKey(ProfileKeys::TRYSKIN);
    Store().Save();
}
bool ShopManager::IsTrySkin(int skinId) const { return Store().HasKey(SkinKey(ProfileKeys::KEYTRYSKIN, skinId)); }

int ShopManager::GetSkinIdCurrent() const {
    int trying = GetCurrentSkinTry();
    return trying >= 0 ? trying : Store().GetInt(ProfileKeys::CURENTSKIN, 0);
}

// Every writer saves at once; the ones that change two things hold a batch, so that both
// commit in one transaction (and inside a caller's batch, with the caller's changes).
void ShopManager::UnlockSkin(int skinId, bool /*showPopupNewSkin*/) {
    Store().SetInt(SkinKey(ProfileKeys::KEYSKIN, skinId), 1);
    Store().Save();
}

void ShopManager::SetCurrentSkinSelect(int skinId) {
    engine::SettingsStore::Batch step(Store());
    if (IsTrySkin(skinId)) {
        Store().SetInt(ProfileKeys::TRYSKIN, skinId);
    } else {
        Store().DeleteKey(ProfileKeys::TRYSKIN);
        Store().SetInt(ProfileKeys::CURENTSKIN, skinId);
    }
}

void ShopManager::PurchaseSkin(int skinId, bool showPopupNewSkin) {
    engine::SettingsStore::Batch step(Store());
    UnlockSkin(skinId, showPopupNewSkin);
    SetCurrentSkinSelect(skinId);
}

void ShopManager::OnClickTrySkin(int skinId) {
    engine::SettingsStore::Batch step(Store());
    Store().SetInt(SkinKey(ProfileKeys::KEYTRYSKIN, skinId), 1);
    SetCurrentSkinSelect(skinId);
}

void ShopManager::CheckFinishTrySkin() {
    int trying = GetCurrentSkinTry();
    if (trying > 0) {
        engine::SettingsStore::Batch step(Store());
        Store().DeleteKey(SkinKey(ProfileKeys::KEYTRYSKIN, trying));
        RemoveTrySkin();
    }
}

} // namespace slowshot
