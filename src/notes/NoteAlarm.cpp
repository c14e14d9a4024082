/*
 * Runs the alarm and the expiry of one note. Schedule gives the scheduler the earlier of the two
 * times, and AlarmCheck acts on whichever is due and schedules again. The dialogs change the
 * stored values and then reschedule, while the runner carries out a fired alarm's actions through
 * the Alarm methods at the end. Since dialogs and actions can let the note close, IsClosing() is
 * tested again after them.
 */
#include "notes/NoteAlarm.h"

#include "alarms/AlarmRunner.h"
#include "alarms/AlarmScheduler.h"
#include "alarms/CNoteExpire.h"
#include "alarms/CReminder.h"
#include "notes/CNote.h"
#include "notes/CTitle.h"
#include "notes/CTitleButton.h"
#include "notes/NoteCommands.h"
#include "notes/TrayMessages.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "ui/DialogRunner.h"

#include <QPointer>

namespace zarpine {

NoteAlarm::NoteAlarm(CNote& owner, CNotesDatabase& database, int noteId, TargetPointer trayWindow)
    : QObject(&owner), note(owner), db(database), nid(noteId), tray(trayWindow),
      runner(new AlarmRunner(*this, this)) {}

// The scheduler is given a plain pointer to this object, so it has to be taken out here.
// Existing() is used so that a scheduler is not created just for the removal.
NoteAlarm::~NoteAlarm() {
    if (AlarmScheduler* scheduler = AlarmScheduler::Existing())
        scheduler->Remove(this);
}

void NoteAlarm::Load() {
    alarm.Load(db, nid);
    ShowAlarmButton();
    Schedule();
}

void NoteAlarm::ShowAlarmButton() {
    if (CTitle* title = note.TitleBar()) {
        title->alarmButton->setVisible(alarm.Active());
        title->LayoutButtons();
        title->update();
    }
}

// Works out the next wake-up from scratch, so it can be called after any change. A closing note is
// removed instead.
void NoteAlarm::Schedule() {
    AlarmScheduler& scheduler = AlarmScheduler::Instance();
    if (note.IsClosing()) {
        scheduler.Remove(this);
        return;
    }
    std::optional<AlarmTime::Value> next;
    // While the reminder dialog is open the alarm is left out, but the expiry still counts.
    if (alarm.Active() && !dialogOpen && alarm.remindAction != 0)
        next = alarm.remindTime;
    const int expireTime = db.GetNoteAttributeInt(nid, attr::note::kExpireTime);
    // An expiry of 0 means none. With an alarm at 500 and an expiry at 300, the result is 300;
    // with neither, an empty value is passed on.
    if (expireTime != 0)
        next = next ? std::min<AlarmTime::Value>(*next, expireTime) : expireTime;
    scheduler.Set(this, next);
}

void NoteAlarm::AlarmCheck() {
    // One check at a time; a check that comes while an action's box is open is dropped.
    if (note.IsClosing() || busy)
        return;
    const AlarmTime::Value now = AlarmScheduler::Instance().Now();
    const int expireTime = db.GetNoteAttributeInt(nid, attr::note::kExpireTime);
    // Expiry goes first: a note that is due for both is sent for deletion, and its alarm does not
    // fire in this check.
    if (expireTime != 0 && expireTime <= now) {
        if (MessageTarget* t = tray.Target())
            SendMessage(t, tray::kMsgDeleteNote, 0, reinterpret_cast<LParam>(&note));
        // Deleted, the note is closing now; otherwise it tries again.
        Schedule();
        return;
    }
    if (!dialogOpen && alarm.Due(now)) {
        busy = true;
        // The next time is kept before anything happens, so an action that
        // ends the program or the machine cannot make the alarm fire twice.
        const bool act = alarm.Fire(now);
        alarm.StoreFired(db, nid);
        if (!alarm.Active())
            ShowAlarmButton();
        db.SaveNotesDatabase();
        note.RefreshInfoTip();
        busy = false;
        // Refreshing the tooltip or saving may have run other code, so the note is tested again
        // before the actions start.
        if (act && !note.IsClosing())
            runner->Perform(alarm);
    }
    Schedule();
}

void NoteAlarm::AlarmSet() {
    note.BeginModal();
    dialogOpen = true;
    // Called with dialogOpen set to take the alarm off the schedule. The call at the end puts it
    // back, also after a cancel, so an alarm that came due meanwhile is handled then.
    Schedule();
    CReminder dialog(&note, alarm);
    const bool ok = DialogRunner::Current().Exec(dialog) == QDialog::Accepted;
    dialogOpen = false;
    // The result is dropped if the dialog was cancelled or the note began closing while it was
    // open.
    if (ok && !note.IsClosing()) {
        alarm = dialog.Result();
        alarm.Store(db, nid);
    }
    note.EndModal();
    if (note.IsClosing())
        return;
    if (!alarm.Active())
        runner->StopSound();
    ShowAlarmButton();
    Schedule();
    note.RefreshInfoTip();
}

void NoteAlarm::RemoveAlarm() {
    if (note.IsClosing())
        return;
    // Flashing and sound may still be running from an alarm that has already fired, so they are
    // stopped as well.
    runner->StopFlash();
    runner->StopSound();
    alarm.isReminder = 0;
    alarm.remindRepeat = 0;
    alarm.remindAction = 0;
    db.SetNoteAttribute(nid, attr::note::kIsReminder, 0);
    ShowAlarmButton();
    note.RefreshInfoTip();
    Schedule();
}

void NoteAlarm::Expiration() {
    note.BeginModal();
    CNoteExpire dialog(&note, db.GetNoteAttributeInt(nid, attr::note::kExpireTime));
    const bool ok = DialogRunner::Current().Exec(dialog) == QDialog::Accepted;
    if (ok && !note.IsClosing())
        db.SetNoteAttribute(nid, attr::note::kExpireTime, static_cast<int>(dialog.ExpireTime()));
    note.EndModal();
    if (note.IsClosing())
        return;
    if (CTitle* title = note.TitleBar()) {
        // Read back from the record, not from the dialog, so the button is also right after a
        // cancel.
        title->expiryButton->setVisible(db.GetNoteAttributeInt(nid, attr::note::kExpireTime) != 0);
        title->LayoutButtons();
        title->update();
    }
    Schedule();
}

void NoteAlarm::StopSound() {
    runner->StopSound();
}

void NoteAlarm::StopFlash() {
    runner->StopFlash();
}

// From here on are the answers and actions the runner needs from the note, mostly passed straight
// to it.
QObject* NoteAlarm::AlarmWindow() {
    return &note;
}

bool NoteAlarm::AlarmClosing() const {
    return note.IsClosing();
}

bool NoteAlarm::AlarmNoteShown() const {
    return note.isVisible();
}

void NoteAlarm::AlarmShowNote(bool show) {
    note.ShowNote(show);
}

void NoteAlarm::AlarmBringToFront() {
    PostMessage(&note, notecmd::kBringToFront);
}

void NoteAlarm::AlarmRefreshTray() {
    // Without a tray window there is nothing to refresh, and the call does nothing.
    if (QObject* t = tray.Object())
        PostMessage(t, tray::kRefreshTrayIcon);
}

void NoteAlarm::AlarmReadAloud() {
    SendMessage(&note, notecmd::kReadAloud);
}

void NoteAlarm::AlarmError(const QString& text) {
    // Shown once the actions have all run; the box is the note's own.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            // The note may have begun closing between the queueing and this call.
            if (note.IsClosing())
                return;
            note.BeginModal();
            // Makes AlarmCheck return at once, so no alarm fires behind the open box.
            busy = true;
            UserMessages::ShowMessage(&note, QStringLiteral("Error"), QString::fromLatin1(kProduct), text,
                                      picture::kExclamation);
            busy = false;
            if (!note.IsClosing())
                note.EndModal();
        },
        Qt::QueuedConnection);
}

} // namespace zarpine
