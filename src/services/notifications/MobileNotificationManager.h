#pragma once
// Brings lapsed players back: whenever the game goes to the background or quits it schedules
// a week of local notifications at fixed times of day, each with a text drawn at random from
// its list; whenever the game comes back it cancels them all and clears those already shown.
// The device's service is PlatformServices::notifications() (docs/services.md).
//
// Each delivery is a local date and time of day: today's date plus i days at h:m, turned
// into a universal instant with the zone's rules of that day, so a daylight-saving change
// inside the week keeps the times the player sees.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/DateTime.h"
#include "engine/core/Reflection.h"
#include "foundation/SingletonDontDestroy.h"

namespace slowshot {

class NotificationService;

/// One text a notification may carry.
struct NotificationContent {
    std::string title;
    std::string body;
    static void Reflect(engine::TypeBuilder<NotificationContent>& t) {
        t.Field("title", &NotificationContent::title).Field("body", &NotificationContent::body);
    }
};

/// The channels; their value names are the channel and group identifiers. Only
/// DefaultChannel is used.
enum class NotificationChannel { DefaultChannel = 0, SpinFree = 1, DailyReward = 2 };
const char* ChannelId(NotificationChannel channel);

class MobileNotificationManager : public SingletonDontDestroy<MobileNotificationManager> {
public:
    static constexpr const char* APP_ICON_SMALL = "icon_0";
    static constexpr const char* APP_ICON_LARGE = "icon_1";
    /// The most days scheduled ahead, whatever dayLoop says.
    static constexpr int kMaxDayLoop = 31;
    /// The channel registered, under the game's own name.
    static constexpr const char* kChannelName = "Slowshot";
    static constexpr const char* kChannelDescription = "Slowshot notifications";

    /// Days scheduled ahead (scene data).
    int dayLoop = 7;
    /// Times of day: x = hour, y = minute, fractions dropped (scene data).
    std::vector<glm::vec2> hourNotification;
    /// The texts drawn from (scene data).
    std::vector<NotificationContent> notificationContents;

    static void Reflect(engine::TypeBuilder<MobileNotificationManager>& t);

    /// Schedules one notification for the local date and time `deliveryTime`; nothing when the
    /// service cannot make it.
    void SendNotification(const std::string& title, const std::string& body, engine::DateTime deliveryTime,
                          NotificationChannel channelId, std::optional<int> badgeNumber, bool reschedule,
                          const std::string& smallIcon, const std::string& largeIcon);
    /// Schedules the week from now (what a pause does).
    void RegisterNotifications();

protected:
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    /// The device's service; nullptr once the platform services are gone (shutting down).
    NotificationService* Service() const;
    void InitializeChannels(NotificationService& service);
    static void CancelAndDismiss(NotificationService& service);
};

} // namespace slowshot
