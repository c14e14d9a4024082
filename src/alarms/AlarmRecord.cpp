/*
 * Carries a note's alarm settings between its database attributes and memory, and works out when
 * the alarm is due and what follows a firing. Load fills the record and its scheduler, Due
 * compares the stored time with the present, and Fire moves on to the next time or ends the alarm.
 * Fire and End change only the object, so their effect lasts only once Store or StoreFired has
 * written it back. The schedule exists twice, as text and as the scheduler's parsed lists, and it
 * is the text that is saved.
 */
#include "alarms/AlarmRecord.h"

#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"

namespace zarpine {

namespace {
void SetTime(CNotesDatabase& db, int nid, std::string_view name, AlarmTime::Value t) {
    db.SetNoteAttribute(nid, name, static_cast<int>(t));
}
} // namespace

void AlarmRecord::Load(CNotesDatabase& db, int nid) {
    using namespace attr::note;
    isReminder = db.GetNoteAttributeInt(nid, kIsReminder);
    remindTime = db.GetNoteAttributeInt(nid, kRemindTime);
    scheduler.first = db.GetNoteAttributeInt(nid, kRemindTime1);
    scheduler.till = db.GetNoteAttributeInt(nid, kRemindTime2);
    remindRepeat = db.GetNoteAttributeInt(nid, kRemindRepeat);
    remindRepeatTimes = db.GetNoteAttributeInt(nid, kRemindRepeatTimes);
    // A missing or non-positive interval becomes the default step here, so a later Store writes
    // that default back.
    SetRepeatInterval(db.GetNoteAttributeInt(nid, kRemindRepeatInterval));
    scheduler.SetStep(db.GetNoteAttributeInt(nid, kRemindRepeatInterval2));
    remindAction = db.GetNoteAttributeInt(nid, kRemindAction);
    remindFlashTimes = db.GetNoteAttributeInt(nid, kRemindFlashTimes);
    remindFlashInterval = db.GetNoteAttributeInt(nid, kRemindFlashInterval);
    remindWav = db.GetNoteAttribute(nid, kRemindWav);
    remindExe = db.GetNoteAttribute(nid, kRemindExe);
    schedule = db.GetNoteAttribute(nid, kSchedule);
    scheduler.repeatEach = db.GetNoteAttributeInt(nid, kRepeatEach) != 0;
    // Parsing has to follow the reading of the schedule text, or the scheduler's lists would not
    // match it.
    scheduler.ParseSchedule(schedule);
}

void AlarmRecord::Store(CNotesDatabase& db, int nid) const {
    using namespace attr::note;
    db.SetNoteAttribute(nid, kIsReminder, isReminder);
    db.SetNoteAttribute(nid, kRemindRepeat, remindRepeat);
    db.SetNoteAttribute(nid, kRemindAction, remindAction);
    StoreTimes(db, nid);
    db.SetNoteAttribute(nid, kRemindRepeatInterval, RepeatInterval());
    db.SetNoteAttribute(nid, kRemindRepeatInterval2, scheduler.StepSeconds());
    db.SetNoteAttribute(nid, kRemindFlashTimes, remindFlashTimes);
    db.SetNoteAttribute(nid, kRemindFlashInterval, remindFlashInterval);
    db.SetNoteAttribute(nid, kRemindWav, remindWav);
    db.SetNoteAttribute(nid, kRemindExe, remindExe);
}

// Leaves remindRepeat and remindAction as stored. An alarm that End has cleared still loads as not
// due, because Due also tests isReminder, which is written here.
void AlarmRecord::StoreFired(CNotesDatabase& db, int nid) const {
    StoreTimes(db, nid);
    db.SetNoteAttribute(nid, attr::note::kIsReminder, isReminder);
}

void AlarmRecord::StoreTimes(CNotesDatabase& db, int nid) const {
    using namespace attr::note;
    SetTime(db, nid, kRemindTime, remindTime);
    SetTime(db, nid, kRemindTime1, scheduler.first);
    SetTime(db, nid, kRemindTime2, scheduler.till);
    // The text is written as it stands, so a change made only to the scheduler's lists would not
    // be saved.
    db.SetNoteAttribute(nid, kSchedule, schedule);
    db.SetNoteAttribute(nid, kRepeatEach, scheduler.repeatEach ? 1 : 0);
    db.SetNoteAttribute(nid, kRemindRepeatTimes, remindRepeatTimes);
}

// Splits the seconds into parts that RepeatInterval joins again: 93784 becomes 1 day, 2 hours, 3
// minutes and 4 seconds.
void AlarmRecord::SetRepeatInterval(int totalSeconds) {
    if (totalSeconds <= 0)
        totalSeconds = AlarmSchedule::kDefaultStep;
    days = totalSeconds / 86400;
    hours = totalSeconds / 3600 % 24;
    minutes = totalSeconds / 60 % 60;
    seconds = totalSeconds % 60;
}

int AlarmRecord::RepeatInterval() const {
    return ((days * 24 + hours) * 60 + minutes) * 60 + seconds;
}

bool AlarmRecord::Due(AlarmTime::Value now) const {
    // A time already past counts as due, so an alarm missed while nothing was checking is still
    // found.
    return isReminder != alarm::None && remindAction != 0 && remindTime <= now;
}

void AlarmRecord::End() {
    isReminder = alarm::None;
    remindRepeat = 0;
    remindAction = 0;
    remindRepeatTimes = 0;
}

// False means that the alarm has ended and End has cleared it. Without a scheduler, a count of 2
// moves the time on twice, bringing the count to 0; the third call keeps the time and sets -1, and
// the fourth ends the alarm.
bool AlarmRecord::Fire(AlarmTime::Value now) {
    if (isReminder == alarm::Scheduler) {
        scheduler.ParseSchedule(schedule);
        // The text is replaced by the form rebuilt from the parsed lists, so StoreFired saves that
        // form.
        schedule = scheduler.Schedule();
        const auto next = scheduler.FindNextScheduledTime(now);
        if (!next) {
            End();
            return false;
        }
        remindTime = *next;
        return true;
    }
    if (remindRepeatTimes < 0) {
        End();
        return false;
    }
    if (remindRepeatTimes > 0) {
        // The interval is added to the planned time, not to now, so a late firing does not shift
        // the rhythm. After a long delay the new time can still be past: 100 plus 60 seconds is
        // 160, which is due again at 250.
        const auto next = AlarmTime::Add(remindTime, days, hours, minutes, seconds);
        if (!next) {
            // Beyond what a time value holds: this is the last firing.
            remindRepeatTimes = -1;
            return true;
        }
        remindTime = *next;
    }
    if (remindRepeatTimes != alarm::kConstantly)
        --remindRepeatTimes;
    return true;
}

} // namespace zarpine
