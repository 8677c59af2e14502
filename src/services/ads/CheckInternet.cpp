/*
 * Decides whether a button's action runs at once or only after a reachability test. The feature
 * gates read the settings store and either call the action directly or pass it to
 * CheckHasInternet, which runs it or publishes a notice. The action is called before the gate
 * returns and is not kept; an empty one is ignored.
 */
#include "services/ads/CheckInternet.h"

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"
#include "foundation/ProfileValues.h"
#include "foundation/RxManager.h"
#include "services/platform/PlatformServices.h"

namespace slowshot {

namespace {
engine::SettingsStore* Store() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->settings() : nullptr;
}
// With no store or no stored text, both features count as named and are gated.
std::string CheckList() {
    engine::SettingsStore* s = Store();
    return s ? s->GetString(ProfileKeys::CHECK_INTERNET, "SPIN,FREE_COIN,") : std::string("SPIN,FREE_COIN,");
}
void Run(const std::function<void()>& f) {
    if (f) f();
}
} // namespace

void CheckInternet::CheckHasInternet(const std::function<void()>& connected) {
    PlatformServices* platform = PlatformServices::Instance();
    // Missing platform services count as connected, so the action runs.
    if (platform && !platform->reachability().IsReachable()) {
        RxManager::ActionNotice.Publish(kNoConnectionNotice);
        return;
    }
    Run(connected);
}

void CheckInternet::CheckInternetPlayMap(const std::function<void()>& connected) {
    engine::SettingsStore* s = Store();
    // With a threshold of 3, counts 0 to 2 start the level directly and 3 is the first to need a
    // network. MaxAds sets the count back to 0 when it shows a video.
    if (s && ReadStoredInt(*s, {ProfileKeys::NumberInterFail, 0, 0}) >= ReadStoredInt(*s, TunedInts::NUMBER_MAP_CHECK_INTERNET))
        CheckHasInternet(connected);
    else
        Run(connected);
}

void CheckInternet::CheckInternetFreeCoin(const std::function<void()>& connected) {
    if (CHECK_INTERNET_FREE_COIN()) CheckHasInternet(connected);
    else Run(connected);
}

void CheckInternet::CheckInternetFreeSpin(const std::function<void()>& connected) {
    if (CHECK_INTERNET_SPIN()) CheckHasInternet(connected);
    else Run(connected);
}

// A plain, case-sensitive substring search: a text holding "FREE_SPIN" would match too.
bool CheckInternet::CHECK_INTERNET_SPIN() { return CheckList().find("SPIN") != std::string::npos; }
bool CheckInternet::CHECK_INTERNET_FREE_COIN() { return CheckList().find("FREE_COIN") != std::string::npos; }

} // namespace slowshot
