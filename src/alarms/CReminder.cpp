/*
 * Edits a copy of an alarm record in a dialog. The constructor builds the controls, fills them
 * from the copy and then applies the enabling rules, which run again whenever one of the governing
 * tick boxes changes. The copy is written back in accept, after its checks have passed; until then
 * the controls hold the user's choices. The sound preview has a player of its own, made on first
 * use and stopped on each way out of the dialog.
 */
#include "alarms/CReminder.h"

#include "alarms/AlarmRunner.h"
#include "platform/ISoundPlayer.h"
#include "platform/PictureIds.h"
#include "platform/Services.h"
#include "platform/UserMessages.h"
#include "storage/RecordValues.h"
#include "ui/ClampedSpinBox.h"
#include "ui/ModalLoop.h"
#include "ui/Numbered.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zarpine {

namespace {

const QString kProduct = QStringLiteral("Zarpine");
const QString kNotActivated = QStringLiteral("NOT ACTIVATED");

// Gives local time, which accept reads back as local fields through FromLocal.
QDateTime ToDateTime(AlarmTime::Value t) {
    return QDateTime::fromSecsSinceEpoch(t);
}

} // namespace

// The order matters: Fill needs the controls that Build makes, and ApplyEnabling reads the ticks
// that Fill sets. The caller's record is not touched, since result is a copy.
CReminder::CReminder(QWidget* parent, const AlarmRecord& stored) : QDialog(parent), result(stored) {
    setWindowTitle(QStringLiteral("Alarm settings"));
    Build();
    Fill();
    ApplyEnabling();
}

// Covers a dialog destroyed without accept or reject having run.
CReminder::~CReminder() {
    StopPreview();
}

// Makes a numbered box with its limits. Values set later are clamped to them, so Fill can pass
// stored numbers that lie outside.
QSpinBox* CReminder::Number(int id, int low, int high) {
    auto* box = Numbered(new ClampedSpinBox(this), id);
    box->setRange(low, high);
    return box;
}

// Makes the controls first, lays them out next and connects them last, because ApplyEnabling
// reaches for nearly all of them and must not run while some are still unset pointers.
void CReminder::Build() {
    alarmOn = Numbered(new QCheckBox(QStringLiteral("Alarm on"), this), kAlarmOn);
    reminderMode = Numbered(new QRadioButton(QStringLiteral("Reminder"), this), kReminderMode);
    schedulerMode = Numbered(new QRadioButton(QStringLiteral("Scheduler"), this), kSchedulerMode);
    // The dialog edits reminder alarms; the scheduler's controls stay away.
    schedulerMode->hide();
    schedulerMode->setEnabled(false);
    // Radio buttons with the same parent exclude one another by default. Separate groups keep the
    // choice of mode apart from the choice of count below.
    auto* modes = new QButtonGroup(this);
    modes->addButton(reminderMode);
    modes->addButton(schedulerMode);

    time = Numbered(new QTimeEdit(this), kTime);
    time->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    calendar = Numbered(new QCalendarWidget(this), kCalendar);
    // A time value holds 1970 to January 2038; the dates at the ends depend on the zone.
    calendar->setDateRange(QDate(1970, 1, 2), QDate(2038, 1, 18));

    repeat = Numbered(new QCheckBox(QStringLiteral("Repeat"), this), kRepeat);
    repeatTimes = Numbered(new QRadioButton(QStringLiteral("Repeat times"), this), kRepeatTimes);
    constantly = Numbered(new QRadioButton(QStringLiteral("Constantly"), this), kConstantly);
    auto* countModes = new QButtonGroup(this);
    countModes->addButton(repeatTimes);
    countModes->addButton(constantly);
    // The upper limit has to admit the value that stands for endless repetition. The tighter limit
    // for ordinary counts is applied when editing finishes and again in accept.
    count = Number(kCount, 1, alarm::kConstantly);
    // The limits match how an interval splits: hours stay below a day, minutes and seconds below
    // 60. The largest interval, 365 days 23:59:59, is 31622399 seconds and fits an int.
    days = Number(kDays, 0, 365);
    hours = Number(kHours, 0, 23);
    minutes = Number(kMinutes, 0, 59);
    seconds = Number(kSeconds, 0, 59);
    nextAlarm = Numbered(new QLabel(this), kNextAlarm);

    popup = Numbered(new QCheckBox(QStringLiteral("Popup note"), this), kPopup);
    beep = Numbered(new QCheckBox(QStringLiteral("Play beep"), this), kBeep);
    readNote = Numbered(new QCheckBox(QStringLiteral("Read Note"), this), kReadNote);
    flash = Numbered(new QCheckBox(QStringLiteral("Flash note"), this), kFlash);
    flashTimes = Number(kFlashTimes, 1, kMaxCount);
    flashInterval = Number(kFlashInterval, 0, 60000);
    sound = Numbered(new QCheckBox(QStringLiteral("Play sound"), this), kSound);
    soundPath = Numbered(new QLineEdit(this), kSoundPath);
    play = Numbered(new QPushButton(QStringLiteral("Play"), this), kPlay);
    stop = Numbered(new QPushButton(QStringLiteral("Stop"), this), kStop);
    soundBrowse = Numbered(new QPushButton(QStringLiteral("Browse"), this), kSoundBrowse);
    run = Numbered(new QCheckBox(QStringLiteral("Run program / Open file or url"), this), kRun);
    runPath = Numbered(new QLineEdit(this), kRunPath);
    runOpen = Numbered(new QPushButton(QStringLiteral("Run/Open"), this), kRunOpen);
    runBrowse = Numbered(new QPushButton(QStringLiteral("Browse"), this), kRunBrowse);
    shutDown = Numbered(new QCheckBox(QStringLiteral("Shut Down Windows"), this), kShutDown);
    hardShutDown =
        Numbered(new QCheckBox(QStringLiteral("Hard shut down (data can be lost)"), this), kHardShutDown);

    auto* when = new QGridLayout;
    when->addWidget(alarmOn, 0, 0);
    when->addWidget(reminderMode, 0, 1);
    when->addWidget(schedulerMode, 0, 2);
    when->addWidget(calendar, 1, 0, 1, 3);
    when->addWidget(new QLabel(QStringLiteral("Time"), this), 2, 0);
    when->addWidget(time, 2, 1, 1, 2);
    when->addWidget(repeat, 3, 0);
    when->addWidget(repeatTimes, 4, 0);
    when->addWidget(count, 4, 1);
    when->addWidget(constantly, 4, 2);
    auto* interval = new QHBoxLayout;
    // Puts the unit label after each box, in the order from days to seconds.
    for (auto [box, label] : {std::pair{days, "Day(s)"}, std::pair{hours, "Hour(s)"},
                              std::pair{minutes, "Minute(s)"}, std::pair{seconds, "Second(s)"}}) {
        interval->addWidget(box);
        interval->addWidget(new QLabel(QString::fromLatin1(label), this));
    }
    when->addLayout(interval, 5, 0, 1, 3);
    when->addWidget(new QLabel(QStringLiteral("Next Alarm Time"), this), 6, 0);
    when->addWidget(nextAlarm, 6, 1, 1, 2);

    auto* actions = new QGridLayout;
    actions->addWidget(popup, 0, 0);
    actions->addWidget(beep, 0, 1);
    actions->addWidget(readNote, 0, 2);
    actions->addWidget(flash, 1, 0);
    auto* flashRow = new QHBoxLayout;
    flashRow->addWidget(new QLabel(QStringLiteral("Repeat times"), this));
    flashRow->addWidget(flashTimes);
    flashRow->addWidget(new QLabel(QStringLiteral("Time interval"), this));
    flashRow->addWidget(flashInterval);
    flashRow->addWidget(new QLabel(QStringLiteral("ms"), this));
    actions->addLayout(flashRow, 1, 1, 1, 3);
    actions->addWidget(sound, 2, 0);
    actions->addWidget(soundPath, 2, 1);
    actions->addWidget(play, 2, 2);
    actions->addWidget(stop, 2, 3);
    actions->addWidget(soundBrowse, 2, 4);
    actions->addWidget(run, 3, 0);
    actions->addWidget(runPath, 3, 1);
    actions->addWidget(runOpen, 3, 2, 1, 2);
    actions->addWidget(runBrowse, 3, 4);
    actions->addWidget(shutDown, 4, 0);
    actions->addWidget(hardShutDown, 4, 1, 1, 3);
    auto* actionBox = new QGroupBox(QStringLiteral("Actions"), this);
    actionBox->setLayout(actions);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CReminder::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CReminder::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(when);
    layout->addWidget(actionBox);
    layout->addWidget(buttons);

    // The toggled signal also comes from setChecked, so Fill sets it off as well. The constructor
    // still calls ApplyEnabling at the end, because a box whose tick does not change sends
    // nothing.
    for (QCheckBox* box : {alarmOn, repeat, flash, sound, run, shutDown})
        connect(box, &QCheckBox::toggled, this, &CReminder::ApplyEnabling);
    // Here clicked is used, not toggled: it comes from the user alone, so a count that Fill has
    // just loaded is not overwritten with 1.
    connect(repeatTimes, &QRadioButton::clicked, this, [this] { ChooseCountMode(false); });
    connect(constantly, &QRadioButton::clicked, this, [this] { ChooseCountMode(true); });
    // 9999 is "Constantly"; every other count stays within 1 to 1000.
    connect(count, &QSpinBox::editingFinished, this, [this] {
        if (count->value() > kMaxCount && count->value() != alarm::kConstantly)
            count->setValue(kMaxCount);
    });
    connect(play, &QPushButton::clicked, this, &CReminder::PlayPreview);
    connect(stop, &QPushButton::clicked, this, [this] {
        // The buttons swap only when the player confirms the stop. Without a player, or on a
        // refusal, the user gets the message.
        if (preview && preview->Stop()) {
            stop->setEnabled(false);
            play->setEnabled(true);
        } else {
            UserMessages::ShowMessage(this, QStringLiteral("Error"), kProduct,
                                      QStringLiteral("Can't stop playing wav"), picture::kExclamation);
        }
    });
    connect(runOpen, &QPushButton::clicked, this, [this] {
        if (runPath->text().isEmpty())
            return;
        // This is the function a firing alarm uses, so the button tries the target just as the
        // alarm will.
        if (!AlarmRunner::OpenTarget(runPath->text()))
            UserMessages::ShowMessage(this, QStringLiteral("Error"), kProduct,
                                      QStringLiteral("Can't start programm"), picture::kExclamation);
    });
    connect(soundBrowse, &QPushButton::clicked, this,
            [this] { Browse(soundPath, QStringLiteral("Wav Files (*.wav);;All Files (*)")); });
    connect(runBrowse, &QPushButton::clicked, this, [this] {
        Browse(runPath, QStringLiteral("Exe Files (*.exe);;RTF Files (*.rtf);;Doc Files (*.doc);;XLS Files "
                                       "(*.xls);;TXT Files (*.txt);;All Files (*)"));
    });
}

// Loads the controls from the copy, replacing values that make no sense on screen with usable
// ones. For an inactive alarm it also changes result, so result is meaningful to a caller only
// after accept.
void CReminder::Fill() {
    reminderMode->setChecked(true);
    const bool active = result.isReminder > 0;
    alarmOn->setChecked(active);
    // An inactive alarm starts from the present moment, as its stored time may be 0 or long past.
    const QDateTime shown = active ? ToDateTime(result.remindTime) : QDateTime::currentDateTime();
    calendar->setSelectedDate(shown.date());
    time->setTime(shown.time());
    if (active) {
        nextAlarm->setText(AlarmTime::Format(result.remindTime));
    } else {
        nextAlarm->setText(kNotActivated);
        // A new alarm starts with the usual actions; Cancel keeps the record as it was.
        result.remindAction = alarm::kPopup | alarm::kFlash;
        result.remindFlashTimes = kDefaultFlashTimes;
    }
    repeat->setChecked(result.remindRepeat != 0);
    // An alarm that does not repeat is stored with a count of 0, which is below the range of the
    // box, so it shows as 1.
    count->setValue(std::max(result.remindRepeatTimes, 1));
    // Endless repetition is no separate field but a special count. The radio buttons are derived
    // from it here, and it goes back as the plain value of the box.
    const bool endless = result.remindRepeatTimes == alarm::kConstantly;
    constantly->setChecked(endless);
    repeatTimes->setChecked(!endless);
    flashTimes->setValue(std::max(result.remindFlashTimes, 1));
    // An interval below 1 ms, as in a record where it was never set, shows as the default.
    flashInterval->setValue(result.remindFlashInterval < 1 ? kDefaultFlashInterval
                                                           : result.remindFlashInterval);
    days->setValue(result.days);
    hours->setValue(result.hours);
    minutes->setValue(result.minutes);
    seconds->setValue(result.seconds);
    soundPath->setText(QString::fromStdString(result.remindWav));
    runPath->setText(QString::fromStdString(result.remindExe));
    const int a = result.remindAction;
    popup->setChecked(a & alarm::kPopup);
    flash->setChecked(a & alarm::kFlash);
    sound->setChecked(a & alarm::kSound);
    run->setChecked(a & alarm::kRun);
    // Either shutdown bit ticks the main box, and the hard bit ticks the second one too. A record
    // with just the hard bit therefore shows both ticks, and accept turns them back into that one
    // bit.
    shutDown->setChecked(a & (alarm::kShutDown | alarm::kHardShutDown));
    hardShutDown->setChecked(a & alarm::kHardShutDown);
    beep->setChecked(a & alarm::kBeep);
    readNote->setChecked(a & alarm::kReadNote);
    // No preview can be running yet, so there is nothing to stop.
    stop->setEnabled(false);
    play->setEnabled(true);
}

// Endless puts the special count in the box, and a limited count starts again from 1. The value is
// set first, then ApplyEnabling locks or frees the box by the radio button.
void CReminder::ChooseCountMode(bool endless) {
    count->setValue(endless ? alarm::kConstantly : 1);
    ApplyEnabling();
}

// Derives the enabled state of the controls from the ticks, keeping no state of its own, so it can
// be called at any time and as often as needed. It also ends a preview that the new state no
// longer permits.
void CReminder::ApplyEnabling() {
    const bool on = alarmOn->isChecked();
    const QList<QWidget*> all = findChildren<QWidget*>();
    if (!on) {
        // With the alarm off the Stop button is out of reach, so a running preview has to end
        // here.
        StopPreview();
        for (QWidget* w : all) {
            // The switch itself and the button box are spared. The buttons are tested by their
            // parent, since findChildren returns them as well and the user must still be able to
            // confirm or cancel.
            if (w != alarmOn && !qobject_cast<QDialogButtonBox*>(w) &&
                !qobject_cast<QDialogButtonBox*>(w->parent()))
                w->setEnabled(false);
        }
        return;
    }
    for (QWidget* w :
         {static_cast<QWidget*>(calendar), static_cast<QWidget*>(time), static_cast<QWidget*>(repeat),
          static_cast<QWidget*>(reminderMode), static_cast<QWidget*>(nextAlarm)})
        w->setEnabled(true);
    // The hard shutdown box is not in this list because it depends on the shutdown tick below.
    for (QCheckBox* box : {popup, flash, sound, run, shutDown, beep, readNote})
        box->setEnabled(true);
    const bool repeating = repeat->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(repeatTimes), static_cast<QWidget*>(constantly), static_cast<QWidget*>(days),
          static_cast<QWidget*>(hours), static_cast<QWidget*>(minutes), static_cast<QWidget*>(seconds)})
        w->setEnabled(repeating);
    // In endless mode the box holds the special count, which the user must not edit.
    count->setEnabled(repeating && !constantly->isChecked());
    flashTimes->setEnabled(flash->isChecked());
    flashInterval->setEnabled(flash->isChecked());
    const bool withSound = sound->isChecked();
    // The preview is stopped before Playing is asked below, so that Play and Stop are set from the
    // state after the stop.
    if (!withSound) {
        StopPreview();
        stop->setEnabled(false);
    }
    soundPath->setEnabled(withSound);
    // Play and Stop are never both enabled: one needs silence, the other a running preview.
    play->setEnabled(withSound && !Playing());
    stop->setEnabled(withSound && Playing());
    soundBrowse->setEnabled(withSound);
    runPath->setEnabled(run->isChecked());
    runOpen->setEnabled(run->isChecked());
    runBrowse->setEnabled(run->isChecked());
    hardShutDown->setEnabled(shutDown->isChecked());
    for (QLabel* label : findChildren<QLabel*>())
        label->setEnabled(true);
}

// Asks the player itself; before the first preview there is none and the answer is no.
bool CReminder::Playing() const {
    return preview && preview->Playing();
}

// An empty path is ignored without a message. The player is made once and used again for later
// previews, and the buttons swap only when playing has really started.
void CReminder::PlayPreview() {
    if (soundPath->text().isEmpty())
        return;
    if (!preview)
        preview = Services::NewSoundPlayer(this);
    if (preview->Play(soundPath->text())) {
        play->setEnabled(false);
        stop->setEnabled(true);
    } else {
        UserMessages::ShowMessage(this, QStringLiteral("Error"), kProduct, QStringLiteral("Can't play wav"),
                                  picture::kExclamation);
    }
}

// Does nothing when no preview plays, so every way out of the dialog can call it without checking.
void CReminder::StopPreview() {
    if (Playing())
        preview->Stop();
}

// Opens the file choice in the folder of the current path. A cancelled choice comes back empty and
// leaves the path as it was.
void CReminder::Browse(QLineEdit* path, const QString& filter) {
    const QString chosen =
        ModalLoop::ChooseOpenFile(this, QString(), QFileInfo(path->text()).absolutePath(), filter);
    if (!chosen.isEmpty())
        path->setText(chosen);
}

// Works in three stages: settle the numbers, check the choices, then write result. A failed check
// returns before result is touched, so the dialog stays open with the user's entries.
void CReminder::accept() {
    // The cast holds because each of these boxes comes from Number, which makes a ClampedSpinBox.
    for (QSpinBox* box : {count, days, hours, minutes, seconds, flashTimes, flashInterval})
        static_cast<ClampedSpinBox*>(box)->ClampedValue();
    // Repeats the rule of the count box, so that 5000 becomes 1000 while 9999 stays, even if its
    // editing signal has not come.
    if (count->value() > kMaxCount && count->value() != alarm::kConstantly)
        count->setValue(kMaxCount);
    const bool on = alarmOn->isChecked();
    // Hard shutdown is not asked about, as it has no effect without the shutdown tick. Flashing
    // counts as an action only with at least one repetition.
    const bool noAction = !popup->isChecked() && !sound->isChecked() && !run->isChecked() &&
                          !shutDown->isChecked() && !beep->isChecked() && !readNote->isChecked() &&
                          (!flash->isChecked() || flashTimes->value() == 0);
    bool stay = false;
    if (noAction && on) {
        // Yes gives the alarm up and closes the dialog as Cancel would; No goes back to the dialog
        // to pick an action.
        if (UserMessages::AskYesNo(this, QStringLiteral("Warning"), QString(),
                                   QStringLiteral("You have chosen no action. Alarm is not set."),
                                   picture::kQuestion)) {
            reject();
            return;
        }
        stay = true;
    }
    // An action without its file is unticked, and the dialog stays open so the user sees the
    // change before confirming again.
    if (sound->isChecked() && soundPath->text().isEmpty()) {
        UserMessages::ShowMessage(this, QStringLiteral("Warning"), QString(),
                                  QStringLiteral("Select *.wav file for alarm."), picture::kExclamation);
        sound->setChecked(false);
        stay = true;
    }
    if (run->isChecked() && runPath->text().isEmpty()) {
        UserMessages::ShowMessage(this, QStringLiteral("Warning"), QString(),
                                  QStringLiteral("Select program/file/url for alarm."),
                                  picture::kExclamation);
        run->setChecked(false);
        stay = true;
    }
    // Returning here rather than at the first problem lets one press of OK report both a missing
    // sound and a missing program.
    if (stay)
        return;

    result.isReminder = on ? alarm::Reminder : alarm::None;
    result.remindRepeat = repeat->isChecked() ? 1 : 0;
    QTime t = time->time();
    // The daylight-saving flag needs no value here, because FromLocal sets it.
    std::tm local{};
    local.tm_year = calendar->selectedDate().year() - 1900;
    local.tm_mon = calendar->selectedDate().month() - 1;
    local.tm_mday = calendar->selectedDate().day();
    local.tm_hour = t.hour();
    local.tm_min = t.minute();
    local.tm_sec = t.second();
    // The calendar keeps to the years a time value holds; an hour at the very
    // edge that does not fit keeps the stored time.
    result.remindTime = AlarmTime::FromLocal(local).value_or(result.remindTime);
    // A count of 0 marks an alarm that does not repeat; Fill shows it as 1 when the dialog opens
    // again.
    result.remindRepeatTimes = repeat->isChecked() ? count->value() : 0;
    result.days = days->value();
    result.hours = hours->value();
    result.minutes = minutes->value();
    result.seconds = seconds->value();
    // With days, hours, minutes and seconds all 0 a repetition would never move forward in time,
    // so the alarm is kept as a single one.
    if (result.RepeatInterval() == 0) {
        result.remindRepeat = 0;
        result.remindRepeatTimes = 0;
    }
    result.remindFlashTimes = flashTimes->value();
    result.remindFlashInterval = flashInterval->value();
    result.remindWav = soundPath->text().toStdString();
    result.remindExe = runPath->text().toStdString();
    // The mask is built from nothing rather than edited, so an old bit cannot survive its box
    // being unticked.
    int a = 0;
    a |= popup->isChecked() ? alarm::kPopup : 0;
    a |= flash->isChecked() ? alarm::kFlash : 0;
    a |= sound->isChecked() ? alarm::kSound : 0;
    a |= run->isChecked() ? alarm::kRun : 0;
    // Exactly one of the two bits is written: ticking both boxes gives the hard bit alone.
    if (shutDown->isChecked())
        a |= hardShutDown->isChecked() ? alarm::kHardShutDown : alarm::kShutDown;
    a |= beep->isChecked() ? alarm::kBeep : 0;
    a |= readNote->isChecked() ? alarm::kReadNote : 0;
    result.remindAction = a;
    StopPreview();
    // A switched-off alarm keeps its time, paths and interval, but neither actions nor repetition.
    // This must follow the building of the mask, which would otherwise fill the actions in again.
    if (result.isReminder == alarm::None) {
        result.remindAction = 0;
        result.remindRepeat = 0;
    }
    QDialog::accept();
}

// Escape and closing the window also end here, so the preview stops on those ways out too. Nothing
// in result is rolled back.
void CReminder::reject() {
    StopPreview();
    QDialog::reject();
}

} // namespace zarpine
