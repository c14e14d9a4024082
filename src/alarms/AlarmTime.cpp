/*
 * Converts between 32-bit moments and local broken-down times. Add and AtTimeOfDay change the
 * local fields and leave normalising and the range check to FromLocal, so their failures are its
 * failures.
 */
#include "alarms/AlarmTime.h"

#include <QDateTime>
#include <QLocale>

#include <limits>

namespace zarpine {

std::tm AlarmTime::ToLocal(Value t) {
    const std::time_t raw = t;
    std::tm local{};
    localtime_r(&raw, &local);
    return local;
}

std::optional<AlarmTime::Value> AlarmTime::FromLocal(std::tm local) {
    // Fields copied from another date may carry that date's daylight-saving flag, which would
    // shift the result by an hour; -1 has mktime work it out.
    local.tm_isdst = -1;
    const std::time_t raw = std::mktime(&local);
    // mktime answers -1 both for failure and for one second before 1970; both are out.
    if (raw < 0 || raw > std::numeric_limits<Value>::max())
        return std::nullopt;
    return static_cast<Value>(raw);
}

// Adding 20 minutes to 09:50 gives minute 70, which becomes 10:10. Adding a day keeps the clock
// time even when that day has 23 or 25 hours.
std::optional<AlarmTime::Value> AlarmTime::Add(Value t, int days, int hours, int minutes, int seconds) {
    std::tm local = ToLocal(t);
    local.tm_mday += days;
    local.tm_hour += hours;
    local.tm_min += minutes;
    local.tm_sec += seconds;
    return FromLocal(local);
}

std::optional<AlarmTime::Value> AlarmTime::AtTimeOfDay(const std::tm& day, const std::tm& timeOfDay) {
    std::tm local = day;
    local.tm_hour = timeOfDay.tm_hour;
    local.tm_min = timeOfDay.tm_min;
    local.tm_sec = timeOfDay.tm_sec;
    return FromLocal(local);
}

// The C locale gives English day and month names whatever the user's settings.
QString AlarmTime::Format(Value t) {
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(t),
                                 QStringLiteral("dddd, MMMM dd, yyyy hh:mm:ss AP"));
}

// Past the 32-bit end the clock stands still at the largest value instead of wrapping to a
// negative one.
AlarmTime::Value AlarmTime::Now() {
    const std::time_t now = std::time(nullptr);
    return now > std::numeric_limits<Value>::max() ? std::numeric_limits<Value>::max()
                                                   : static_cast<Value>(now);
}

} // namespace zarpine
