/*
 * Builds the local services' settings in layers: the defaults in the structs, then the JSON file,
 * then the command-line flags. Load reads the text, Parse turns it into a JSON object, and
 * ParseChecked copies over the fields that pass a Reader's type and range checks. ApplyArguments
 * changes an existing object, so it has to run after Load for the flags to win. Bad input is
 * logged rather than reported to the caller, who gets a usable object either way.
 */
#include "services/local/ServiceSettings.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace slowshot {

namespace {

using nlohmann::json;

// Copies single fields out of the JSON, writing to `out` only when the key is present and valid,
// so the caller's value acts as the default. It holds a reference to the path and must not outlive
// it.
struct Reader {
    const std::filesystem::path& file;
    void Bad(const std::string& field, const std::string& why) const {
        engine::Log::Error(file.string() + ": " + field + " " + why + "; the default is kept");
    }
    void Number(const json& parent, const char* section, const char* key, double& out, double lo, double hi) const {
        // An absent key is normal and not logged. The test must come first, because operator[] on
        // a const json may not be given a missing key.
        if (!parent.contains(key)) return;
        const json& v = parent[key];
        const std::string field = std::string(section) + "." + key;
        if (!v.is_number()) return Bad(field, "is not a number");
        const double d = v.get<double>();
        // Both bounds are allowed values: a fillRate of 0 or 1 passes.
        if (d < lo || d > hi) return Bad(field, "is out of range");
        out = d;
    }
    void Flag(const json& parent, const char* section, const char* key, bool& out) const {
        if (!parent.contains(key)) return;
        if (!parent[key].is_boolean()) return Bad(std::string(section) + "." + key, "is not true or false");
        out = parent[key].get<bool>();
    }
    void Text(const json& parent, const char* section, const char* key, std::string& out) const {
        if (!parent.contains(key)) return;
        if (!parent[key].is_string()) return Bad(std::string(section) + "." + key, "is not a text");
        out = parent[key].get<std::string>();
    }
    // The pointer returned leads into `root` and is valid only as long as that is. Null means
    // absent or of the wrong type, and the caller then skips the whole section.
    const json* Section(const json& root, const char* name) const {
        if (!root.contains(name)) return nullptr;
        if (!root[name].is_object()) {
            engine::Log::Error(file.string() + ": " + name + " is not an object; its defaults are kept");
            return nullptr;
        }
        return &root[name];
    }
};

std::optional<double> ParseNumber(std::string_view text) {
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // The number must use up the whole text: "2.5" is accepted, while "2.5s", "+2.5" and an empty
    // text are not.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return d;
}

} // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& file) {
    ServiceSettings s;
    std::error_code ec;
    // The error_code overload does not throw on a file system error; such a failure counts as a
    // missing file and gives the defaults.
    if (!std::filesystem::exists(file, ec)) return s;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file);
}

ServiceSettings ServiceSettings::Parse(std::string_view text, const std::filesystem::path& file) {
    std::string error;
    std::optional<json> parsed = engine::ParseJsonText(text, error);
    if (!parsed || !parsed->is_object()) {
        engine::Log::Error(file.string() + ": " + (parsed ? "not a JSON object" : error) +
                           "; the local services use their defaults");
        return {};
    }
    // Every field's type is checked before it is read; the catch is the last line.
    try {
        return ParseChecked(*parsed, file);
    } catch (const std::exception& e) {
        engine::Log::Error(file.string() + ": " + e.what() + "; the local services use their defaults");
        // Fields read before the exception are dropped too, so the result is all defaults and not
        // a mixture.
        return {};
    }
}

ServiceSettings ServiceSettings::ParseChecked(const nlohmann::json& root, const std::filesystem::path& file) {
    ServiceSettings s;
    const Reader r{file};
    if (const json* ads = r.Section(root, "ads")) {
        r.Text(*ads, "ads", "sdkKey", s.ads.sdkKey);
        r.Number(*ads, "ads", "fillRate", s.ads.fillRate, 0.0, 1.0);
        r.Number(*ads, "ads", "loadLatencySeconds", s.ads.loadLatencySeconds, 0.0, 3600.0);
        r.Flag(*ads, "ads", "available", s.ads.available);
        r.Number(*ads, "ads", "videoSeconds", s.ads.videoSeconds, 0.0, 120.0);
        r.Number(*ads, "ads", "revenueMin", s.ads.revenueMin, 0.0, 100.0);
        r.Number(*ads, "ads", "revenueMax", s.ads.revenueMax, 0.0, 100.0);
        r.Text(*ads, "ads", "countryCode", s.ads.countryCode);
        // Checked after both are read, since the file may set only one. With just revenueMin at
        // 0.05, the default maximum of 0.02 is below it and is raised to 0.05, so the range is
        // never reversed.
        if (s.ads.revenueMax < s.ads.revenueMin) {
            r.Bad("ads.revenueMax", "is below ads.revenueMin");
            s.ads.revenueMax = s.ads.revenueMin;
        }
    }
    if (const json* device = r.Section(root, "device")) r.Flag(*device, "device", "reachable", s.reachable);
    if (const json* analytics = r.Section(root, "analytics")) {
        r.Flag(*analytics, "analytics", "available", s.analytics.available);
        // Number writes doubles, so the integer settings go through copies. These start from the
        // current values, which therefore survive an absent or rejected key.
        double bytes = double(s.analytics.maxFileBytes), keep = s.analytics.keepFiles;
        r.Number(*analytics, "analytics", "maxFileBytes", bytes, 1024.0, 1e9);
        r.Number(*analytics, "analytics", "keepFiles", keep, 0.0, 50.0);
        // The casts drop fractions, so a keepFiles of 2.9 becomes 2. The ranges above keep both
        // values within their integer types.
        s.analytics.maxFileBytes = uint64_t(bytes);
        s.analytics.keepFiles = int(keep);
    }
    if (const json* remote = r.Section(root, "remoteConfig")) {
        double perHour = s.remoteConfig.fetchesPerHour;
        r.Number(*remote, "remoteConfig", "latencySeconds", s.remoteConfig.latencySeconds, 0.0, 600.0);
        // The lower bound of 1 keeps the whole-number limit from becoming zero.
        r.Number(*remote, "remoteConfig", "fetchesPerHour", perHour, 1.0, 10000.0);
        s.remoteConfig.fetchesPerHour = int(perHour);
    }
    return s;
}

// Flags are applied in the order given, so the last valid one of a repeated flag wins. A rejected
// value leaves the setting as the file or an earlier flag left it.
void ServiceSettings::ApplyArguments(std::span<const std::string_view> args) {
    bool headless = false, videoSecondsGiven = false;
    auto value = [](std::string_view arg, std::string_view flag) -> std::optional<std::string_view> {
        // The '=' must come right after the name, so a longer flag with the same beginning does
        // not match. "--ads-fill=0.5" yields "0.5"; "--ads-fill=" yields an empty text, which is
        // then logged as a bad number.
        if (arg.size() > flag.size() && arg.substr(0, flag.size()) == flag && arg[flag.size()] == '=')
            return arg.substr(flag.size() + 1);
        return std::nullopt;
    };
    auto number = [](std::string_view flag, std::string_view text, double lo, double hi) -> std::optional<double> {
        auto d = ParseNumber(text);
        if (!d || *d < lo || *d > hi) {
            engine::Log::Error("--" + std::string(flag) + "=" + std::string(text) + ": not a number from " +
                               std::to_string(lo) + " to " + std::to_string(hi) + "; ignored");
            return std::nullopt;
        }
        return d;
    };
    for (std::string_view arg : args) {
        if (arg == "--headless") headless = true;
        else if (arg == "--offline") reachable = false;
        else if (arg == "--ads-unavailable") ads.available = false;
        else if (arg == "--analytics-unavailable") analytics.available = false;
        else if (auto v = value(arg, "--ads-fill")) {
            if (auto d = number("ads-fill", *v, 0.0, 1.0)) ads.fillRate = *d;
        } else if (auto v = value(arg, "--ads-latency")) {
            if (auto d = number("ads-latency", *v, 0.0, 3600.0)) ads.loadLatencySeconds = *d;
        } else if (auto v = value(arg, "--ads-debug-video-at")) {
            if (auto d = number("ads-debug-video-at", *v, 0.0, 1e6)) debugVideoAtSeconds = *d;
        } else if (auto v = value(arg, "--ads-video-seconds")) {
            if (auto d = number("ads-video-seconds", *v, 0.0, 120.0)) {
                ads.videoSeconds = *d;
                videoSecondsGiven = true;
            }
        }
    }
    // Decided after the loop so that the order of the two flags does not matter. This also
    // overrides a length from the file. A length of 0 gives the playback no end card either, so
    // its first Advance both completes and closes it.
    if (headless && !videoSecondsGiven) ads.videoSeconds = 0.0;
}

} // namespace slowshot
