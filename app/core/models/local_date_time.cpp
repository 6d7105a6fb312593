/*
 * Converts between LocalDateTime and its ISO text with no zone involved. Parsing checks every
 * separator and digit position itself and turns the fields into a chrono calendar date plus a time
 * of day; formatting splits the stored time point back into those fields. Any text it does not
 * accept throws JsonTypeError, so a bad stored file fails the same way as bad JSON.
 */
#include "core/models/local_date_time.h"

#include "core/models/json.h"

#include <QDateTime>
#include <string>

using namespace std::chrono;

namespace {

// Appends `value` with at least `width` digits, padded with leading zeros.
void appendPadded(std::string& out, long long value, int width) {
    // Negates before printing so the sign comes ahead of the zero padding: -5 at width 4 gives
    // "-0005".
    if (value < 0) {
        out += '-';
        value = -value;
    }
    const std::string digits = std::to_string(value);
    if (int(digits.size()) < width)
        out.append(std::size_t(width) - digits.size(), '0');
    out += digits;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number written by text[pos, pos + count), or -1 when a character there is not a digit.
int digitsAt(const std::string& text, std::size_t pos, std::size_t count) {
    int value = 0;
    // The caller must keep pos + count within text; no bounds are checked here.
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (!isDigit(text[i]))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

LocalDateTime LocalDateTime::now() {
    // Truncated to whole microseconds, the finest unit a LocalDateTime holds.
    const auto utc = floor<microseconds>(system_clock::now());
    // Qt knows the zone rules on every platform we ship to; ask it for the offset in effect.
    const auto offset =
        seconds(QDateTime::fromSecsSinceEpoch(floor<seconds>(utc).time_since_epoch().count())
                    .offsetFromUtc());
    return LocalDateTime(TimePoint(utc.time_since_epoch() + offset));
}

LocalDateTime LocalDateTime::fromIsoString(const QString& text) {
    const std::string s = text.toStdString();
    // "YYYY-MM-DD?HH:MM:SS" is 19 characters; a fraction adds a point and 1 to 6 digits.
    if (s.size() < 19 || s.size() == 20 || s.size() > 26)
        throw JsonTypeError();
    // The length check above keeps every index read here and in digitsAt inside the string.
    if (s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':' ||
        s[16] != ':')
        throw JsonTypeError();

    const int y = digitsAt(s, 0, 4);
    const int mo = digitsAt(s, 5, 2);
    const int d = digitsAt(s, 8, 2);
    const int h = digitsAt(s, 11, 2);
    const int mi = digitsAt(s, 14, 2);
    const int sec = digitsAt(s, 17, 2);
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || sec < 0)
        throw JsonTypeError();

    int micros = 0;
    if (s.size() > 19) {
        if (s[19] != '.')
            throw JsonTypeError();
        // A fraction of "5" has count 1, is read as 5 and scaled by 10 five times to 500000
        // microseconds; "123456" is kept as is.
        const std::size_t count = s.size() - 20;
        const int fraction = digitsAt(s, 20, count);
        if (fraction < 0)
            throw JsonTypeError();
        micros = fraction;
        for (std::size_t i = count; i < 6; ++i)
            micros *= 10;
    }

    const year_month_day date{year(y), month(unsigned(mo)), day(unsigned(d))};
    // ok() rejects a day the month lacks, such as the 30th of February, and month 0 or 13; a
    // seconds field of 60 is rejected too.
    if (!date.ok() || h > 23 || mi > 59 || sec > 59)
        throw JsonTypeError();

    const auto dayStart = local_days(date);
    return LocalDateTime(TimePoint(dayStart.time_since_epoch() + hours(h) + minutes(mi) +
                                   seconds(sec) + microseconds(micros)));
}

QString LocalDateTime::toIsoString() const {
    const auto dayStart = floor<days>(timePoint_);
    const year_month_day date(dayStart);
    const hh_mm_ss time(timePoint_ - dayStart);
    const auto micros = time.subseconds().count();

    std::string out;
    out.reserve(26);
    appendPadded(out, int(date.year()), 4);
    out += '-';
    appendPadded(out, unsigned(date.month()), 2);
    out += '-';
    appendPadded(out, unsigned(date.day()), 2);
    out += 'T';
    appendPadded(out, time.hours().count(), 2);
    out += ':';
    appendPadded(out, time.minutes().count(), 2);
    out += ':';
    appendPadded(out, time.seconds().count(), 2);
    out += '.';
    // Milliseconds are always written; 123456 microseconds gives ".123456" and 120000 gives
    // ".120".
    appendPadded(out, micros / 1000, 3);
    if (micros % 1000 != 0)
        appendPadded(out, micros % 1000, 3);
    return QString::fromStdString(out);
}
