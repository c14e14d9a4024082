/*
 * Turns a fired alarm's action bits into calls on the note, the sound player, the shell and the
 * power service. Perform starts the work and returns; flashing goes on in timer ticks, a shutdown
 * waits in a single shot, and late failures arrive by signal or callback. Perform loads the flash
 * countdown that FlashStep uses up. The flash tick and the shutdown steps ask AlarmClosing first,
 * since the note may be going away by then.
 */
#include "alarms/AlarmRunner.h"

#include "alarms/AlarmRecord.h"
#include "alarms/IAlarmNote.h"
#include "platform/ISoundPlayer.h"
#include "platform/Services.h"
#include "platform/Tone.h"
#include "storage/RecordValues.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

namespace zarpine {

AlarmRunner::AlarmRunner(IAlarmNote& alarmNote, QObject* parent)
    : QObject(parent), note(alarmNote), flashTimer(new QTimer(this)),
      beep([] { Tone::Play(kBeepHz, kBeepMs, kBeeps, kBeepPauseMs); }) {
    connect(flashTimer, &QTimer::timeout, this, &AlarmRunner::FlashStep);
}

AlarmRunner::~AlarmRunner() {
    StopSound();
}

// An empty function silences the beep, because Perform tests it before the call.
void AlarmRunner::SetBeep(std::function<void()> newBeep) {
    beep = std::move(newBeep);
}

void AlarmRunner::Perform(const AlarmRecord& alarm) {
    const int action = alarm.remindAction;
    // With flashing on, the popup is left to FlashStep, which brings the note forward each time it
    // shows it again.
    if ((action & alarm::kPopup) && !(action & alarm::kFlash)) {
        note.AlarmBringToFront();
        note.AlarmRefreshTray();
    }
    if (action & alarm::kFlash) {
        flashCountdown = alarm.remindFlashTimes;
        flashPopup = (action & alarm::kPopup) != 0;
        flashTimer->start(std::max(alarm.remindFlashInterval, 0));
    }
    if (action & alarm::kSound) {
        // A new firing replaces a sound still playing from the last one.
        StopSound();
        if (!sound) {
            sound = Services::NewSoundPlayer(this);
            // Connected once, when the player is made, so a failure after Play has returned true
            // is reported once.
            connect(sound, &ISoundPlayer::Failed, this, [this] {
                soundPlaying = false;
                note.AlarmError(QString::fromLatin1(kSoundError));
            });
        }
        soundPlaying = sound->Play(QString::fromStdString(alarm.remindWav));
        if (!soundPlaying)
            note.AlarmError(QString::fromLatin1(kSoundError));
    }
    if ((action & alarm::kRun) && !OpenTarget(QString::fromStdString(alarm.remindExe)))
        note.AlarmError(QString::fromLatin1(kRunError));
    // The hard bit wins when both are set. The single shot has this runner as its context, so it
    // lapses if the runner is destroyed within the delay.
    if (action & (alarm::kShutDown | alarm::kHardShutDown)) {
        const bool hard = (action & alarm::kHardShutDown) != 0;
        QTimer::singleShot(kShutDownDelayMs, this, [this, hard] {
            if (note.AlarmClosing())
                return;
            // The answer can come after the runner is gone, so the callback holds a guarded
            // pointer.
            QPointer<AlarmRunner> self(this);
            Services::Power().PowerOff(hard, [self](bool accepted) {
                if (self && !accepted && !self->note.AlarmClosing())
                    self->note.AlarmError(QString::fromLatin1(kShutDownError));
            });
        });
    }
    if ((action & alarm::kBeep) && beep)
        beep();
    if (action & alarm::kReadNote)
        note.AlarmReadAloud();
}

// One count is spent per showing, not per tick. From a shown note and a count of 2 the ticks go
// hide, show, hide, show, stop, so flashing that runs out leaves the note shown.
void AlarmRunner::FlashStep() {
    if (note.AlarmClosing())
        return;
    if (flashCountdown <= 0) {
        flashTimer->stop();
        return;
    }
    if (note.AlarmNoteShown()) {
        note.AlarmShowNote(false);
    } else {
        note.AlarmShowNote(true);
        if (flashPopup)
            note.AlarmBringToFront();
        --flashCountdown;
    }
    note.AlarmRefreshTray();
}

void AlarmRunner::StopFlash() {
    flashTimer->stop();
}

bool AlarmRunner::Flashing() const {
    return flashTimer->isActive();
}

void AlarmRunner::StopSound() {
    if (sound && soundPlaying)
        sound->Stop();
    soundPlaying = false;
}

bool AlarmRunner::SoundPlaying() const {
    return soundPlaying;
}

bool AlarmRunner::OpenTarget(const QString& target) {
    IShellOpen& shell = Services::ShellOpen();
    if (target.trimmed().isEmpty())
        return false;
    // The two slashes are required, so a plain "name:rest" is not taken for a web address; mailto
    // has none and is tested separately.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (scheme.match(target).hasMatch() || target.startsWith(QStringLiteral("mailto:")))
        return shell.OpenUrl(target);
    if (target.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        return shell.OpenUrl(QStringLiteral("http://") + target);
    if (QFileInfo::exists(target))
        return shell.OpenDocument(target);
    // A bare program name is looked up on the search path, as the shell would.
    if (!target.contains(QLatin1Char('/'))) {
        const QString program = QStandardPaths::findExecutable(target);
        if (!program.isEmpty())
            return shell.RunExecutable(program, {});
    }
    return false;
}

} // namespace zarpine
