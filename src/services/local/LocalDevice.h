#pragma once
// The device services of this machine. Reachability is what the settings say ("device.reachable",
// --offline), switchable while the game runs (a debug key), since a desktop cannot lose its
// network on request.
#include <functional>
#include <optional>
#include <string>

#include "services/platform/DeviceReachability.h"
#include "services/platform/PushMessaging.h"

namespace engine { class Random; }

namespace slowshot {

class LocalDeviceReachability : public DeviceReachability {
public:
    explicit LocalDeviceReachability(bool reachable) : reachable_(reachable) {}
    NetworkReachability Reachability() const override {
        return reachable_ ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    }
    void SetReachable(bool reachable) { reachable_ = reachable; }

private:
    bool reachable_;
};

/// No operator can send to this machine, so no message ever arrives; the device token is
/// made once and handed to the token handler on the next Poll.
class LocalPushMessaging : public PushMessaging {
public:
    explicit LocalPushMessaging(uint64_t seed);
    void OnTokenReceived(std::function<void(const std::string&)> handler) override;
    void OnMessageReceived(std::function<void(const PushMessage&)> handler) override { message_ = std::move(handler); }
    void Poll(const engine::Time& time) override;
    const std::string& token() const { return token_; }

private:
    std::string token_;
    std::function<void(const std::string&)> tokenHandler_;
    std::function<void(const PushMessage&)> message_;
    bool tokenDue_ = false;
};

} // namespace slowshot
