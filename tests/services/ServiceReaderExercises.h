#pragma once
// Runs the readers of the local services' files over any bytes: the remote configuration's
// values file (and the fetcher's reading of each value as a number), the profile's
// services.json and its notification schedule. Checks what must hold for every input: no crash or undefined behaviour
// (the sanitizers watch), messages name the file, and what is read stays in its range.
// Empty when every check held. Shared by the fuzz target (fuzz/remote_config.cpp) and the
// corpus replay of ./test.
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "services/local/DesktopNotifications.h"
#include "services/local/LocalRemoteConfig.h"
#include "services/local/ServiceSettings.h"

namespace readers {

inline std::string ExerciseServiceReaders(std::string_view bytes) {
    engine::LogCapture log;
    const std::string file = "Fuzz/RemoteConfig.json";
    std::string error;
    auto values = slowshot::LocalRemoteConfig::ParseValues(bytes, file, error);
    if (!values && error.rfind(file + ": ", 0) != 0) return "remote config: a refusal that does not name the file: " + error;
    if (values)
        for (const auto& entry : *values)
            (void)slowshot::RemoteConfigValue(entry.second).LongValue(); // as the fetcher reads a tuned number

    const slowshot::ServiceSettings s = slowshot::ServiceSettings::Parse(bytes, "Fuzz/services.json");
    if (!(s.ads.fillRate >= 0 && s.ads.fillRate <= 1)) return "services: fill rate outside 0-1";
    if (!(s.ads.revenueMin <= s.ads.revenueMax)) return "services: revenue range upside down";
    if (s.analytics.maxFileBytes < 1024 || s.analytics.keepFiles < 0) return "services: analytics files out of range";
    if (s.remoteConfig.fetchesPerHour < 1) return "services: no fetches allowed";
    const auto schedule = slowshot::DesktopNotifications::ParseSchedule(bytes, "Fuzz/notifications.json");
    if (schedule.next < 1) return "notifications: the next identifier is below 1";
    for (const auto& shown : schedule.shown)
        if (shown.serverId == 0) return "notifications: a shown notification without the server's identifier";
    for (const engine::LogRecord& r : log.Records())
        if (r.level == engine::LogLevel::Error && r.message.rfind("Fuzz/", 0) != 0)
            return "a message that does not name its file: " + r.message;
    return {};
}

} // namespace readers
