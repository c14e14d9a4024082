#pragma once

#include "alarms/AlarmTime.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zarpine {

// The days of the month, days of the week and months a scheduler alarm fires
// on, its first and till times of day and its repetition within a day; and
// the search for its next time. No list selected means any.
class AlarmSchedule {
public:
    static constexpr int kSearchDays = 1826; // five years
    static constexpr int kDefaultStep = 60;  // a stored step of 0 would never advance

    std::array<bool, 31> days{};    // [0] is the 1st
    std::array<bool, 7> weekdays{}; // [0] is Sunday
    std::array<bool, 12> months{};  // [0] is January
    bool repeatEach = false;
    int stepHours = 0, stepMinutes = 1, stepSeconds = 0;
    AlarmTime::Value first = 0; // its time of day counts
    AlarmTime::Value till = 0;  // its time of day counts

    // Sets flags from a stored schedule: ";1;15;!;2;6;!;!" is the 1st and the
    // 15th, Monday and Friday, any month. Only sets, never clears.
    void ParseSchedule(std::string_view text);
    std::string Schedule() const;
    // The step within a day, split from stored seconds (0 counts as a minute).
    void SetStep(int seconds);
    int StepSeconds() const;

    // The next alarm after now, or nothing within five years.
    std::optional<AlarmTime::Value> FindNextScheduledTime(AlarmTime::Value now) const;

private:
    bool Matches(const std::tm& day) const;
};

} // namespace zarpine
