#pragma once
// How the local SDK services behave on this machine: ad fill rate, load latency and
// availability, reachability, the analytics file's size, the remote fetch's latency.
// Read from "services.json" in the profile directory, then overridden by command-line
// flags, so players and tests can try no-fill, slow loads and offline play:
//
//   --ads-fill=0.5           share of video loads that fill (0 to 1)
//   --ads-latency=2.5        seconds a video load takes
//   --ads-unavailable        the ad network answers every load with an error
//   --ads-video-seconds=5    length of a video (its countdown)
//   --offline                the device reports no reachable network
//   --analytics-unavailable  the analytics service reports missing dependencies
//   --headless               videos complete at once unless --ads-video-seconds is given
//   --ads-debug-video-at=1.5 asks for a rewarded video at this many seconds of game time
//                            (a developer's check of the overlay, like the V key)
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace slowshot {

struct AdNetworkSettings {
    /// The mediation SDK key (a deployment setting; a real SDK wants 86 letters, digits, - or _).
    std::string sdkKey;
    double fillRate = 1.0;
    double loadLatencySeconds = 0.5;
    bool available = true;
    double videoSeconds = 5.0;
    /// Revenue of one impression in US dollars, drawn between these two.
    double revenueMin = 0.004;
    double revenueMax = 0.02;
    std::string countryCode = "US";
    uint64_t seed = 0xad5eed;
};

struct AnalyticsSettings {
    bool available = true;
    /// The events file is rotated once it would grow past this many bytes.
    uint64_t maxFileBytes = 1u << 20;
    /// Rotated files kept besides the current one.
    int keepFiles = 3;
};

struct RemoteConfigSettings {
    double latencySeconds = 0.2;
    /// Fetches allowed in any hour; more are throttled, as the real service does.
    int fetchesPerHour = 5;
};

struct ServiceSettings {
    static constexpr const char* kFileName = "services.json";

    AdNetworkSettings ads;
    bool reachable = true;
    AnalyticsSettings analytics;
    RemoteConfigSettings remoteConfig;
    /// Game seconds at which the developer's video request fires; negative: never.
    double debugVideoAtSeconds = -1.0;

    /// Reads `file` over the defaults. A missing file is fine; a bad file or field is
    /// logged with the file's path and the field's name, and that field keeps its default.
    static ServiceSettings Load(const std::filesystem::path& file);
    /// The same for the file's text; `file` names it in the messages.
    static ServiceSettings Parse(std::string_view text, const std::filesystem::path& file);
    /// Applies the flags above (others are ignored); bad values are logged and skipped.
    void ApplyArguments(std::span<const std::string_view> args);

private:
    static ServiceSettings ParseChecked(const nlohmann::json& root, const std::filesystem::path& file);
};

} // namespace slowshot
