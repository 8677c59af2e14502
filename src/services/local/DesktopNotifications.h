#pragma once
// The desktop's local notifications. While the game runs (in the background or minimised),
// each scheduled notification that falls due is shown through the desktop's notification
// service (org.freedesktop.Notifications.Notify on the session bus, over sd-bus); a cancel
// drops those not shown yet, a dismiss closes those shown (CloseNotification).
//
// The schedule (what is pending and what is on screen, with the server's identifiers) is kept
// in a file of the profile, replaced atomically at each change, so a restart knows what the
// last run left: the identifiers it showed are closed by the next dismiss. After the game has
// quit nothing shows the pending ones: a desktop has no service that shows a notification for
// a program that is not running. The next start cancels them as a return to the game does.
//
// Without a session bus (CI, a headless machine) the service says once that notifications
// are unavailable, and the game runs on: due notifications are dropped unshown.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "services/platform/NotificationService.h"

struct sd_bus;

namespace slowshot {

class DesktopNotifications : public NotificationService {
public:
    /// `scheduleFile` is where the schedule is kept (in the profile directory).
    DesktopNotifications(const engine::Clock& clock, std::filesystem::path scheduleFile);
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    static constexpr const char* kScheduleFileName = "notifications.json";

    bool IsInitialized() const override { return initialized_; }
    void Initialize(const std::vector<NotificationChannelInfo>& channels) override;
    void CancelAllNotifications() override;
    void DismissAllNotifications() override;
    std::optional<int> Schedule(const NotificationRequest& request) override;
    /// Shows the notifications that are due.
    void Poll(const engine::Time& time) override;

    /// `text` with the characters of the notification markup written as entities.
    static std::string EscapeMarkup(const std::string& text);

    struct Pending {
        int id = 0;
        NotificationRequest request;
    };
    struct Shown {
        int id = 0;
        uint32_t serverId = 0;
    };
    /// What a schedule file holds.
    struct ScheduleFile {
        int next = 1;
        std::vector<Pending> pending;
        std::vector<Shown> shown;
    };
    /// Reads a schedule file's text; what cannot be read is left out (logged, naming `fileName`).
    static ScheduleFile ParseSchedule(std::string_view text, const std::string& fileName);

    const std::vector<Pending>& pending() const { return pending_; }
    const std::vector<Shown>& shown() const { return shown_; }
    /// Whether the session bus answered (false before the first notification is shown or
    /// closed, and without one).
    bool connected() const { return bus_ != nullptr; }

private:
    bool Connect();
    void Show(const Pending& p);
    void Load();
    /// Replaces the file; changes made between frames are written once, at the next Poll
    /// (or when the service ends, after the quit has scheduled its set).
    void Save();

    const engine::Clock& clock_;
    std::filesystem::path file_;
    sd_bus* bus_ = nullptr;
    bool connectTried_ = false;
    bool initialized_ = false;
    bool dirty_ = false;
    std::string appName_ = "Slowshot";
    int nextId_ = 1;
    std::vector<Pending> pending_;
    std::vector<Shown> shown_;
};

} // namespace slowshot
