/*
 * Pins down the random generator's ranges and repeatability, and the conversions of date-times to
 * civil fields, ticks, stamps and text. Generators get fixed seeds and the clock a fixed instant,
 * so a run gives the same result whenever it is made. The stamp test depends on order: the clock
 * is fixed first, then read, stamped and read back through the same clock and its offset.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/DateTime.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(RandomTest, IntegerDrawExcludesTheUpperEnd) {
    Random r(42);
    struct Case { int a, b; };
    // The ranges include one that crosses zero and one, 5 to 6, that can only yield 5.
    for (Case c : {Case{0, 3}, Case{-2, 2}, Case{5, 6}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = r.Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            seen.insert(v);
        }
        // With the bounds already asserted, the count of distinct values is enough: -2 to 2 must
        // show -2, -1, 0 and 1, which is 2 - (-2) = 4.
        EXPECT_EQ(int(seen.size()), c.b - c.a); // every value a..b-1 appears
    }
    EXPECT_EQ(r.Range(4, 4), 4); // empty range gives a
    EXPECT_EQ(r.Range(4, 1), 4);
}

TEST(RandomTest, FloatDrawIncludesBothEnds) {
    Random r(7);
    // Both start beyond the opposite end of the range, so the first draw replaces them.
    float lo = 10, hi = -10;
    for (int i = 0; i < 200000; ++i) {
        float v = r.Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Closeness to the ends is checked, not an exact hit. With an even spread, a 0.001 wide tail
    // of a range 2 wide gets about 200000 * 0.0005 = 100 draws.
    EXPECT_LT(lo, -0.999f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, SameSeedRepeats) {
    Random a(99), b(99);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(DateTimeTest, CivilDatesRoundTrip) {
    struct Case { int y, mo, d, h, mi, s; };
    // The cases include the first and last dates of years 1 to 9999, the Unix epoch and a leap
    // day.
    for (Case c : {Case{1, 1, 1, 0, 0, 0}, Case{1970, 1, 1, 0, 0, 0}, Case{2024, 2, 29, 23, 59, 59},
                   Case{2026, 12, 23, 7, 30, 5}, Case{9999, 12, 31, 23, 59, 59}}) {
        DateTime t = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        CivilTime back = t.Civil();
        EXPECT_EQ(back.year, c.y);
        EXPECT_EQ(back.month, c.mo);
        EXPECT_EQ(back.day, c.d);
        EXPECT_EQ(back.hour, c.h);
        EXPECT_EQ(back.minute, c.mi);
        EXPECT_EQ(back.second, c.s);
    }
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime::FromCivil(2024, 12, 31).DayOfYear(), 366);
}

TEST(DateTimeTest, StampMarksLocalTimeAndRoundTripsExactly) {
    Clock clock;
    // The second argument is the local offset in seconds. The fraction of a second is there so
    // that a stamp rounded to whole seconds would fail the exact comparisons below.
    clock.SetFixed(DateTime::FromCivil(2026, 3, 1, 22, 15, 0).AddSeconds(0.1234567), 2 * 3600);
    DateTime now = clock.Now();
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    EXPECT_EQ(now.Civil().hour, 0); // 22:15 UTC + 2 h
    EXPECT_EQ(now.Civil().day, 2);
    int64_t stamp = clock.ToStamp(now);
    EXPECT_LT(stamp, 0); // bit 63 set
    // The mask drops the top two bits, leaving the ticks alone. They are compared with UTC, so the
    // two-hour offset must not leak into the stamp.
    EXPECT_EQ(stamp & ((int64_t(1) << 62) - 1), clock.UtcNow().Ticks()); // bits 0-61: UTC ticks
    DateTime back = clock.FromStamp(stamp);
    EXPECT_EQ(back, now);
    // The decimal form stored as text reads back to the same instant.
    EXPECT_EQ(clock.FromStamp(std::stoll(std::to_string(stamp))), now);
    // A stamp of a UTC date-time reads back as the same instant in local time.
    EXPECT_EQ(clock.FromStamp(clock.ToStamp(clock.UtcNow())), now);
}

TEST(DateTimeTest, TextFormParsesAndRejectsGarbage) {
    auto t = DateTime::Parse("2026-12-23 08:09:10");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ToString(), "2026-12-23 08:09:10");
    // Text without a time is accepted too, and must fall on the same date.
    EXPECT_EQ(DateTime::Parse("2026-12-23")->Date(), t->Date());
    // Besides plain garbage, these are near misses: a month and an hour out of range, and one
    // stray character after a valid text.
    for (const char* bad : {"", "yesterday", "2026-13-01 00:00:00", "2026-12-23 25:00:00", "2026-12-23 08:09:10x"})
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}
