#pragma once

#include "alarms/AlarmSchedule.h"
#include "alarms/AlarmTime.h"

#include <string>

namespace zarpine {

class CNotesDatabase;

// A note's alarm as its record holds it, with the interval splits the dialog
// edits, and the step every firing takes: compute and keep the next time
// first, then say whether the actions run.
class AlarmRecord {
public:
    int isReminder = 0;
    AlarmTime::Value remindTime = 0;
    int remindRepeat = 0;
    int remindRepeatTimes = 0;
    int remindAction = 0;
    int remindFlashTimes = 0;
    int remindFlashInterval = 0;
    std::string remindWav;
    std::string remindExe;
    std::string schedule;
    AlarmSchedule scheduler; // flags, first and till times, repeatEach, its step
    // The reminder's repeat interval, split (a stored 0 counts as a minute).
    int days = 0, hours = 0, minutes = 1, seconds = 0;

    void Load(CNotesDatabase& db, int nid);
    // Everything, in the order "Alarm set" writes it.
    void Store(CNotesDatabase& db, int nid) const;
    // What a firing changes.
    void StoreFired(CNotesDatabase& db, int nid) const;

    void SetRepeatInterval(int totalSeconds);
    int RepeatInterval() const;
    bool Active() const { return isReminder != 0; }
    // An active alarm with something to do, whose time has come.
    bool Due(AlarmTime::Value now) const;
    // Moves to the next time (or ends the alarm); true when the actions run now.
    bool Fire(AlarmTime::Value now);
    // Clears the alarm in memory; the record keeps the rest.
    void End();

private:
    // The times, the schedule and the count: what moves at every firing.
    void StoreTimes(CNotesDatabase& db, int nid) const;
};

} // namespace zarpine
