#pragma once
// The attribution service of this machine: one JSON line per event in
// "<profile>/analytics/attribution.jsonl" ({"time":...,"name":...,"values":{...}}), rotated
// like the analytics file.
#include <filesystem>

#include "engine/core/DateTime.h"
#include "services/local/JsonLinesFile.h"
#include "services/local/ServiceSettings.h"
#include "services/platform/AttributionService.h"

namespace slowshot {

class LocalAttribution : public AttributionService {
public:
    LocalAttribution(const std::filesystem::path& profileDirectory, AnalyticsSettings settings, const engine::Clock& clock);
    void SendEvent(std::string_view name, const std::map<std::string, std::string>& values) override;
    const std::filesystem::path& file() const { return events_.file(); }

private:
    const engine::Clock& clock_;
    JsonLinesFile events_;
};

} // namespace slowshot
