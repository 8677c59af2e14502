/*
 * Writes each event as one JSON object through a JsonLinesFile, which does the rotating.
 */
#include "services/local/LocalAttribution.h"

#include <nlohmann/json.hpp>

#include "services/local/LocalAnalytics.h"

namespace slowshot {

LocalAttribution::LocalAttribution(const std::filesystem::path& profileDirectory, AnalyticsSettings settings,
                                   const engine::Clock& clock)
    : clock_(clock),
      events_(profileDirectory / "analytics" / "attribution.jsonl", settings.maxFileBytes, settings.keepFiles) {}

void LocalAttribution::SendEvent(std::string_view name, const std::map<std::string, std::string>& values) {
    nlohmann::ordered_json line;
    line["time"] = IsoUtc(clock_.UtcNow());
    line["name"] = name;
    // Set up front so that an event without values is written with an empty object.
    line["values"] = nlohmann::ordered_json::object();
    // The map is walked in key order, so the caller's order of insertion is not kept.
    for (const auto& [k, v] : values) line["values"][k] = v;
    events_.Append(line.dump());
}

} // namespace slowshot
