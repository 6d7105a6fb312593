/*
 * Tests LocalDateTime's text form and clock: formatting with three or six fraction digits, parsing
 * the accepted variants, rejecting every malformed or impossible value with JsonTypeError, and
 * now() reporting the machine's local wall time. The helper builds each expected value from a
 * calendar date plus a time of day, with no zone involved, and the printers header makes failures
 * show ISO text.
 */
#include "core/models/json.h"
#include "core/models/local_date_time.h"
#include "model_printers.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace std::chrono;

namespace {

// local_days turns the calendar date into a day count, and the time of day is added on top, so the
// value is a plain wall-clock reading.
LocalDateTime at(year_month_day date, hours h, minutes m, seconds s, microseconds us) {
    return LocalDateTime(
        LocalDateTime::TimePoint(local_days(date).time_since_epoch() + h + m + s + us));
}

struct FormatCase {
    const char* name;
    LocalDateTime value;
    const char* text;
};

class LocalDateTimeFormat : public testing::TestWithParam<FormatCase> {};

// Besides the exact text, parsing the written text must give back an equal value, so nothing is
// lost in the round trip.
TEST_P(LocalDateTimeFormat, WritesTextThatReadsBackEqual) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(c.value.toIsoString(), QString::fromLatin1(c.text));
    EXPECT_EQ(LocalDateTime::fromIsoString(c.value.toIsoString()), c.value);
}

// The cases show three fraction digits when the value falls on a whole millisecond and six when
// any microsecond is set, a pre-epoch value written as its own calendar time, and the year padded
// to four digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalDateTimeFormat,
    testing::Values(FormatCase{"Midnight", at(2024y / 1 / 1, 0h, 0min, 0s, 0us),
                               "2024-01-01T00:00:00.000"},
                    FormatCase{"WholeMilliseconds", at(2024y / 7 / 31, 9h, 5min, 3s, 120000us),
                               "2024-07-31T09:05:03.120"},
                    FormatCase{"Microseconds", at(2024y / 7 / 31, 23h, 59min, 59s, 123456us),
                               "2024-07-31T23:59:59.123456"},
                    FormatCase{"OnlySubMillisecond", at(2024y / 2 / 29, 12h, 0min, 0s, 7us),
                               "2024-02-29T12:00:00.000007"},
                    FormatCase{"BeforeTheEpoch", at(1969y / 12 / 31, 23h, 59min, 59s, 999999us),
                               "1969-12-31T23:59:59.999999"},
                    FormatCase{"SmallYearPadded", at(987y / 3 / 4, 1h, 2min, 3s, 4000us),
                               "0987-03-04T01:02:03.004"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* text;
    LocalDateTime expected;
};

class LocalDateTimeParse : public testing::TestWithParam<ParseCase> {};

// Either 'T' or a space may separate date and time, and one to six fraction digits read as a
// decimal fraction: ".5" is 500000 microseconds and ".12345" is 123450.
TEST_P(LocalDateTimeParse, AcceptsVariantsOfTheForm) {
    EXPECT_EQ(LocalDateTime::fromIsoString(QString::fromLatin1(GetParam().text)),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalDateTimeParse,
    testing::Values(
        ParseCase{"2024-07-31T09:05:03", at(2024y / 7 / 31, 9h, 5min, 3s, 0us)},
        ParseCase{"2024-07-31 09:05:03", at(2024y / 7 / 31, 9h, 5min, 3s, 0us)},
        ParseCase{"2024-07-31T09:05:03.5", at(2024y / 7 / 31, 9h, 5min, 3s, 500000us)},
        ParseCase{"2024-07-31T09:05:03.05", at(2024y / 7 / 31, 9h, 5min, 3s, 50000us)},
        ParseCase{"2024-07-31 09:05:03.12345", at(2024y / 7 / 31, 9h, 5min, 3s, 123450us)},
        ParseCase{"2024-07-31T09:05:03.000001", at(2024y / 7 / 31, 9h, 5min, 3s, 1us)}));

class LocalDateTimeReject : public testing::TestWithParam<const char*> {};

TEST_P(LocalDateTimeReject, ThrowsJsonTypeError) {
    EXPECT_THROW(LocalDateTime::fromIsoString(QString::fromUtf8(GetParam())), JsonTypeError);
}

// Refused: a missing time or seconds, an empty fraction, seven fraction digits, any zone suffix, a
// lowercase or other separator, surrounding spaces, slashes, years not written as four digits,
// unpadded months, a comma before the fraction, a letter in the fraction, impossible dates such as
// 30 February or 29 February 2023, month or day zero or 13, and hour 24 or minute or second 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalDateTimeReject,
    testing::Values("", "2024-07-31", "2024-07-31T09:05", "2024-07-31T09:05:03.",
                    "2024-07-31T09:05:03.1234567", "2024-07-31T09:05:03Z",
                    "2024-07-31T09:05:03.123+02:00", "2024-07-31t09:05:03", "2024-07-31_09:05:03",
                    " 2024-07-31T09:05:03", "2024-07-31T09:05:03 ", "2024/07/31T09:05:03",
                    "24-07-31T09:05:03", "+024-07-31T09:05:03", "2024-7-31T09:05:03",
                    "2024-07-31T09:05:03.12a", "2024-07-31T09:05:03,123", "2024-02-30T09:05:03",
                    "2023-02-29T09:05:03", "2024-13-01T09:05:03", "2024-00-10T09:05:03",
                    "2024-07-00T09:05:03", "2024-07-31T24:00:00", "2024-07-31T12:60:00",
                    "2024-07-31T12:00:60", "2024-07-31T09:05:0\xce\xb1"));

// now() must apply the machine's zone offset, not report UTC.
TEST(LocalDateTimeNow, IsTheMachinesLocalTime) {
    // The old value is copied into a std::string, because the pointer getenv returns may no longer
    // be valid after setenv.
    const char* saved = std::getenv("TZ");
    const std::optional<std::string> previous =
        saved ? std::optional(std::string(saved)) : std::nullopt;
    // POSIX form: five hours and 45 minutes east of UTC, with no daylight saving.
    setenv("TZ", "XYZ-05:45", 1);
    // tzset makes the C library reread TZ; without it the new zone might not be used.
    tzset();

    // The two UTC readings bracket the call to now(), floored to microseconds to match the finest
    // precision the text form carries.
    const auto before = floor<microseconds>(system_clock::now());
    const LocalDateTime now = LocalDateTime::now();
    const auto after = floor<microseconds>(system_clock::now());

    // The zone is restored before any check runs, so a failing expectation cannot leave the
    // process in the test zone.
    if (previous)
        setenv("TZ", previous->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    // The local value must lie between the bracketing UTC readings shifted by five hours and 45
    // minutes; for example, UTC 12:00:00 must read as 17:45:00.
    const auto offset = 5h + 45min;
    EXPECT_GE(now.timePoint().time_since_epoch(), before.time_since_epoch() + offset);
    EXPECT_LE(now.timePoint().time_since_epoch(), after.time_since_epoch() + offset);
}

} // namespace
