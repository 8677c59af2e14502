/*
 * Adds five component classes to the engine's type registry, each under a text equal to its class
 * name; renaming a class in C++ leaves its registered name alone as long as the string here stays.
 */
#include "services/ServiceTypes.h"

#include "engine/core/Reflection.h"
#include "services/ads/IronSourceAds.h"
#include "services/ads/MaxAds.h"
#include "services/analytics/FirebaseManager.h"
#include "services/local/RewardedVideoOverlay.h"
#include "services/platform/PlatformServices.h"

namespace slowshot {

void RegisterServiceTypes(engine::TypeRegistry& types) {
    types.Add<PlatformServices>("PlatformServices");
    types.Add<MaxAds>("MaxAds");
    types.Add<IronSourceAds>("IronSourceAds");
    types.Add<FirebaseManager>("FirebaseManager");
    types.Add<RewardedVideoOverlay>("RewardedVideoOverlay");
}

} // namespace slowshot
