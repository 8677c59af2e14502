#pragma once
// Local and universal date-time, and the packed 64-bit stamp the timers store.
//
// Ticks are 100 ns units since 0001-01-01 00:00:00 (proleptic Gregorian).
// The stamp: bit 63 set marks a local time; bits 0-61 hold the instant in UTC
// ticks. Reading a stamp converts it back to local time.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class DateTimeKind { Utc, Local };

struct CivilTime {
    int year, month, day, hour, minute, second;
    int64_t subTicks; // remaining 100 ns ticks below one second
};

class DateTime {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;
    /// Ticks at 1970-01-01 00:00:00.
    static constexpr int64_t kUnixEpochTicks = 621355968000000000LL;

    DateTime() = default;
    DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, DateTimeKind kind = DateTimeKind::Utc);

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    CivilTime Civil() const;
    int Day() const { return Civil().day; }
    int DayOfYear() const;
    /// Midnight at the start of this date, same kind.
    DateTime Date() const { return {ticks_ - ticks_ % kTicksPerDay, kind_}; }

    DateTime AddSeconds(double s) const { return {ticks_ + int64_t(s * kTicksPerSecond), kind_}; }
    DateTime AddHours(double h) const { return AddSeconds(h * 3600.0); }
    double SecondsSince(const DateTime& earlier) const {
        return double(ticks_ - earlier.ticks_) / double(kTicksPerSecond);
    }
    bool operator<(const DateTime& o) const { return ticks_ < o.ticks_; }
    bool operator<=(const DateTime& o) const { return ticks_ <= o.ticks_; }
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_ && kind_ == o.kind_; }

    /// "yyyy-MM-dd HH:mm:ss", the text form timers store.
    std::string ToString() const;
    static std::optional<DateTime> Parse(const std::string& text, DateTimeKind kind = DateTimeKind::Local);

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Utc;
};

/// Where "now" comes from. The system clock by default; tests set a fixed one.
class Clock {
public:
    Clock();
    DateTime UtcNow() const;
    DateTime Now() const; // local
    /// Offset of local time from UTC, in seconds, at `utc`.
    int64_t LocalOffsetSeconds(const DateTime& utc) const;
    DateTime ToLocal(const DateTime& t) const;
    DateTime ToUniversal(const DateTime& t) const;

    /// Packs a date-time into the stored stamp (always as local time).
    int64_t ToStamp(const DateTime& t) const;
    /// Unpacks a stamp to local time. Stamps without the local bit are read as UTC then converted.
    DateTime FromStamp(int64_t stamp) const;

    /// Fixes "now" at `utc` and the local offset at `offsetSeconds` (for tests).
    void SetFixed(DateTime utc, int64_t offsetSeconds);
    /// Fixes "now" at `utc` but keeps the time zone's rules (TZ), so that the local offset
    /// follows daylight saving across the days after it (for tests).
    void SetFixedInLocalZone(DateTime utc);
    void Advance(double seconds);
    void UseSystemClock();

private:
    bool fixed_ = false;
    bool fixedOffsetUsed_ = false; // false: the offset comes from the time zone's rules
    DateTime fixedUtc_;
    int64_t fixedOffset_ = 0;
};

} // namespace engine
