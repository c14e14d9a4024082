#pragma once

#include "alarms/AlarmRecord.h"
#include "alarms/IAlarmClient.h"
#include "alarms/IAlarmNote.h"
#include "platform/MessageTarget.h"

#include <QObject>

namespace zarpine {

class AlarmRunner;
class CNote;
class CNotesDatabase;

// A note's alarm and expiry: the alarm's settings and state, its dialog, the
// check when the scheduler says the moment has come, and the expiry.
class NoteAlarm : public QObject, public IAlarmNote, public IAlarmClient {
    Q_OBJECT
public:
    static constexpr const char* kProduct = "Zarpine";

    NoteAlarm(CNote& note, CNotesDatabase& db, int nid, TargetPointer tray);
    ~NoteAlarm() override;

    // Takes the record's alarm, shows the alarm button, starts watching.
    void Load();
    // "Alarm set", "Remove Alarm", "Expiration".
    void AlarmSet();
    void RemoveAlarm();
    void Expiration();
    void StopSound();
    void StopFlash();
    const AlarmRecord& Record() const { return alarm; }
    AlarmRunner& Runner() { return *runner; }
    bool DialogOpen() const { return dialogOpen; }

    QObject* AlarmObject() override { return this; }
    void AlarmCheck() override;

    QObject* AlarmWindow() override;
    bool AlarmClosing() const override;
    bool AlarmNoteShown() const override;
    void AlarmShowNote(bool show) override;
    void AlarmBringToFront() override;
    void AlarmRefreshTray() override;
    void AlarmReadAloud() override;
    void AlarmError(const QString& text) override;

private:
    // Tells the scheduler the next moment this note waits for.
    void Schedule();
    void ShowAlarmButton();

    CNote& note;
    CNotesDatabase& db;
    int nid;
    TargetPointer tray;
    AlarmRecord alarm;
    AlarmRunner* runner;
    bool dialogOpen = false;
    bool busy = false;
};

} // namespace zarpine
