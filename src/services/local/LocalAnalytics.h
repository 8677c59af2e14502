#pragma once
// The analytics service of this machine: each event becomes one JSON line in
// "<profile>/analytics/events.jsonl":
//   {"time":"2026-12-23T00:43:14.120Z","name":"Lv_Start","params":{"CurentLevel":"007"}}
// and each user property {"time":...,"userProperty":"Level","value":"7"}. Parameters keep
// their order. The file is rotated (JsonLinesFile) so it stays bounded. An event's line is
// written into a buffer the service keeps and appended to the file it keeps open, so a
// level's events (its win comes in a frame of play) allocate nothing.
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/DateTime.h"
#include "services/local/JsonLinesFile.h"
#include "services/local/ServiceSettings.h"
#include "services/platform/AnalyticsService.h"

namespace slowshot {

/// "2026-12-23T00:43:14.120Z": a UTC instant as the local services write it.
std::string IsoUtc(const engine::DateTime& utc);

class LocalAnalytics : public AnalyticsService {
public:
    LocalAnalytics(const std::filesystem::path& profileDirectory, AnalyticsSettings settings, const engine::Clock& clock);

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    bool SetUserProperty(std::string_view name, std::string_view value) override;
    void Poll(const engine::Time& time) override;

    const std::filesystem::path& file() const { return events_.file(); }

private:
    /// Room made for a line up front; a longer one grows the buffer once.
    static constexpr size_t kLineRoom = 512;

    AnalyticsSettings settings_;
    const engine::Clock& clock_;
    JsonLinesFile events_;
    bool collecting_ = false;
    std::string line_;
    std::deque<std::function<void(DependencyStatus)>> pendingChecks_;
};

} // namespace slowshot
