#pragma once
// Starts the platform services of a run: applies the command-line flags to the local
// services, then creates the managers that start themselves (MaxAds, FirebaseManager,
// IronSourceAds) in the running engine. The app calls it once, after the engine exists and
// before the first frame.
#include <span>
#include <string>

namespace slowshot {

void StartServices(std::span<const std::string> flags, bool headless);

} // namespace slowshot
