#pragma once
// The device's SDK services for one run, and the one place that chooses their
// implementations. Each service is made on first use: the local implementation of this
// machine (src/services/local/), configured from "services.json" in the profile directory
// and the command line. A build with a real SDK installs its own implementation with Use()
// before the managers start; nothing else in the game changes.
//
// Every frame this singleton polls the services, which is where their callbacks reach the
// game (on the main thread, in the Update phase).
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "foundation/SingletonDontDestroy.h"
#include "services/local/ServiceSettings.h"
#include "services/platform/AdNetwork.h"
#include "services/platform/AnalyticsService.h"
#include "services/platform/AttributionService.h"
#include "services/platform/DeviceReachability.h"
#include "services/platform/NotificationService.h"
#include "services/platform/PushMessaging.h"
#include "services/platform/RemoteConfigService.h"
#include "services/platform/StorePage.h"

namespace slowshot {

class PlatformServices : public SingletonDontDestroy<PlatformServices> {
public:
    AdNetwork& ads();
    AnalyticsService& analytics();
    RemoteConfigService& remoteConfig();
    AttributionService& attribution();
    PushMessaging& push();
    DeviceReachability& reachability();
    NotificationService& notifications();
    StorePage& store();

    /// Install an implementation (a real SDK, or a test's) before the service is first used;
    /// the local ad network keeps the device service it was made with.
    void Use(std::unique_ptr<AdNetwork> s) { ads_ = std::move(s); }
    void Use(std::unique_ptr<AnalyticsService> s) { analytics_ = std::move(s); }
    void Use(std::unique_ptr<RemoteConfigService> s) { remote_ = std::move(s); }
    void Use(std::unique_ptr<AttributionService> s) { attribution_ = std::move(s); }
    void Use(std::unique_ptr<PushMessaging> s) { push_ = std::move(s); }
    void Use(std::unique_ptr<DeviceReachability> s) { reachability_ = std::move(s); }
    void Use(std::unique_ptr<NotificationService> s) { notifications_ = std::move(s); }
    void Use(std::unique_ptr<StorePage> s) { store_ = std::move(s); }

    /// The settings of the local services (from the profile's "services.json").
    const ServiceSettings& settings();
    /// Applies command-line flags (ServiceSettings::ApplyArguments); call before the managers
    /// start. Reachability changes take effect at once on the local device.
    void ApplyArguments(std::span<const std::string_view> args);
    /// Switches the local device's network on or off (a debug key); false when the device
    /// service is not the local one.
    bool SetDeviceReachable(bool reachable);

    /// Where the local services keep their files: the directory of the settings store.
    std::filesystem::path ProfileDirectory() const;
    /// The remote values file a player may drop into the profile directory.
    static constexpr const char* kRemoteConfigFileName = "remote_config.json";
    /// The shipped remote values, as a resource path.
    static constexpr const char* kRemoteConfigResource = "RemoteConfig/RemoteConfig";

protected:
    void Update() override;

private:
    // Declared first, destroyed last: the local ad network keeps a reference to the device.
    std::unique_ptr<ServiceSettings> settings_;
    std::unique_ptr<DeviceReachability> reachability_;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<RemoteConfigService> remote_;
    std::unique_ptr<AttributionService> attribution_;
    std::unique_ptr<PushMessaging> push_;
    std::unique_ptr<NotificationService> notifications_;
    std::unique_ptr<StorePage> store_;
};

} // namespace slowshot
