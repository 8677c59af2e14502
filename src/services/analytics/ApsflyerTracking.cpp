#include "services/analytics/ApsflyerTracking.h"

#include "services/platform/PlatformServices.h"

void ApsflyerTracking::SendEventApsflyer(const std::string& eventName) {
    if (services::PlatformServices* platform = services::PlatformServices::Instance())
        platform->attribution().SendEvent(eventName, {});
}
