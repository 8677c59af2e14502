#pragma once
// The connectivity gate some buttons put in front of their action: run it now, or, when the
// feature needs a connection and the device has none, show the connection notice instead.
// The settings store says which features need one ("CHECK_INTERNET") and from which count a
// level start does ("NUMBER_MAP_CHECK_INTERNET" against "NumberInterFail"); both are tuned
// remotely.
#include <functional>

namespace slowshot {

struct CheckInternet {
    static constexpr const char* kNoConnectionNotice = "Please check your internet connection and try again";

    /// Runs `connected` if the device reports a reachable network, else shows the notice.
    static void CheckHasInternet(const std::function<void()>& connected);
    /// Starting a level: gated once "NumberInterFail" reached "NUMBER_MAP_CHECK_INTERNET".
    static void CheckInternetPlayMap(const std::function<void()>& connected);
    /// The free coins: gated when "CHECK_INTERNET" names FREE_COIN.
    static void CheckInternetFreeCoin(const std::function<void()>& connected);
    /// The free spin: gated when "CHECK_INTERNET" names SPIN.
    static void CheckInternetFreeSpin(const std::function<void()>& connected);

    /// Whether the stored "CHECK_INTERNET" text contains "SPIN".
    static bool CHECK_INTERNET_SPIN();
    /// Whether the stored "CHECK_INTERNET" text contains "FREE_COIN".
    static bool CHECK_INTERNET_FREE_COIN();
};

} // namespace slowshot
