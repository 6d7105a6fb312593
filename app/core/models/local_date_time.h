#pragma once

#include <QString>
#include <chrono>

// A wall-clock date-time on this device, without a zone, to the microsecond. Stored files
// must read back equal to the microsecond, which QDateTime (milliseconds) cannot promise.
class LocalDateTime {
public:
    using TimePoint = std::chrono::local_time<std::chrono::microseconds>;

    LocalDateTime() = default;
    explicit LocalDateTime(TimePoint timePoint) : timePoint_(timePoint) {}

    // The machine's local time now.
    static LocalDateTime now();

    // "YYYY-MM-DDTHH:MM:SS" with an optional fraction of 1 to 6 digits; a space may stand for
    // the "T". Anything else throws JsonTypeError, as these texts only come from JSON files.
    static LocalDateTime fromIsoString(const QString& text);

    // "YYYY-MM-DDTHH:MM:SS.mmm", followed by three more digits when the sub-millisecond part
    // is not zero.
    QString toIsoString() const;

    TimePoint timePoint() const { return timePoint_; }

    auto operator<=>(const LocalDateTime&) const = default;

private:
    TimePoint timePoint_{};
};
