// The rate and update prompts of GameManager and the game's store page.
#include <string>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"
#include "foundation/Version.h"
#include "services/platform/PlatformServices.h"

namespace slowshot {

// The same version `slowshot --version` prints (kVersion is a literal, so it ends in a 0).
const char* GameManager::BuildVersion() { return kVersion.data(); }

// Once the rated key exists the prompt stays off, whatever the key holds. Otherwise the level must
// stand between commas in the list: with ",5,15,30," level 15 matches, while level 1 finds no
// ",1,".
bool GameManager::CanShowRate() const {
    if (Store().HasKey(ProfileKeys::keyrate)) return false;
    return LEVEL_RATE().find("," + std::to_string(Map()) + ",") != std::string::npos;
}

// The framing commas make a search match the whole tag: with letter X, version 1.2 gives
// ",X_1.2,", which is not found inside ",X_1.2.1,".
std::string GameManager::VersionTag() const { return std::string(",") + kPlatformLetter + "_" + appVersion + ","; }

void GameManager::CheckUpdateVersion() {
    if (!_checkUpdate) return;
    // Cleared before the lists are read, so later calls return at once until the flag is set
    // again.
    _checkUpdate = false;
    MapPanels* panels = MapPanelsOrNull();
    const std::string tag = VersionTag();
    if (FORCE_VERSION().find(tag) != std::string::npos) {
        // A forced prompt that cannot reach a store would lock the player out for good.
        if (CanOpenStore()) {
            if (panels) panels->ShowUpdatePrompt(UpdatePrompt::Forced);
        } else {
            engine::Log::Warning("GameManager: version " + appVersion +
                                 " must update, but no store page can be opened; no prompt is shown");
        }
        // A version in the forced list stops here even when no prompt was shown, so it never gets
        // the optional one as well.
        return;
    }
    if (LEGACY_VERSION().find(tag) != std::string::npos && panels) panels->ShowUpdatePrompt(UpdatePrompt::Optional);
}

// Accepts 1 to 150 ASCII letters, digits, dots and underscores, so StorePageUrl can append the id
// without escaping it.
bool GameManager::IsValidApplicationId(const std::string& id) {
    if (id.empty() || id.size() > 150) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> GameManager::StorePageUrl() const {
    if (!IsValidApplicationId(applicationId)) {
        engine::Log::Error("GameManager: the application id is not well formed; the store page is not opened");
        return std::nullopt;
    }
    return std::string(kStorePageBase) + applicationId;
}

bool GameManager::CanOpenStore() const {
    PlatformServices* platform = PlatformServices::Instance();
    // Tests the id directly, since StorePageUrl would log an error for a mere query.
    return platform && IsValidApplicationId(applicationId) && platform->store().CanOpen();
}

bool GameManager::GoToStore(std::function<void(bool opened)> done) {
    const std::optional<std::string> url = StorePageUrl();
    PlatformServices* platform = PlatformServices::Instance();
    // On this path `done` is dropped uncalled; the caller has only the false result to go by.
    if (!url || !platform) return false;
    return platform->store().Open(*url, std::move(done));
}

void GameManager::SetRated() {
    // CanShowRate tests only that the key is present, so the stored text carries no meaning.
    Store().SetString(ProfileKeys::keyrate, ProfileKeys::keyrate);
    Store().Save();
}

} // namespace slowshot
