#pragma once
// The device's local notifications: notifications scheduled for a moment, shown by the
// device when that moment comes, cancelled before it or dismissed once shown. On a phone
// this is the operating system's service; the desktop one is DesktopNotifications.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "services/platform/PlatformService.h"

namespace slowshot {

/// A channel notifications are filed under (a phone lists them in its settings).
struct NotificationChannelInfo {
    std::string id;
    std::string name;
    std::string description;
};

/// One notification to schedule. The texts are plain text (never markup).
struct NotificationRequest {
    std::string title;
    std::string body;
    /// When it is shown, as a universal time.
    engine::DateTime deliveryUtc;
    /// The channel's identifier, used as the notification's group.
    std::string group;
    std::string smallIcon;
    std::string largeIcon;
    std::optional<int> badgeNumber;
    /// Whether the device schedules it again after a restart of the device.
    bool reschedule = false;
};

class NotificationService : public PlatformService {
public:
    virtual bool IsInitialized() const = 0;
    /// Registers the channels; the service is initialised from then on.
    virtual void Initialize(const std::vector<NotificationChannelInfo>& channels) = 0;
    /// Drops every notification that has not been shown yet.
    virtual void CancelAllNotifications() = 0;
    /// Takes every notification already shown off the screen.
    virtual void DismissAllNotifications() = 0;
    /// Schedules one; its identifier, or nothing when the service cannot make it.
    virtual std::optional<int> Schedule(const NotificationRequest& request) = 0;
};

} // namespace slowshot
