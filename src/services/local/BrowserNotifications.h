#pragma once
// The browser's local notifications: off. A page can show a notification only while its tab is
// open and only after asking the player's permission, and the game's notifications are reminders
// for when it is not running; so nothing is scheduled and the service says so once.
#include "services/platform/NotificationService.h"

namespace slowshot {

class BrowserNotifications : public NotificationService {
public:
    bool IsInitialized() const override { return initialized_; }
    void Initialize(const std::vector<NotificationChannelInfo>& channels) override;
    void CancelAllNotifications() override {}
    void DismissAllNotifications() override {}
    /// Always nothing: the browser build shows no notifications.
    std::optional<int> Schedule(const NotificationRequest& request) override;
    void Poll(const engine::Time&) override {}

private:
    bool initialized_ = false;
};

} // namespace slowshot
