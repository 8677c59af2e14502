/*
 * Schedules reminders when the app is paused or quits, and clears them when the player returns.
 * RegisterNotifications goes through the coming days and the listed times, picks a text for each
 * and passes it to SendNotification, which fills in the request for the platform's service. That
 * service must be initialized with its channel first, which Start does, or a gain of focus if that
 * comes earlier.
 */
#include "services/notifications/MobileNotificationManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "services/platform/NotificationService.h"
#include "services/platform/PlatformServices.h"

namespace slowshot {

// The same text registers the default channel and fills a request's group, so the two stay equal.
// A value outside the enum falls through to the default channel.
const char* ChannelId(NotificationChannel channel) {
    switch (channel) {
    case NotificationChannel::DefaultChannel: return "DefaultChannel";
    case NotificationChannel::SpinFree: return "SpinFree";
    case NotificationChannel::DailyReward: return "DailyReward";
    }
    return "DefaultChannel";
}

void MobileNotificationManager::Reflect(engine::TypeBuilder<MobileNotificationManager>& t) {
    t.Field("dayLoop", &MobileNotificationManager::dayLoop)
        .Field("hourNotification", &MobileNotificationManager::hourNotification)
        .Field("notificationContents", &MobileNotificationManager::notificationContents);
}

// Looked up on each use instead of being stored. The result is null while there is no
// PlatformServices instance, so callers have to check it.
NotificationService* MobileNotificationManager::Service() const {
    PlatformServices* platform = PlatformServices::Instance();
    return platform ? &platform->notifications() : nullptr;
}

void MobileNotificationManager::CancelAndDismiss(NotificationService& service) {
    service.CancelAllNotifications();
    service.DismissAllNotifications();
}

void MobileNotificationManager::InitializeChannels(NotificationService& service) {
    service.Initialize({{ChannelId(NotificationChannel::DefaultChannel), kChannelName, kChannelDescription}});
    // Clears what an earlier run of the app left scheduled or on display.
    CancelAndDismiss(service);
}

void MobileNotificationManager::Start() {
    if (NotificationService* service = Service(); service && !service->IsInitialized()) InitializeChannels(*service);
}

void MobileNotificationManager::OnApplicationFocus(bool focused) {
    // Losing focus schedules nothing; that is left to the pause and the quit.
    if (!focused) return;
    NotificationService* service = Service();
    if (!service) return;
    if (!service->IsInitialized()) InitializeChannels(*service);
    else CancelAndDismiss(*service);
}

void MobileNotificationManager::OnApplicationPause(bool paused) {
    if (paused) {
        RegisterNotifications();
        return;
    }
    if (NotificationService* service = Service(); service && service->IsInitialized()) CancelAndDismiss(*service);
}

void MobileNotificationManager::OnApplicationQuit() {
    NotificationService* service = Service();
    if (!service) return;
    // A pause before the quit may already have scheduled the same reminders, and registering them
    // again without this would double them.
    service->CancelAllNotifications();
    RegisterNotifications();
}

void MobileNotificationManager::RegisterNotifications() {
    // No days or no times means there is nothing to do, so this is not logged, unlike times
    // without texts.
    if (dayLoop <= 0 || hourNotification.empty()) return;
    if (notificationContents.empty()) {
        engine::Log::Error("MobileNotificationManager: times of day are listed but no texts; nothing is scheduled");
        return;
    }
    int days = dayLoop;
    if (days > kMaxDayLoop) {
        engine::Log::Warning("MobileNotificationManager: dayLoop " + std::to_string(dayLoop) + " is capped at " +
                             std::to_string(kMaxDayLoop) + " days");
        days = kMaxDayLoop;
    }
    engine::Engine& e = engine();
    const engine::DateTime now = e.clock().Now();
    const engine::DateTime today = now.Date();
    bool skippedBadTime = false;
    for (int i = 0; i < days; ++i) {
        for (const glm::vec2& time : hourNotification) {
            // x is the hour and y the minute. The test comes before the casts because converting
            // NaN or a huge float to int is undefined. Fractions are cut off: (8.7, 30.2) means
            // 8:30, and -0.5 counts as 0.
            const bool inRange = std::isfinite(time.x) && std::isfinite(time.y) && time.x > -1.0f &&
                                 time.x < 24.0f && time.y > -1.0f && time.y < 60.0f;
            const int h = inRange ? int(std::trunc(time.x)) : -1;
            const int m = inRange ? int(std::trunc(time.y)) : -1;
            if (h < 0 || m < 0) {
                skippedBadTime = true;
                continue;
            }
            // The list was checked above, so there is at least one text to pick from. The pick
            // uses up a random number even when the time is then skipped as passed.
            const NotificationContent& content =
                notificationContents[size_t(e.random().Range(0, int(notificationContents.size())))];
            // The local date i days on at h:m: calendar days, not multiples of 86,400 s.
            const engine::DateTime at{today.Ticks() + int64_t(i) * engine::DateTime::kTicksPerDay +
                                          (int64_t(h) * 3600 + int64_t(m) * 60) * engine::DateTime::kTicksPerSecond,
                                      engine::DateTimeKind::Local};
            // Only day 0 can hold times already passed: at 14:00 a listed 9:00 is skipped for
            // today and first scheduled for tomorrow, if dayLoop is at least 2.
            if (i == 0 && at <= now) continue; // passed today
            SendNotification(content.title, content.body, at, NotificationChannel::DefaultChannel, std::nullopt, false,
                             APP_ICON_SMALL, APP_ICON_LARGE);
        }
    }
    // One warning for the whole run, as a bad time is met again on each day.
    if (skippedBadTime)
        engine::Log::Warning("MobileNotificationManager: a time of day outside 0:00 to 23:59 was skipped");
}

void MobileNotificationManager::SendNotification(const std::string& title, const std::string& body,
                                                 engine::DateTime deliveryTime, NotificationChannel channelId,
                                                 std::optional<int> badgeNumber, bool reschedule,
                                                 const std::string& smallIcon, const std::string& largeIcon) {
    NotificationService* service = Service();
    // Without a service the notification is dropped silently.
    if (!service) return;
    NotificationRequest request;
    request.title = title;
    request.body = body;
    // The request holds UTC, while the times built above are local, so the clock converts them
    // here.
    request.deliveryUtc = engine().clock().ToUniversal(deliveryTime);
    request.group = ChannelId(channelId);
    request.smallIcon = smallIcon;
    request.largeIcon = largeIcon;
    request.badgeNumber = badgeNumber;
    request.reschedule = reschedule;
    service->Schedule(request);
}

} // namespace slowshot
