/*
 * Keeps a list of scheduled notifications, shows each one over the session bus once its time has
 * come, and mirrors the state in a JSON file. Schedule and CancelAllNotifications change the list
 * in memory and mark it dirty; the next Poll, or the destructor, writes it. Poll moves due entries
 * through Show, which records the server's id in the shown list, and DismissAllNotifications uses
 * those ids to close them. The constructor loads the file, so ids and both lists carry on from the
 * previous run. The bus is opened at the first show or dismiss that needs it.
 */
#include "services/local/DesktopNotifications.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace slowshot {

namespace {
constexpr const char* kDestination = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// A call that takes longer than this is given up: the game's frame waits for it.
constexpr uint64_t kCallTimeoutMicroseconds = 2'000'000;
} // namespace

DesktopNotifications::DesktopNotifications(const engine::Clock& clock, std::filesystem::path scheduleFile)
    : clock_(clock), file_(std::move(scheduleFile)) {
    // Runs after the member defaults are set, so without a readable file the ids start at 1 and
    // both lists are empty.
    Load();
}

DesktopNotifications::~DesktopNotifications() {
    if (dirty_) Save(); // what the quit scheduled
    if (bus_) sd_bus_flush_close_unref(bus_);
}

// Works in a single pass over the input, so the ampersand that begins a written entity is not
// escaped a second time. Bytes of multi-byte UTF-8 characters fall to the default case and pass
// through unchanged.
std::string DesktopNotifications::EscapeMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// Tries the bus once per object. A failure is remembered, so later notifications neither wait for
// another attempt nor repeat the log line.
bool DesktopNotifications::Connect() {
    if (bus_) return true;
    if (connectTried_) return false;
    connectTried_ = true;
    sd_bus* bus = nullptr;
    int r = sd_bus_open_user(&bus);
    if (r >= 0) r = sd_bus_set_method_call_timeout(bus, kCallTimeoutMicroseconds);
    // One test covers both calls: sd-bus returns a negative errno, hence the sign change for
    // strerror. The pointer is still null when the open itself failed.
    if (r < 0) {
        if (bus) sd_bus_unref(bus);
        engine::Log::Info(std::string("Notifications: no session bus (") + std::strerror(-r) +
                          "); notifications are unavailable in this run");
        return false;
    }
    bus_ = bus;
    return true;
}

void DesktopNotifications::Initialize(const std::vector<NotificationChannelInfo>& channels) {
    // A desktop files notifications by the application's name: the first channel's.
    if (!channels.empty() && !channels.front().name.empty()) appName_ = channels.front().name;
    initialized_ = true;
    if (!pending_.empty())
        engine::Log::Info("Notifications: " + std::to_string(pending_.size()) + " were pending from the last run");
}

// The id returned is the game's own and differs from the server id that Show receives later.
// Marking the list dirty instead of saving lets several requests in one frame share one file
// write.
std::optional<int> DesktopNotifications::Schedule(const NotificationRequest& request) {
    if (!initialized_) return std::nullopt;
    const int id = nextId_++;
    pending_.push_back({id, request});
    dirty_ = true;
    return id;
}

void DesktopNotifications::CancelAllNotifications() {
    if (pending_.empty()) return;
    pending_.clear();
    dirty_ = true;
}

// The list is emptied even when the bus is unavailable or a close fails, so each entry gets one
// attempt at most. It may hold entries loaded from the previous run.
void DesktopNotifications::DismissAllNotifications() {
    if (shown_.empty()) return;
    if (Connect())
        for (const Shown& s : shown_) {
            sd_bus_error error = SD_BUS_ERROR_NULL;
            const int r = sd_bus_call_method(bus_, kDestination, kPath, kInterface, "CloseNotification", &error,
                                             nullptr, "u", s.serverId);
            if (r < 0) engine::Log::Warning(std::string("Notifications: cannot close one: ") +
                                            (error.message ? error.message : std::strerror(-r)));
            sd_bus_error_free(&error);
        }
    shown_.clear();
    Save();
}

void DesktopNotifications::Show(const Pending& p) {
    if (!Connect()) return;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout).
    // The body may be read as markup by the server: it goes escaped.
    const std::string body = EscapeMarkup(p.request.body);
    // The arguments must match the signature in order and width, since they are passed as varargs.
    // The first 0 replaces no existing notification, the next two are the element counts of the
    // empty actions and hints arrays, and -1 leaves the expiry to the server.
    int r = sd_bus_call_method(bus_, kDestination, kPath, kInterface, "Notify", &error, &reply, "susssasa{sv}i",
                               appName_.c_str(), 0u, p.request.smallIcon.c_str(), p.request.title.c_str(),
                               body.c_str(), 0u, 0u, int32_t(-1));
    uint32_t serverId = 0;
    // The reply carries the id the server assigned, which CloseNotification needs later. The read
    // shares the error path below, so an entry without a server id is not recorded as shown.
    if (r >= 0) r = sd_bus_message_read(reply, "u", &serverId);
    if (r < 0) {
        engine::Log::Warning(std::string("Notifications: cannot show one: ") +
                             (error.message ? error.message : std::strerror(-r)));
    } else {
        shown_.push_back({p.id, serverId});
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
}

void DesktopNotifications::Poll(const engine::Time&) {
    // Writes what was scheduled or cancelled since the last frame, even if nothing is due now.
    if (dirty_) Save();
    if (pending_.empty()) return;
    const engine::DateTime now = clock_.UtcNow();
    bool changed = false;
    // The index advances past entries that are not due; after an erase the next entry has moved
    // into the same position. With due times 5, 20, 8 and the clock at 10, the first and third are
    // shown and 20 stays.
    for (size_t i = 0; i < pending_.size();) {
        if (now < pending_[i].request.deliveryUtc) {
            ++i;
            continue;
        }
        Show(pending_[i]);
        // Erased whether or not Show succeeded, so a failed notification is not tried again each
        // frame.
        pending_.erase(pending_.begin() + long(i));
        changed = true;
    }
    if (changed) Save();
}

void DesktopNotifications::Load() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    ScheduleFile read = ParseSchedule(text.str(), file_.string());
    nextId_ = read.next;
    pending_ = std::move(read.pending);
    shown_ = std::move(read.shown);
}

// Damage is handled at two levels: a text that is not a format 1 object yields an empty schedule,
// while a bad entry in a list is skipped and its neighbours kept.
DesktopNotifications::ScheduleFile DesktopNotifications::ParseSchedule(std::string_view text,
                                                                       const std::string& fileName) {
    ScheduleFile out;
    std::string error;
    auto doc = engine::ParseJsonText(text, error);
    try {
        // The order matters: value() throws on anything but an object. A missing format reads as
        // null, which also differs from 1.
        if (!doc || !doc->is_object() || doc->value("format", nlohmann::json()) != 1) {
            engine::Log::Warning("Notifications: " + fileName + " is not a schedule" + (error.empty() ? "" : " (" + error + ")") +
                                 "; starting from none");
            return out;
        }
        // Clamped as 64 bits before narrowing to int: a stored 5,000,000,000 becomes 1,000,000,000
        // instead of wrapping.
        if (auto n = doc->find("next"); n != doc->end() && n->is_number_integer())
            out.next = int(std::clamp<int64_t>(n->get<int64_t>(), 1, 1'000'000'000));
        auto integer = [](const nlohmann::json& e, const char* key) {
            auto it = e.find(key);
            return it != e.end() && it->is_number_integer();
        };
        if (auto list = doc->find("pending"); list != doc->end() && list->is_array())
            for (const auto& e : *list) {
                // Both numbers are required; the texts below may be absent and then read as empty.
                if (!e.is_object() || !integer(e, "id") || !integer(e, "due")) continue;
                Pending p;
                p.id = int(std::clamp<int64_t>(e["id"].get<int64_t>(), 0, 1'000'000'000));
                // The due time is the UTC tick count that Save writes, so the two must change
                // together.
                p.request.deliveryUtc = engine::DateTime(e["due"].get<int64_t>(), engine::DateTimeKind::Utc);
                auto str = [&](const char* key) {
                    auto it = e.find(key);
                    return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
                };
                p.request.title = str("title");
                p.request.body = str("body");
                p.request.group = str("group");
                p.request.smallIcon = str("smallIcon");
                p.request.largeIcon = str("largeIcon");
                out.pending.push_back(std::move(p));
            }
        if (auto list = doc->find("shown"); list != doc->end() && list->is_array())
            for (const auto& e : *list)
                if (e.is_object() && integer(e, "id") && integer(e, "serverId") && e["serverId"].get<int64_t>() > 0 &&
                    e["serverId"].get<int64_t>() <= int64_t(UINT32_MAX))
                    out.shown.push_back({int(std::clamp<int64_t>(e["id"].get<int64_t>(), 0, 1'000'000'000)),
                                         uint32_t(e["serverId"].get<int64_t>())});
    } catch (const std::exception& ex) {
        engine::Log::Warning("Notifications: " + fileName + " cannot be read (" + ex.what() + ")");
        // Returns a fresh schedule, dropping the entries read before the exception.
        return ScheduleFile{};
    }
    return out;
}

void DesktopNotifications::Save() {
    // Cleared before writing, so a failed write is not repeated every frame; the next change
    // brings the next attempt.
    dirty_ = false;
    if (file_.empty()) return;
    nlohmann::json doc{{"format", 1}, {"next", nextId_}, {"pending", nlohmann::json::array()},
                       {"shown", nlohmann::json::array()}};
    for (const Pending& p : pending_)
        doc["pending"].push_back({{"id", p.id}, {"due", p.request.deliveryUtc.Ticks()}, {"title", p.request.title},
                                  {"body", p.request.body}, {"group", p.request.group},
                                  {"smallIcon", p.request.smallIcon}, {"largeIcon", p.request.largeIcon}});
    for (const Shown& s : shown_) doc["shown"].push_back({{"id", s.id}, {"serverId", s.serverId}});
    const std::string text = doc.dump(1) + "\n";
    // Written beside it and renamed over it: a reader sees the old schedule or the new one.
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Placed in the same directory so that the rename stays within one file system, which its
    // atomic replacement depends on.
    const std::filesystem::path temp = file_.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    // write may accept part of the text, so the loop continues from the bytes already taken.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) ok = false;
        else done += size_t(n);
    }
    // The data must reach the disk before the rename; otherwise a power loss could leave the final
    // name on an incomplete file.
    if (ok) ok = ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (ok) ok = std::rename(temp.c_str(), file_.c_str()) == 0;
    if (!ok) {
        std::filesystem::remove(temp, ec);
        engine::Log::Warning("Notifications: cannot write the schedule to " + file_.string());
    }
}

} // namespace slowshot
