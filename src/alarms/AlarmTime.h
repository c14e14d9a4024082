#pragma once

#include <QString>

#include <cstdint>
#include <ctime>
#include <optional>

namespace zarpine {

// Alarm and expiry times: signed 32-bit seconds since 1970-01-01 00:00 UTC,
// made from a local date and time by mktime with the daylight-saving flag
// left to the library. Arithmetic happens on the local date and time, so a
// day is a calendar day also across a daylight-saving change.
class AlarmTime {
public:
    using Value = std::int32_t;

    // A local date and time broken down (tm_year since 1900, tm_mon from 0).
    static std::tm ToLocal(Value t);
    // Normalises fields out of range (the 32nd of a month is the 1st of the
    // next); nothing when the moment lies before 1970 or beyond 2038.
    static std::optional<Value> FromLocal(std::tm local);
    // Adds wall-clock days, hours, minutes and seconds.
    static std::optional<Value> Add(Value t, int days, int hours, int minutes, int seconds);
    // The same date at the time of day of another moment.
    static std::optional<Value> AtTimeOfDay(const std::tm& day, const std::tm& timeOfDay);
    // "Monday, March 02, 2026 09:05:00 AM".
    static QString Format(Value t);
    static Value Now();
};

} // namespace zarpine
