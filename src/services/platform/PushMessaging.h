#pragma once
// The push-messaging service: a device token and messages sent by the operators.
#include <functional>
#include <map>
#include <string>

#include "services/platform/PlatformService.h"

namespace slowshot {

struct PushMessage {
    std::string from;
    std::map<std::string, std::string> data;
};

class PushMessaging : public PlatformService {
public:
    /// Called from Poll once the device has a token (and again whenever it changes).
    virtual void OnTokenReceived(std::function<void(const std::string& token)> handler) = 0;
    /// Called from Poll for each message that arrives.
    virtual void OnMessageReceived(std::function<void(const PushMessage&)> handler) = 0;
};

} // namespace slowshot
