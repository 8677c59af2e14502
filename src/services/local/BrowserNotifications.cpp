/*
 * Answers notification requests in a browser by scheduling nothing: the first Initialize logs
 * this, repeats stay silent, and Schedule returns no id.
 */
#include "services/local/BrowserNotifications.h"

#include "engine/core/Log.h"

namespace slowshot {

void BrowserNotifications::Initialize(const std::vector<NotificationChannelInfo>&) {
    if (!initialized_) engine::Log::Info("Notifications: off in the browser build; none is scheduled");
    initialized_ = true;
}

std::optional<int> BrowserNotifications::Schedule(const NotificationRequest&) { return std::nullopt; }

} // namespace slowshot
