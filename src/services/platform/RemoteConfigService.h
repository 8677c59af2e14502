#pragma once
// The remote configuration service: key-value pairs fetched from the operators, activated
// on request. Every value arrives as text; the reader decides how to parse it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "services/platform/PlatformService.h"

namespace slowshot {

/// One fetched value, as the service holds it: text.
class RemoteConfigValue {
public:
    explicit RemoteConfigValue(std::string text) : text_(std::move(text)) {}
    const std::string& StringValue() const { return text_; }
    /// The value as a whole number; empty when the text is not one (or does not fit 64 bits).
    std::optional<int64_t> LongValue() const;

private:
    std::string text_;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    /// When a throttled client may fetch again (UTC).
    engine::DateTime throttledEndTime;
    /// When the last successful fetch completed (UTC).
    engine::DateTime fetchTime;
};

class RemoteConfigService : public PlatformService {
public:
    /// In-app defaults, answered by GetValue for keys nothing was fetched for.
    virtual void SetDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) = 0;
    /// Fetches fresh values unless the last fetch is younger than `cacheExpirationSeconds`.
    /// `done` runs from a later Poll; Info() then tells how it went. Nothing is activated.
    virtual void Fetch(double cacheExpirationSeconds, std::function<void()> done) = 0;
    /// Fetch with the default expiry, then Activate; `done(activated)`.
    virtual void FetchAndActivate(std::function<void(bool activated)> done) = 0;
    /// Makes the last fetched values the active ones; `done(changed)` from a later Poll.
    virtual void Activate(std::function<void(bool changed)> done) = 0;
    virtual ConfigInfo Info() const = 0;
    /// An active value (or in-app default); empty when the key has neither.
    virtual std::optional<RemoteConfigValue> GetValue(const std::string& key) const = 0;
};

} // namespace slowshot
