#pragma once
// The install-attribution service: named events with a map of text values.
#include <map>
#include <string>
#include <string_view>

#include "services/platform/PlatformService.h"

namespace slowshot {

class AttributionService : public PlatformService {
public:
    virtual void SendEvent(std::string_view name, const std::map<std::string, std::string>& values) = 0;
};

} // namespace slowshot
