#pragma once
// The date-time stamps the timers keep in the settings store (the engine clock's 64-bit stamp
// written as decimal text): read back as the instant they hold, in UTC ticks.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/storage/SettingsStore.h"

namespace slowshot {

/// The stamp under `key` as UTC ticks (bits 0-61); nothing when it is missing or does not read.
inline std::optional<int64_t> StoredUtcTicks(const engine::SettingsStore& store, const char* key) {
    constexpr int64_t kStampTicks = (int64_t(1) << 62) - 1;
    if (!store.HasKey(key)) return std::nullopt;
    const std::string text = store.GetString(key, "");
    int64_t stamp = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), stamp);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return stamp & kStampTicks;
}

} // namespace slowshot
