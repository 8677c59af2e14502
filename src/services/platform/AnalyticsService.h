#pragma once
// The analytics service: named events with typed parameters and user properties.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "services/platform/PlatformService.h"

namespace slowshot {

/// A parameter value: whole number, floating point or text, as the service types them.
using AnalyticsValue = std::variant<int64_t, double, std::string>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
const char* ToString(DependencyStatus status);

class AnalyticsService : public PlatformService {
public:
    /// Asks whether the service can run on this device; `done` runs from a later Poll.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    /// Sends one event; parameters keep their order. Dropped while collection is off.
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;
    /// False when the service refuses the property (a bad name or value).
    virtual bool SetUserProperty(std::string_view name, std::string_view value) = 0;
};

} // namespace slowshot
