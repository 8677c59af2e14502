/*
 * Serves configuration values from a local JSON file in the manner of a remote service. Values
 * pass through three maps: defaults_ holds the caller's fallbacks, fetched_ the last file read
 * successfully, and active_ what GetValue prefers. Fetch starts a background read and queues its
 * answer, Poll completes it once the latency has passed, and Activate then copies fetched_ to
 * active_. Until that copy is made, a finished fetch changes nothing that GetValue returns. The
 * callbacks run from Poll, on a later frame than the call they answer.
 */
#include "services/local/LocalRemoteConfig.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"

namespace slowshot {

std::optional<int64_t> RemoteConfigValue::LongValue() const {
    std::string_view t = text_;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    // from_chars accepts a minus sign but not a plus, so the plus is removed by hand.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be one number that fits: " 42 " gives 42, while "12x", "4.2" and
    // 9223372036854775808 give nothing.
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

LocalRemoteConfig::LocalRemoteConfig(std::filesystem::path overrideFile, std::filesystem::path defaultFile,
                                     RemoteConfigSettings settings, const engine::Clock& clock,
                                     const engine::Time& time)
    : overrideFile_(std::move(overrideFile)), defaultFile_(std::move(defaultFile)), settings_(settings),
      clock_(clock), time_(time) {}

LocalRemoteConfig::~LocalRemoteConfig() {
    // A read still running is waited for, but its callback is not called. Throttled and cached
    // fetches have no valid future, and waiting on one is undefined.
    for (PendingFetch& f : fetches_)
        if (f.result.valid()) f.result.wait();
}

// Looked up again for each read, so an override file added or removed during the run counts from
// the next read on.
std::filesystem::path LocalRemoteConfig::SourceFile() const {
    std::error_code ec;
    if (!overrideFile_.empty() && std::filesystem::exists(overrideFile_, ec)) return overrideFile_;
    return defaultFile_;
}

std::optional<std::map<std::string, std::string>> LocalRemoteConfig::ReadValues(const std::filesystem::path& file,
                                                                                std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseValues(text.str(), file.string(), error);
}

std::optional<std::map<std::string, std::string>> LocalRemoteConfig::ParseValues(std::string_view text,
                                                                                 const std::string& file,
                                                                                 std::string& error) {
    std::string parseError;
    const std::optional<nlohmann::json> parsed = engine::ParseJsonText(text, parseError);
    if (!parsed) {
        error = file + ": " + parseError;
        return std::nullopt;
    }
    const nlohmann::json& root = *parsed;
    if (!root.is_object()) {
        error = file + ": not a JSON object";
        return std::nullopt;
    }
    // The key is looked for first because reading a missing key of a const JSON object is
    // undefined.
    if (!root.contains("format") || root["format"] != 1) {
        error = file + ": \"format\" must be 1";
        return std::nullopt;
    }
    if (!root.contains("values") || !root["values"].is_object()) {
        error = file + ": \"values\" must be an object of keys and values";
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    try { // the last line: every value's type is checked before it is read
        for (const auto& [key, v] : root["values"].items()) {
            // Values are kept as text: a string without its quotes, which dump would add, and 3 or
            // true as "3" or "true". A null, array or object loses only its own key, not the whole
            // file.
            if (v.is_string()) values[key] = v.get<std::string>();
            else if (v.is_number() || v.is_boolean()) values[key] = v.dump();
            else engine::Log::Error(file + ": values." + key + " is not a text, number or true/false; left out");
        }
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return std::nullopt;
    }
    return values;
}

void LocalRemoteConfig::SetDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) {
    // The defaults apply at once; only the callback waits for Poll.
    defaults_ = std::move(defaults);
    calls_.push_back({std::move(done), time_.frameCount});
}

void LocalRemoteConfig::Fetch(double cacheExpirationSeconds, std::function<void()> done) {
    PendingFetch fetch;
    fetch.done = std::move(done);
    fetch.dueAt = time_.realtimeSinceStartup + settings_.latencySeconds;
    fetch.frame = time_.frameCount;
    const engine::DateTime nowUtc = clock_.UtcNow();
    // With an expiration of 600 seconds, a fetch completed at 12:00:00 still answers at 12:09:59,
    // and at 12:10:00 the file is read again.
    const bool fresh = hasFetched_ && nowUtc.SecondsSince(info_.fetchTime) < cacheExpirationSeconds;
    if (!fresh) {
        // A sliding hour: only reads that were started are counted, even if they fail later, while
        // cached and throttled fetches are not. With a limit of 2 and reads at 12:00 and 12:20, a
        // third is refused at 12:50 and allowed at 13:00.
        while (!recentFetches_.empty() && nowUtc.SecondsSince(recentFetches_.front()) >= 3600.0)
            recentFetches_.pop_front();
        if (int(recentFetches_.size()) >= settings_.fetchesPerHour) {
            fetch.throttled = true;
        } else {
            recentFetches_.push_back(nowUtc);
            // The path is chosen here, before the task starts, and the task captures nothing else,
            // so it shares no member with the calls made meanwhile.
            fetch.result = std::async(engine::kBackgroundLaunch, [file = SourceFile()] {
                FetchResult r;
                r.values = ReadValues(file, r.error);
                return r;
            });
        }
    }
    fetches_.push_back(std::move(fetch));
}

// The answer false means either that the fetch failed, which leaves the active values as they
// were, or that the fetched values equal the active ones. On success the answer comes at least a
// frame after the fetch's, because Activate queues its own call.
void LocalRemoteConfig::FetchAndActivate(std::function<void(bool)> done) {
    Fetch(kDefaultCacheExpirationSeconds, [this, done = std::move(done)]() mutable {
        if (info_.lastFetchStatus != LastFetchStatus::Success) {
            if (done) done(false);
            return;
        }
        Activate(std::move(done));
    });
}

void LocalRemoteConfig::Activate(std::function<void(bool)> done) {
    calls_.push_back({[this, done = std::move(done)] {
        // Compared when the call runs, not when it was queued. The whole map is replaced, so a key
        // gone from the file falls back to its default.
        const bool changed = active_ != fetched_;
        active_ = fetched_;
        if (done) done(changed);
    }, time_.frameCount});
}

std::optional<RemoteConfigValue> LocalRemoteConfig::GetValue(const std::string& key) const {
    // An active value wins even when it is an empty text.
    if (auto it = active_.find(key); it != active_.end()) return RemoteConfigValue(it->second);
    if (auto it = defaults_.find(key); it != defaults_.end()) return RemoteConfigValue(it->second);
    return std::nullopt;
}

void LocalRemoteConfig::Complete(PendingFetch& fetch) {
    const engine::DateTime nowUtc = clock_.UtcNow();
    if (fetch.throttled) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        info_.throttledEndTime = recentFetches_.front().AddSeconds(3600.0);
    } else if (fetch.result.valid()) {
        FetchResult r = fetch.result.get();
        if (r.values) {
            fetched_ = std::move(*r.values);
            hasFetched_ = true;
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.lastFetchFailureReason = FetchFailureReason::None;
            // The cache's age counts from this completion, not from the call to Fetch.
            info_.fetchTime = nowUtc;
        } else {
            // fetched_ and hasFetched_ stay as they are, so the values of an earlier success can
            // still be activated.
            engine::Log::Error("Remote configuration: " + r.error);
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
        }
    } else {
        info_.lastFetchStatus = LastFetchStatus::Success; // answered from the fresh cache
        info_.lastFetchFailureReason = FetchFailureReason::None;
    }
}

void LocalRemoteConfig::Poll(const engine::Time& time) {
    // Answers come on a frame after the call, never inside it; calls made by an answer wait
    // for the next frame.
    const size_t due = calls_.size();
    for (size_t i = 0; i < due && !calls_.empty() && calls_.front().frame < time.frameCount; ++i) {
        PendingCall c = std::move(calls_.front());
        // Taken off the queue before it runs, since the call may queue others.
        calls_.pop_front();
        if (c.call) c.call();
    }
    while (!fetches_.empty()) {
        PendingFetch& front = fetches_.front();
        // Stopping at the first fetch not yet due keeps the answers in the order of the calls. The
        // frame test also ends the loop when a callback fetches again with no latency.
        if (front.frame >= time.frameCount || time.realtimeSinceStartup < front.dueAt) break;
        // The read had the whole latency to finish; a slower disk makes this frame wait for it,
        // so a fetch always answers on the first frame after its latency (repeatable runs).
        PendingFetch fetch = std::move(front);
        fetches_.pop_front();
        // The status must be stored before the callback runs, because FetchAndActivate's callback
        // reads it to decide whether to activate.
        Complete(fetch);
        if (fetch.done) fetch.done();
    }
}

} // namespace slowshot
