/*
 * Makes each device service the first time its accessor is called, unless one was installed
 * before, and keeps it in a member pointer for later calls. The accessors lean on one another:
 * asking for ads also loads the settings and makes the reachability service, because the ad
 * network is built from both. Command-line flags are laid over the loaded settings. Once a frame,
 * Update polls the services that exist.
 */
#include "services/platform/PlatformServices.h"

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#ifdef __EMSCRIPTEN__
#include "services/local/BrowserNotifications.h"
#include "services/local/BrowserStorePage.h"
#else
#include "services/local/DesktopNotifications.h"
#include "services/local/DesktopStorePage.h"
#endif
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalAnalytics.h"
#include "services/local/LocalAttribution.h"
#include "services/local/LocalDevice.h"
#include "services/local/LocalRemoteConfig.h"

namespace slowshot {

// If the settings file is a bare name, its parent path is empty, and the names joined to it are
// then relative to the working directory.
std::filesystem::path PlatformServices::ProfileDirectory() const {
    return engine().settings().file().parent_path();
}

const ServiceSettings& PlatformServices::settings() {
    if (!settings_)
        settings_ = std::make_unique<ServiceSettings>(ServiceSettings::Load(ProfileDirectory() / ServiceSettings::kFileName));
    return *settings_;
}

void PlatformServices::ApplyArguments(std::span<const std::string_view> args) {
    // Called for its side effect: it fills settings_, which the next line dereferences.
    settings();
    settings_->ApplyArguments(args);
    // An ad network made before the flags came has the older values, so they are overwritten here.
    // With no network yet, or another implementation, the cast gives null and this step is
    // skipped.
    if (auto* local = dynamic_cast<LocalAdNetwork*>(ads_.get())) local->settings() = settings_->ads;
    SetDeviceReachable(settings_->reachable);
}

bool PlatformServices::SetDeviceReachable(bool reachable) {
    // The cast is made on the address because a failed pointer cast gives null, where a failed
    // reference cast would throw.
    auto* local = dynamic_cast<LocalDeviceReachability*>(&this->reachability());
    if (!local) return false;
    local->SetReachable(reachable);
    return true;
}

DeviceReachability& PlatformServices::reachability() {
    if (!reachability_) reachability_ = std::make_unique<LocalDeviceReachability>(settings().reachable);
    return *reachability_;
}

AdNetwork& PlatformServices::ads() {
    if (!ads_) ads_ = std::make_unique<LocalAdNetwork>(settings().ads, reachability(), time(), &scene());
    return *ads_;
}

AnalyticsService& PlatformServices::analytics() {
    if (!analytics_) analytics_ = std::make_unique<LocalAnalytics>(ProfileDirectory(), settings().analytics, engine().clock());
    return *analytics_;
}

AttributionService& PlatformServices::attribution() {
    if (!attribution_)
        attribution_ = std::make_unique<LocalAttribution>(ProfileDirectory(), settings().analytics, engine().clock());
    return *attribution_;
}

PushMessaging& PlatformServices::push() {
    if (!push_) push_ = std::make_unique<LocalPushMessaging>(engine().config().seed);
    return *push_;
}

RemoteConfigService& PlatformServices::remoteConfig() {
    if (!remote_) {
        // When Locate finds nothing, the path becomes RemoteConfig/RemoteConfig.json under the
        // resource root, so the service is given a path either way.
        auto shipped = engine().resources().Locate(kRemoteConfigResource, engine::ResourceKind::Json);
        remote_ = std::make_unique<LocalRemoteConfig>(
            ProfileDirectory() / kRemoteConfigFileName,
            shipped ? *shipped : engine().resources().root() / (std::string(kRemoteConfigResource) + ".json"),
            settings().remoteConfig, engine().clock(), time());
    }
    return *remote_;
}

NotificationService& PlatformServices::notifications() {
#ifdef __EMSCRIPTEN__
    if (!notifications_) notifications_ = std::make_unique<BrowserNotifications>();
#else
    if (!notifications_)
        notifications_ = std::make_unique<DesktopNotifications>(
            engine().clock(), ProfileDirectory() / DesktopNotifications::kScheduleFileName);
#endif
    return *notifications_;
}

StorePage& PlatformServices::store() {
#ifdef __EMSCRIPTEN__
    if (!store_) store_ = std::make_unique<BrowserStorePage>();
#else
    if (!store_) store_ = std::make_unique<DesktopStorePage>();
#endif
    return *store_;
}

void PlatformServices::Update() {
    const engine::Time& t = time();
    // Only services already in use have anything to deliver.
    if (reachability_) reachability_->Poll(t);
    // A callback may make another service during this pass. Analytics first asked for from an ad
    // callback is still polled this frame; ads first asked for from an analytics callback wait
    // until the next.
    if (ads_) ads_->Poll(t);
    if (analytics_) analytics_->Poll(t);
    if (remote_) remote_->Poll(t);
    if (attribution_) attribution_->Poll(t);
    if (push_) push_->Poll(t);
    if (notifications_) notifications_->Poll(t);
    if (store_) store_->Poll(t);
}

} // namespace slowshot
