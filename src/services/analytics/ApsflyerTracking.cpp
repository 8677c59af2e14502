/*
 * Forwards a named event to the platform's attribution service; without platform services the
 * event is dropped.
 */
#include "services/analytics/ApsflyerTracking.h"

#include "services/platform/PlatformServices.h"

namespace slowshot {

void ApsflyerTracking::SendEventApsflyer(const std::string& eventName) {
    if (PlatformServices* platform = PlatformServices::Instance())
        platform->attribution().SendEvent(eventName, {});
}

} // namespace slowshot
