#pragma once
// The remote configuration service of this machine. A fetch reads the operators' values from
// a JSON file on a worker thread and completes from a Poll at least `latencySeconds` later:
// "<profile>/remote_config.json" when it exists, else the default shipped in resources/
// ("RemoteConfig/RemoteConfig"). The file:
//   { "format": 1, "values": { "TIME_FREE_SPIN": 12, "LEVEL_RATE": ",5,15,30," } }
// Values may be texts, numbers or true/false; every value is held as text, as the real
// service holds them. Fetches beyond `fetchesPerHour` in one hour are throttled.
#include <deque>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "services/local/ServiceSettings.h"
#include "services/platform/RemoteConfigService.h"

namespace slowshot {

class LocalRemoteConfig : public RemoteConfigService {
public:
    /// Seconds a fetched set stays fresh for FetchAndActivate (the real service's default).
    static constexpr double kDefaultCacheExpirationSeconds = 12 * 3600.0;

    LocalRemoteConfig(std::filesystem::path overrideFile, std::filesystem::path defaultFile,
                      RemoteConfigSettings settings, const engine::Clock& clock, const engine::Time& time);
    ~LocalRemoteConfig() override;

    void SetDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) override;
    void Fetch(double cacheExpirationSeconds, std::function<void()> done) override;
    void FetchAndActivate(std::function<void(bool)> done) override;
    void Activate(std::function<void(bool)> done) override;
    ConfigInfo Info() const override { return info_; }
    std::optional<RemoteConfigValue> GetValue(const std::string& key) const override;
    void Poll(const engine::Time& time) override;

    /// The file a fetch reads now.
    std::filesystem::path SourceFile() const;

    /// Reads a values file: the values, or empty with `error` set (naming the file).
    static std::optional<std::map<std::string, std::string>> ReadValues(const std::filesystem::path& file,
                                                                        std::string& error);
    /// Reads the text of a values file; `file` names it in the messages.
    static std::optional<std::map<std::string, std::string>> ParseValues(std::string_view text, const std::string& file,
                                                                         std::string& error);

private:
    struct FetchResult {
        std::optional<std::map<std::string, std::string>> values;
        std::string error;
    };
    struct PendingFetch {
        std::future<FetchResult> result; // invalid: answered from the cache, or throttled
        double dueAt = 0.0;              // real seconds since start-up
        uint64_t frame = 0;              // asked for during this frame: answered on a later one
        bool throttled = false;
        std::function<void()> done;
    };
    struct PendingCall {
        std::function<void()> call;
        uint64_t frame = 0;
    };

    void Complete(PendingFetch& fetch);

    std::filesystem::path overrideFile_;
    std::filesystem::path defaultFile_;
    RemoteConfigSettings settings_;
    const engine::Clock& clock_;
    const engine::Time& time_;
    bool hasFetched_ = false;
    std::map<std::string, std::string> defaults_, fetched_, active_;
    ConfigInfo info_;
    std::deque<engine::DateTime> recentFetches_; // UTC, for throttling
    std::deque<PendingFetch> fetches_;
    std::deque<PendingCall> calls_;
};

} // namespace slowshot
