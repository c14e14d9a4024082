/*
 * Declares a settings dialog that lets the user change an alarm record through a set of widgets
 * and hands the edited record back by reference. The caller's record comes in as const, so the
 * caller has to store the result itself. Sound previews run alongside, through a player that the
 * dialog only watches.
 */
#pragma once

#include "alarms/AlarmRecord.h"

#include <QDialog>
#include <QPointer>

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;

namespace zarpine {

class ISoundPlayer;

// "Alarm settings": edits a copy of the note's alarm; OK leaves the result
// in Result() for the note to store, Cancel leaves nothing.
class CReminder : public QDialog {
    Q_OBJECT
public:
    // The values are fixed numbers with gaps, so a new entry needs a free value of its own.
    enum Id : int {
        kAlarmOn = 570,
        kTime = 572,
        kRepeat = 573,
        kCount = 574,
        kDays = 576,
        kHours = 578,
        kMinutes = 580,
        kSeconds = 582,
        kPopup = 584,
        kFlash = 585,
        kFlashTimes = 586,
        kFlashInterval = 588,
        kSound = 590,
        kSoundPath = 591,
        kPlay = 592,
        kSoundBrowse = 593,
        kRun = 594,
        kRunPath = 595,
        kRunOpen = 596,
        kRunBrowse = 597,
        kShutDown = 598,
        kHardShutDown = 599,
        kBeep = 600,
        kStop = 601,
        kReadNote = 609,
        kReminderMode = 814,
        kSchedulerMode = 815,
        kCalendar = 820,
        kNextAlarm = 1124,
        kRepeatTimes = 1170,
        kConstantly = 1173
    };
    static constexpr int kMaxCount = 1000;
    static constexpr int kDefaultFlashTimes = 10;
    static constexpr int kDefaultFlashInterval = 500;

    CReminder(QWidget* parent, const AlarmRecord& stored);
    ~CReminder() override;

    // The reference points into the dialog, so copy the record before the dialog is destroyed.
    const AlarmRecord& Result() const { return result; }
    // OK checks the actions first and may keep the dialog open.
    void accept() override;
    void reject() override;

private:
    void Build();
    void Fill();
    void ApplyEnabling();
    void ChooseCountMode(bool constantly);
    bool Playing() const;
    void StopPreview();
    void PlayPreview();
    void Browse(QLineEdit* path, const QString& filter);
    QSpinBox* Number(int id, int low, int high);

    AlarmRecord result;
    // None of these widget pointers has an initialiser; each is indeterminate until it is
    // assigned, so nothing may read one earlier.
    QCheckBox *alarmOn, *repeat, *popup, *flash, *sound, *run, *shutDown, *hardShutDown, *beep, *readNote;
    QRadioButton *reminderMode, *schedulerMode, *repeatTimes, *constantly;
    QTimeEdit* time;
    QCalendarWidget* calendar;
    QSpinBox *count, *days, *hours, *minutes, *seconds, *flashTimes, *flashInterval;
    QLabel* nextAlarm;
    QLineEdit *soundPath, *runPath;
    QPushButton *play, *stop, *soundBrowse, *runOpen, *runBrowse;
    // Turns null by itself when the player object is destroyed, so test it before each use.
    QPointer<ISoundPlayer> preview;
};

} // namespace zarpine
