/*
 * Makes a device token from a seed and hands it to the registered handler from Poll.
 */
#include "services/local/LocalDevice.h"

#include <random>

namespace slowshot {

LocalPushMessaging::LocalPushMessaging(uint64_t seed) {
    std::mt19937_64 gen(seed);
    static constexpr char kHex[] = "0123456789abcdef";
    token_.reserve(32);
    // One draw per hex digit, so the same seed gives the same token.
    for (int i = 0; i < 32; ++i) token_.push_back(kHex[gen() % 16]);
}

void LocalPushMessaging::OnTokenReceived(std::function<void(const std::string&)> handler) {
    tokenHandler_ = std::move(handler);
    // An empty handler cancels a delivery still pending.
    tokenDue_ = bool(tokenHandler_);
}

void LocalPushMessaging::Poll(const engine::Time&) {
    if (!tokenDue_) return;
    tokenDue_ = false;
    if (tokenHandler_) tokenHandler_(token_);
}

} // namespace slowshot
