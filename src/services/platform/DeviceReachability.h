#pragma once
// Whether the device can reach the network, as the operating system reports it.
#include "services/platform/PlatformService.h"

namespace slowshot {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class DeviceReachability : public PlatformService {
public:
    virtual NetworkReachability Reachability() const = 0;
    bool IsReachable() const { return Reachability() != NetworkReachability::NotReachable; }
};

} // namespace slowshot
