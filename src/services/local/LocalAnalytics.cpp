#include "services/local/LocalAnalytics.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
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

namespace {
// The service's own rules for property names (letters, digits, underscores, a letter first,
// at most 24) and values (at most 36 characters).
bool ValidPropertyName(std::string_view name) {
    if (name.empty() || name.size() > 24 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// The pieces of a line, appended to a buffer the caller keeps (an event written in a frame of
// play allocates nothing once the buffer has grown to the longest line).
void AppendIsoUtc(const engine::DateTime& utc, std::string& out) {
    const engine::CivilTime c = utc.Civil();
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", c.year, c.month, c.day,
                                c.hour, c.minute, c.second, int(c.subTicks / 10000));
    out.append(text, size_t(std::clamp(n, 0, int(sizeof text) - 1)));
}

void AppendString(std::string_view text, std::string& out) {
    out += '"';
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
                out += escaped;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

void AppendValue(const AnalyticsValue& value, std::string& out) {
    char text[40];
    if (const auto* i = std::get_if<int64_t>(&value)) {
        auto [end, ec] = std::to_chars(text, text + sizeof text, *i);
        out.append(text, end);
    } else if (const auto* d = std::get_if<double>(&value)) {
        if (!std::isfinite(*d)) {
            out += "null"; // JSON has no infinity or NaN
            return;
        }
        auto [end, ec] = std::to_chars(text, text + sizeof text, *d); // shortest text that reads back the same
        out.append(text, end);
        if (std::string_view(text, size_t(end - text)).find_first_of(".e") == std::string_view::npos)
            out += ".0"; // still a floating-point number to a reader
    } else {
        AppendString(std::get<std::string>(value), out);
    }
}
} // namespace

std::string IsoUtc(const engine::DateTime& utc) {
    std::string text;
    AppendIsoUtc(utc, text);
    return text;
}

LocalAnalytics::LocalAnalytics(const std::filesystem::path& profileDirectory, AnalyticsSettings settings,
                               const engine::Clock& clock)
    : settings_(settings), clock_(clock),
      events_(profileDirectory / "analytics" / "events.jsonl", settings.maxFileBytes, settings.keepFiles) {
    line_.reserve(kLineRoom);
}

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
    // Written by hand into the kept buffer: a level's events come in frames of play.
    line_.assign("{\"time\":\"");
    AppendIsoUtc(clock_.UtcNow(), line_);
    line_ += "\",\"name\":";
    AppendString(name, line_);
    line_ += ",\"params\":{";
    bool first = true;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string& key = parameters[i].name;
        // A name given twice keeps its first place and its last value, as an object's key does.
        bool earlier = false;
        for (size_t j = 0; j < i && !earlier; ++j) earlier = parameters[j].name == key;
        if (earlier) continue;
        const AnalyticsValue* value = &parameters[i].value;
        for (size_t j = i + 1; j < parameters.size(); ++j)
            if (parameters[j].name == key) value = &parameters[j].value;
        if (!first) line_ += ',';
        first = false;
        AppendString(key, line_);
        line_ += ':';
        AppendValue(*value, line_);
    }
    line_ += "}}";
    events_.Append(line_);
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
