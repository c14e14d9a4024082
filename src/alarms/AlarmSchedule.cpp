/*
 * Reads and writes the stored day, weekday and month lists and searches for the next moment they
 * allow. The parsed flags, the step and the first and till times all feed FindNextScheduledTime,
 * which walks forward one calendar day at a time and asks Matches about each. Only a repeating
 * schedule can answer with a later slot today; other days answer with the first time. Comparisons
 * within a day are by minute, while the moments returned keep their seconds.
 */
#include "alarms/AlarmSchedule.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace zarpine {

namespace {

// A piece of the list read as C's atoi reads it: blanks, a sign, the digits
// that follow; nothing readable is 0. Large numbers stay large (out of range).
long ReadNumber(std::string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i])))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-'))
        negative = piece[i++] == '-';
    long value = 0;
    for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i)
        value = std::min<long>(value * 10 + (piece[i] - '0'), INT_MAX);
    return negative ? -value : value;
}

// Splits at semicolons and sets the flag for each number from 1 to N. In ";1;15;" the outer pieces
// are empty, read as 0 and are skipped, as is a 32 among the days.
template <std::size_t N> void SetFlags(std::array<bool, N>& flags, std::string_view list) {
    std::size_t start = 0;
    // A start equal to the size is still a valid, empty last piece; the step past it ends the
    // loop.
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(';', start), list.size());
        const long n = ReadNumber(list.substr(start, end - start));
        if (n >= 1 && n <= static_cast<long>(N))
            flags[static_cast<std::size_t>(n - 1)] = true;
        start = end + 1;
    }
}

// The leading semicolon is written even for an empty list, so no flags give ";" and the 1st and
// 15th give ";1;15;".
template <std::size_t N> void AppendList(std::string& out, const std::array<bool, N>& flags) {
    out += ';';
    for (std::size_t i = 0; i < N; ++i) {
        if (flags[i])
            out += std::to_string(i + 1) + ';';
    }
}

// Here any means that no flag is set, in which case the list restricts nothing.
template <std::size_t N> bool Allows(const std::array<bool, N>& flags, int n) {
    const bool any = std::none_of(flags.begin(), flags.end(), [](bool f) { return f; });
    return any || (n >= 1 && n <= static_cast<int>(N) && flags[static_cast<std::size_t>(n - 1)]);
}

int HourMinute(const std::tm& t) {
    return t.tm_hour * 60 + t.tm_min;
}

bool SameDate(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

// The next calendar day at the given time of day.
std::optional<AlarmTime::Value> NextDayAt(const std::tm& day, const std::tm& timeOfDay) {
    // Day 32 of January becomes 1 February when FromLocal normalises it. The date is settled at
    // noon first and the wanted time of day is put on it afterwards.
    std::tm next = day;
    next.tm_mday += 1;
    next.tm_hour = 12; // away from any daylight-saving gap while the date normalises
    next.tm_isdst = -1;
    const auto noon = AlarmTime::FromLocal(next);
    if (!noon)
        return std::nullopt;
    return AlarmTime::AtTimeOfDay(AlarmTime::ToLocal(*noon), timeOfDay);
}

} // namespace

// Lists are applied as their closing exclamation mark is found, so a text cut short keeps the
// lists before the cut and leaves the later flags as they were.
void AlarmSchedule::ParseSchedule(std::string_view text) {
    if (text.size() <= 3)
        return;
    const std::size_t bang1 = text.find('!');
    if (bang1 == std::string_view::npos)
        return;
    SetFlags(days, text.substr(0, bang1));
    const std::size_t bang2 = text.find('!', bang1 + 1);
    if (bang2 == std::string_view::npos)
        return;
    SetFlags(weekdays, text.substr(bang1 + 1, bang2 - bang1 - 1));
    const std::size_t bang3 = text.find('!', bang2 + 1);
    if (bang3 == std::string_view::npos)
        return;
    SetFlags(months, text.substr(bang2 + 1, bang3 - bang2 - 1));
}

std::string AlarmSchedule::Schedule() const {
    std::string out;
    AppendList(out, days);
    out += "!";
    AppendList(out, weekdays);
    out += "!";
    AppendList(out, months);
    out += "!";
    return out;
}

// Splits 5400 into 1 hour, 30 minutes and 0 seconds. Hours are not capped at a day.
void AlarmSchedule::SetStep(int seconds) {
    if (seconds <= 0)
        seconds = kDefaultStep;
    stepHours = seconds / 3600;
    stepMinutes = seconds / 60 % 60;
    stepSeconds = seconds % 60;
}

int AlarmSchedule::StepSeconds() const {
    return (stepHours * 60 + stepMinutes) * 60 + stepSeconds;
}

// All three lists must agree. The lists count weekdays and months from 1, the broken-down time
// from 0. The weekday has to be filled in, so callers pass days that came from ToLocal.
bool AlarmSchedule::Matches(const std::tm& day) const {
    return Allows(days, day.tm_mday) && Allows(weekdays, day.tm_wday + 1) && Allows(months, day.tm_mon + 1);
}

std::optional<AlarmTime::Value> AlarmSchedule::FindNextScheduledTime(AlarmTime::Value now) const {
    const std::tm n = AlarmTime::ToLocal(now);
    const std::tm f = AlarmTime::ToLocal(first);
    const std::tm t = AlarmTime::ToLocal(till);
    // A step of nothing would search one slot forever.
    const bool stepping = StepSeconds() > 0;
    std::tm c = n;
    if (!repeatEach) {
        // Without repetition an alarm never fires twice on one day.
        const auto next = NextDayAt(n, n);
        if (!next)
            return std::nullopt;
        c = AlarmTime::ToLocal(*next);
    }
    for (int i = 0; i < kSearchDays; ++i) {
        // Today is a candidate only when repeating; index 0 is tomorrow otherwise.
        if (Matches(c) && repeatEach && i == 0) {
            const auto todayAtF = AlarmTime::AtTimeOfDay(c, f);
            if (!todayAtF)
                return std::nullopt;
            if (HourMinute(f) > HourMinute(n))
                return todayAtF;
            AlarmTime::Value s = *todayAtF;
            std::tm sl = AlarmTime::ToLocal(s);
            // Steps from the first time to the first slot in a later minute than now. With first
            // 09:00, a step of 1:30 and now 10:15, it passes 09:00 and stops at 10:30.
            while (stepping && SameDate(sl, n) && HourMinute(sl) <= HourMinute(n)) {
                const auto next = AlarmTime::Add(s, 0, stepHours, stepMinutes, stepSeconds);
                if (!next || *next <= s)
                    break; // beyond 2038, or a step swallowed by a clock change
                s = *next;
                sl = AlarmTime::ToLocal(s);
            }
            const auto todayAtT = AlarmTime::AtTimeOfDay(c, t);
            // The slot must still be today and not after till; otherwise the search goes on with
            // tomorrow.
            if (SameDate(sl, n) && HourMinute(sl) > HourMinute(n) && todayAtT && s <= *todayAtT)
                return s;
        } else if (Matches(c)) {
            return AlarmTime::AtTimeOfDay(c, f);
        }
        const auto next = NextDayAt(c, f);
        if (!next)
            return std::nullopt;
        c = AlarmTime::ToLocal(*next);
    }
    // Reached by a choice that no date satisfies, such as the 30th in February, or one too rare
    // for the search range, such as 29 February on one given weekday.
    return std::nullopt;
}

} // namespace zarpine
