/*
 * Hands the run's flags to the platform services first and only then touches each manager's
 * Instance(), so the flags are applied before a manager uses a service; without platform services
 * no manager is touched.
 */
#include "services/ServiceStartup.h"

#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "services/ads/IronSourceAds.h"
#include "services/ads/MaxAds.h"
#include "services/analytics/FirebaseManager.h"
#include "services/platform/PlatformServices.h"

namespace slowshot {

void StartServices(std::span<const std::string> flags, bool headless) {
    std::vector<std::string_view> args(flags.begin(), flags.end());
    if (headless) args.push_back("--headless");
    PlatformServices* platform = PlatformServices::Instance();
    if (!platform) return;
    platform->ApplyArguments(args);
    FirebaseManager::Instance();
    MaxAds::Instance();
    IronSourceAds::Instance();
}

} // namespace slowshot
