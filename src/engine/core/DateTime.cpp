/*
 * Converts between calendar dates and tick counts, and supplies the current time in UTC or local
 * form. DateTime does pure calendar arithmetic, while Clock adds the zone offset, taken from the
 * system or from a fixed value. Now, ToLocal, ToUniversal and the stamp methods all rest on
 * LocalOffsetSeconds, so fixing the clock affects every one of them.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {
// Days from 0001-01-01 to y-m-d (Howard Hinnant's civil algorithm, shifted).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days. For 2000-03-01, era is 5 and doe is 0, giving 730485 -
    // 719468 = 11017 days after 1970-01-01.
    const int64_t daysSince1970 = era * 146097 + int64_t(doe) - 719468;
    return daysSince1970 + 719162; // 719162 days from 0001-01-01 to 1970-01-01
}

void CivilFromDays(int64_t days0001, int& y, int& m, int& d) {
    // Rebases to the March-based count used above. Day 730179 becomes 730485, which is era 5 with
    // remainder 0, and so 2000-03-01 again.
    int64_t z = days0001 - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yy + (m <= 2));
}

constexpr int64_t kStampLocalBit = int64_t(uint64_t(1) << 63);
constexpr int64_t kStampTicksMask = (int64_t(1) << 62) - 1;
} // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
    int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day));
    return {days * kTicksPerDay + (int64_t(hour) * 3600 + minute * 60 + second) * kTicksPerSecond, kind};
}

CivilTime DateTime::Civil() const {
    CivilTime c{};
    int64_t days = ticks_ / kTicksPerDay;
    int64_t rem = ticks_ % kTicksPerDay;
    CivilFromDays(days, c.year, c.month, c.day);
    int64_t secs = rem / kTicksPerSecond;
    c.subTicks = rem % kTicksPerSecond;
    c.hour = int(secs / 3600);
    c.minute = int(secs / 60 % 60);
    c.second = int(secs % 60);
    return c;
}

int DateTime::DayOfYear() const {
    CivilTime c = Civil();
    // Both sides are whole days since 0001-01-01; the added 1 makes 1 January day 1.
    return int(ticks_ / kTicksPerDay - DaysFromCivil(c.year, 1, 1)) + 1;
}

std::string DateTime::ToString() const {
    CivilTime c = Civil();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
    return buf;
}

std::optional<DateTime> DateTime::Parse(const std::string& text, DateTimeKind kind) {
    int y, mo, d, h = 0, mi = 0, s = 0;
    char tail = 0;
    int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    // 3 is a date alone, with the time left at midnight, and 6 a full date and time. A partial
    // time gives 4 or 5, and text after the seconds fills `tail` and gives 7; both are refused.
    if (n != 3 && n != 6) return std::nullopt;
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 60)
        return std::nullopt;
    return FromCivil(y, mo, d, h, mi, s, kind);
}

Clock::Clock() = default;

DateTime Clock::UtcNow() const {
    if (fixed_) return fixedUtc_;
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // One tick is 100 ns, hence the division.
    return {DateTime::kUnixEpochTicks + ns / 100, DateTimeKind::Utc};
}

int64_t Clock::LocalOffsetSeconds(const DateTime& utc) const {
    if (fixed_ && fixedOffsetUsed_) return fixedOffset_;
    std::time_t t = std::time_t((utc.Ticks() - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

DateTime Clock::Now() const { return ToLocal(UtcNow()); }

DateTime Clock::ToLocal(const DateTime& t) const {
    if (t.Kind() == DateTimeKind::Local) return t;
    return {t.Ticks() + LocalOffsetSeconds(t) * DateTime::kTicksPerSecond, DateTimeKind::Local};
}

DateTime Clock::ToUniversal(const DateTime& t) const {
    if (t.Kind() == DateTimeKind::Utc) return t;
    // The offset at the wall time read as UTC, then again at the instant that gives: exact on
    // both sides of a daylight-saving change (a wall time the change skips lands after it).
    int64_t off = LocalOffsetSeconds(DateTime{t.Ticks(), DateTimeKind::Utc});
    // In a zone going from +1 to +2 hours at 01:00 UTC, a wall time of 01:30 that day first finds
    // +2, which leads to 23:30 the day before. The offset there is +1, giving the right 00:30 UTC.
    off = LocalOffsetSeconds(DateTime{t.Ticks() - off * DateTime::kTicksPerSecond, DateTimeKind::Utc});
    return {t.Ticks() - off * DateTime::kTicksPerSecond, DateTimeKind::Utc};
}

int64_t Clock::ToStamp(const DateTime& t) const {
    return kStampLocalBit | (ToUniversal(t).Ticks() & kStampTicksMask);
}

DateTime Clock::FromStamp(int64_t stamp) const {
    // The mask strips the marker bit, leaving plain UTC ticks.
    DateTime utc{stamp & kStampTicksMask, DateTimeKind::Utc};
    return ToLocal(utc);
}

void Clock::SetFixed(DateTime utc, int64_t offsetSeconds) {
    fixed_ = true;
    // Takes the ticks as they are and relabels them as UTC; a local time passed in is not
    // converted.
    fixedUtc_ = DateTime(utc.Ticks(), DateTimeKind::Utc);
    fixedOffset_ = offsetSeconds;
    fixedOffsetUsed_ = true;
}

void Clock::SetFixedInLocalZone(DateTime utc) {
    fixed_ = true;
    fixedUtc_ = DateTime(utc.Ticks(), DateTimeKind::Utc);
    // Sends LocalOffsetSeconds to the system's zone rules although the time itself is fixed.
    fixedOffsetUsed_ = false;
}

void Clock::Advance(double seconds) {
    // On a running clock the first call freezes it at the present moment and offset. Both are read
    // before `fixed_` is set, because afterwards UtcNow would return the stored value.
    if (!fixed_) { fixedUtc_ = UtcNow(); fixedOffset_ = LocalOffsetSeconds(fixedUtc_); fixed_ = fixedOffsetUsed_ = true; }
    fixedUtc_ = fixedUtc_.AddSeconds(seconds);
}

// The other fixed values may stay, since they are read only while `fixed_` is set.
void Clock::UseSystemClock() { fixed_ = false; }

} // namespace engine
