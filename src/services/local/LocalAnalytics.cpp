#include "services/local/LocalAnalytics.h"

#include <cctype>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace slowshot {

const char* ToString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

std::string IsoUtc(const engine::DateTime& utc) {
    const engine::CivilTime c = utc.Civil();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", c.year, c.month, c.day, c.hour,
                  c.minute, c.second, int(c.subTicks / 10000));
    return text;
}

namespace {
// The service's own rules for property names (letters, digits, underscores, a letter first,
// at most 24) and values (at most 36 characters).
bool ValidPropertyName(std::string_view name) {
    if (name.empty() || name.size() > 24 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}
} // namespace

LocalAnalytics::LocalAnalytics(const std::filesystem::path& profileDirectory, AnalyticsSettings settings,
                               const engine::Clock& clock)
    : settings_(settings), clock_(clock),
      events_(profileDirectory / "analytics" / "events.jsonl", settings.maxFileBytes, settings.keepFiles) {}

void LocalAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    pendingChecks_.push_back(std::move(done));
}

void LocalAnalytics::Poll(const engine::Time&) {
    while (!pendingChecks_.empty()) {
        auto done = std::move(pendingChecks_.front());
        pendingChecks_.pop_front();
        if (done) done(settings_.available ? DependencyStatus::Available : DependencyStatus::UnavailableMissing);
    }
}

void LocalAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (!collecting_) return;
    nlohmann::ordered_json line;
    line["time"] = IsoUtc(clock_.UtcNow());
    line["name"] = name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    line["params"] = std::move(params);
    events_.Append(line.dump());
}

bool LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (!ValidPropertyName(name) || value.size() > 36) return false;
    if (!collecting_) return true;
    nlohmann::ordered_json line;
    line["time"] = IsoUtc(clock_.UtcNow());
    line["userProperty"] = name;
    line["value"] = value;
    return events_.Append(line.dump());
}

} // namespace slowshot
