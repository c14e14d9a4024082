// Firing alarms: the order of the actions, their failures, the scheduler, the
// note's alarm and expiry, and the two dialogs.
#include "alarms/AlarmRecord.h"
#include "alarms/AlarmRunner.h"
#include "alarms/AlarmScheduler.h"
#include "alarms/CNoteExpire.h"
#include "alarms/CReminder.h"
#include "alarms/IAlarmClient.h"
#include "alarms/IAlarmNote.h"
#include "notes/CNote.h"
#include "notes/CTitle.h"
#include "notes/CTitleButton.h"
#include "notes/NoteAlarm.h"
#include "notes/NoteCommands.h"
#include "notes/TrayMessages.h"
#include "platform/NullDesktop.h"
#include "platform/PictureIds.h"
#include "platform/RecordingPowerControl.h"
#include "platform/RecordingShellOpen.h"
#include "platform/RecordingSound.h"
#include "platform/ScriptedMessages.h"
#include "platform/Services.h"
#include "platform/WallClockTimer.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseTemplates.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

// The dialogs name their controls by number, so id 12 is looked up as "12". A missing control
// marks the test as failed with its id, but the test runs on with a null pointer.
template <class W> W* Control(QWidget& dialog, int id) {
    W* w = dialog.findChild<W*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

// Sound, shell, power and beeps of a test: recorded, never real.
class Doubles {
public:
    // Each setter hands back what was installed before, and the destructor puts it back, so one
    // test's doubles do not reach the next.
    Doubles()
        : previousShell(Services::SetShellOpen(&shell)), previousPower(Services::SetPower(&power)),
          previousSound(Services::SetSoundFactory([this](QObject* parent) {
              auto* s = new RecordingSound;
              // The sound belongs to the parent passed in and may be destroyed with it; the list
              // watches it without owning it.
              s->setParent(parent);
              // Read when the sound is made, so a test must set playable before the alarm is
              // performed.
              s->playable = playable;
              sounds.push_back(s);
              return s;
          })) {}
    ~Doubles() {
        Services::SetShellOpen(previousShell);
        Services::SetPower(previousPower);
        Services::SetSoundFactory(previousSound);
    }
    // Declared ahead of the saved pointers, so the doubles are fully built when the constructor
    // installs them.
    RecordingShellOpen shell;
    RecordingPowerControl power;
    // QPointer turns null when its sound is destroyed, so an old entry does not dangle.
    std::vector<QPointer<RecordingSound>> sounds;
    bool playable = true;

private:
    IShellOpen* previousShell;
    IPowerControl* previousPower;
    Services::SoundFactory previousSound;
};

// A note that writes down what the actions do to it.
class LoggingNote : public QObject, public IAlarmNote {
public:
    QObject* AlarmWindow() override { return this; }
    bool AlarmClosing() const override { return closing; }
    bool AlarmNoteShown() const override { return shown; }
    void AlarmShowNote(bool show) override {
        shown = show;
        log << (show ? "show" : "hide");
    }
    void AlarmBringToFront() override { log << "front"; }
    // Counted apart from the log, so the expected logs list just what happens to the note and its
    // errors.
    void AlarmRefreshTray() override { ++trayRefreshes; }
    void AlarmReadAloud() override { log << "read"; }
    void AlarmError(const QString& text) override { log << "error: " + text; }
    QStringList log;
    bool shown = true;
    bool closing = false;
    int trayRefreshes = 0;
};

// Fills in details for all the actions, so a test picks its actions by the bits alone. The target
// is a web address, which the shell double records as opened.
AlarmRecord WithActions(int actions) {
    AlarmRecord a;
    a.isReminder = alarm::Reminder;
    a.remindAction = actions;
    a.remindFlashTimes = 2;
    a.remindFlashInterval = 1;
    a.remindWav = "/tmp/alarm.wav";
    a.remindExe = "https://example.invalid/";
    return a;
}

// Each case runs one set of action bits against fresh doubles and checks what reached the note,
// the beeper, the sound and the shell. With popup and flash together no "front" is expected
// straight away, as it belongs to the flashing steps.
TEST(AlarmActions, RunInOrderAndFailuresDoNotStopTheRest) {
    struct Case {
        const char* what;
        int actions;
        bool playable;
        QStringList log; // what the note saw, before the flashing
        int beeps;
    } cases[] = {
        {"popup alone comes to the front", alarm::kPopup, true, {"front"}, 0},
        {"popup with flash waits for the flashes", alarm::kPopup | alarm::kFlash, true, {}, 0},
        {"beep and read aloud", alarm::kBeep | alarm::kReadNote, true, {"read"}, 1},
        {"a missing sound says so and the rest still runs",
         alarm::kSound | alarm::kBeep | alarm::kReadNote,
         false,
         {"error: Can't play *.wav file.", "read"},
         1},
        {"everything", 0xff & ~alarm::kHardShutDown, true, {"read"}, 1},
    };
    for (const Case& c : cases) {
        Doubles doubles;
        doubles.playable = c.playable;
        LoggingNote note;
        AlarmRunner runner(note, &note);
        int beeps = 0;
        // The counter takes the place of the real beep, so the test is silent and can tell one
        // beep from two.
        runner.SetBeep([&beeps] { ++beeps; });
        // Stopping with no flash running must leave no trace in the log compared below.
        runner.StopFlash();
        runner.Perform(WithActions(c.actions));
        runner.StopFlash(); // the flashing has its own test
        EXPECT_EQ(note.log, c.log) << c.what;
        EXPECT_EQ(beeps, c.beeps) << c.what;
        const bool sound = c.actions & alarm::kSound;
        EXPECT_EQ(doubles.sounds.size(), sound ? 1u : 0u) << c.what;
        if (sound) {
            EXPECT_EQ(doubles.sounds[0]->played, QStringList{QStringLiteral("/tmp/alarm.wav")}) << c.what;
        }
        // A sound object is made even when it cannot play, so its existence proves nothing; the
        // runner must also report whether it is playing.
        EXPECT_EQ(runner.SoundPlaying(), sound && c.playable) << c.what;
        const bool run = c.actions & alarm::kRun;
        EXPECT_EQ(doubles.shell.opened.size(), run ? 1 : 0) << c.what;
    }
}

// Three flashes give three rounds of hide, show and front, so nine log entries, and one tray
// refresh for each hide and each show, six together. The log ends on "show" and "front", which
// leaves the note visible.
TEST(AlarmActions, FlashTogglesAndEndsVisible) {
    Doubles doubles;
    LoggingNote note;
    AlarmRunner runner(note, &note);
    AlarmRecord a = WithActions(alarm::kPopup | alarm::kFlash);
    a.remindFlashTimes = 3;
    runner.Perform(a);
    EXPECT_TRUE(runner.Flashing());
    // Runs the event loop until the flashing is over; without events the flash steps could not
    // happen.
    QTRY_VERIFY(!runner.Flashing());
    EXPECT_EQ(note.log,
              (QStringList{"hide", "show", "front", "hide", "show", "front", "hide", "show", "front"}));
    EXPECT_TRUE(note.shown);
    EXPECT_EQ(note.trayRefreshes, 6);

    // A click stops it where it stands.
    note.log.clear();
    runner.Perform(a);
    // Waits for the first step, so the stop falls in the middle of the flashing and not before it.
    QTRY_VERIFY(!note.log.isEmpty());
    runner.StopFlash();
    const QStringList seen = note.log;
    // Events go on during this wait, so a flash timer still alive would add to the log and fail
    // the comparison.
    QTest::qWait(20);
    EXPECT_EQ(note.log, seen);
    // Three flashes were asked for and the run was broken off, so some of the countdown must be
    // left.
    EXPECT_GT(runner.FlashCountdown(), 0);
}

TEST(AlarmActions, ShutDownAsksALittleLaterAndReportsARefusal) {
    struct Case {
        const char* what;
        int action;
        bool accepted;
        bool closing;
        // One entry for each request made to the power double: true for a hard shutdown, false for
        // a plain one, and empty when none may be made.
        std::vector<bool> requests;
        QStringList log;
    } cases[] = {
        {"plain", alarm::kShutDown, true, false, {false}, {}},
        {"hard skips the inhibitors", alarm::kHardShutDown, true, false, {true}, {}},
        {"refused", alarm::kShutDown, false, false, {false}, {"error: Can't shutdown Windows."}},
        {"the program ends first", alarm::kShutDown, true, true, {}, {}},
    };
    for (const Case& c : cases) {
        Doubles doubles;
        doubles.power.accepted = c.accepted;
        LoggingNote note;
        AlarmRunner runner(note, &note);
        runner.Perform(WithActions(c.action));
        // Perform must not shut down within the call itself; the request is due after the delay.
        EXPECT_TRUE(doubles.power.requests.empty()) << c.what;
        // Set after Perform and before the delay is over, so the case shows that closing is looked
        // at when the request is due, not when the alarm fires.
        note.closing = c.closing;
        // The extra 200 ms give the delayed request room to arrive on a slow machine.
        QTest::qWait(AlarmRunner::kShutDownDelayMs + 200);
        EXPECT_EQ(doubles.power.requests, c.requests) << c.what;
        EXPECT_EQ(note.log, c.log) << c.what;
    }
}

TEST(AlarmActions, OpenTargetNeverGoesThroughAShell) {
    Doubles doubles;
    test::TempFolder temp;
    const QString document = temp.File(QStringLiteral("list.txt"));
    // The file has to exist, because its path is expected to be opened as a document.
    QFile(document).open(QIODevice::WriteOnly);
    struct Case {
        QString target;
        bool ok;
        QStringList opened, started;
    } cases[] = {
        {QStringLiteral("https://example.invalid/a"),
         true,
         {QStringLiteral("https://example.invalid/a")},
         {}},
        {QStringLiteral("www.example.invalid"), true, {QStringLiteral("http://www.example.invalid")}, {}},
        {document, true, {document}, {}},
        {QStringLiteral("sh"),
         true,
         {},
         {QStandardPaths::findExecutable(QStringLiteral("sh")) + QStringLiteral("\n")}},
        {QStringLiteral("no-such-program-here"), false, {}, {}},
        {QStringLiteral("echo hi; touch /tmp/x"), false, {}, {}},
        {QStringLiteral("  "), false, {}, {}},
    };
    for (const Case& c : cases) {
        // The doubles serve all cases of this test, so what the case before recorded is cleared
        // first.
        doubles.shell.opened.clear();
        doubles.shell.started.clear();
        EXPECT_EQ(AlarmRunner::OpenTarget(c.target), c.ok) << c.target.toStdString();
        EXPECT_EQ(doubles.shell.opened, c.opened) << c.target.toStdString();
        EXPECT_EQ(doubles.shell.started, c.started) << c.target.toStdString();
    }
}

// --- the scheduler --------------------------------------------------------------

class CountingClient : public QObject, public IAlarmClient {
public:
    QObject* AlarmObject() override { return this; }
    // Just counts and sets no new time, so a client stays due after its check. The scheduler test
    // relies on that.
    void AlarmCheck() override { ++checks; }
    int checks = 0;
};

// Walks one scheduler through a timeline with a clock moved by hand. The scheduler is a shared
// instance, so the test removes its clients and the clock again at the end.
TEST(AlarmSchedulerTest, OneTimerForTheEarliestAndASecondBetweenPasses) {
    AlarmScheduler& s = AlarmScheduler::Instance();
    AlarmTime::Value now = 1000000;
    // The clock reads the local variable by reference, so changing now is all it takes to let time
    // pass.
    s.SetClock([&now] { return now; });
    CountingClient a, b, c;
    s.Set(&a, now + 50);
    s.Set(&b, now + 10);
    s.Set(&c, now + 10);
    EXPECT_EQ(s.NextWake(), now + 10);
    // b and c share the earliest moment, so both must go before the wake time moves on to a.
    s.Remove(&b);
    s.Remove(&c);
    EXPECT_EQ(s.NextWake(), now + 50);
    s.Set(&b, now + 10);

    now += 10;
    // The pass itself does not call the clients; their checks are queued and run in processEvents.
    s.Pass();
    QCoreApplication::processEvents();
    EXPECT_EQ(a.checks, 0);
    EXPECT_EQ(b.checks, 1);
    // Still due after its check: asked again a second later, not at once.
    EXPECT_EQ(s.NextWake(), now + 1);
    s.Set(&b, now + 3600);
    // The clock stands at 1000010 and a is due at 1000050, so the wait is 40 seconds; b, an hour
    // away, no longer matters.
    EXPECT_EQ(s.NextWake(), now + 40);

    // A client gone before its check is not called.
    {
        CountingClient gone;
        s.Set(&gone, now);
        s.Pass();
        // Removed after the pass has queued its check and before the events run, so the queued
        // call must find the client gone. It is destroyed at the end of this block.
        s.Remove(&gone);
    }
    QCoreApplication::processEvents();
    // The clock set back a day: the wait is from the new time, not the old pass.
    now -= 86400;
    s.Set(&c, now + 5);
    EXPECT_EQ(s.NextWake(), now + 5);
    s.Remove(&a);
    s.Remove(&b);
    s.Remove(&c);
    EXPECT_FALSE(s.NextWake());
    // Needed before the test returns, as the installed clock refers to a local variable.
    s.SetClock(nullptr);
}

TEST(WallClockTimerTest, FiresAtTheMomentOnTheCalendarClock) {
    WallClockTimer timer;
    int fired = 0;
    QObject::connect(&timer, &WallClockTimer::Fired, [&fired] { ++fired; });
    timer.ArmAt(QDateTime::currentSecsSinceEpoch() - 3600); // already past: at once
    // A moment in the past still fires through the event loop, not inside ArmAt, so the timer is
    // armed here and fires during the wait below.
    EXPECT_TRUE(timer.Armed());
    QTRY_COMPARE_WITH_TIMEOUT(fired, 1, 1000);
    EXPECT_FALSE(timer.Armed());

    const qint64 next = QDateTime::currentSecsSinceEpoch() + 1;
    timer.ArmAt(next);
    QTRY_COMPARE_WITH_TIMEOUT(fired, 2, 3000);
    // The moment is in whole seconds and the clock in milliseconds, hence the factor 1000. Firing
    // even slightly early would fail.
    EXPECT_GE(QDateTime::currentMSecsSinceEpoch(), next * 1000);

    timer.ArmAt(QDateTime::currentSecsSinceEpoch() + 1);
    timer.Disarm();
    // Waits half a second past the disarmed moment, so a timer that still fired would be counted.
    QTest::qWait(1500);
    EXPECT_EQ(fired, 2);
}

// --- a note's alarm ---------------------------------------------------------------

class Tray : public QObject, public MessageTarget {
public:
    Tray() {
        // Both messages go to one handler that notes their number, so a test can check which came,
        // how many and in what order.
        for (unsigned msg : {tray::kMsgDeleteNote, tray::kRefreshTrayIcon})
            Map(msg, [this, msg](WParam, LParam) {
                received.push_back(msg);
                return LResult{0};
            });
    }
    std::vector<unsigned> received;
};

// Opens one note from a fresh database in a temporary folder, with desktop, sound, shell, power
// and message boxes replaced and the scheduler's clock under the test's control. The usual course
// is SetAlarm, then Open, then Tick to let time pass.
class NoteAlarmTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousDesktop = Services::SetDesktop(&desktop);
        db = std::make_unique<CNotesDatabase>(temp.Path(), temp.File(QStringLiteral("sticker.dat")));
        db->Initialize();
        ASSERT_TRUE(db->LoadNotesText(DatabaseTemplates::DefaultNotesDatabase("X")));
        nid = db->AddNote(2, 1);
        AlarmScheduler::Instance().SetClock([this] { return now; });
    }
    void TearDown() override {
        // The note goes first, while the test clock and desktop it was working with are still
        // installed.
        note.reset();
        AlarmScheduler::Instance().SetClock(nullptr);
        Services::SetDesktop(previousDesktop);
    }
    // Makes the alarm due at the present test time, so Tick(0) after Open fires it. A count of 0
    // means no repetition and also clears the repeat flag.
    void SetAlarm(int actions, int count, int interval) {
        db->SetNoteAttribute(nid, attr::note::kIsReminder, alarm::Reminder);
        db->SetNoteAttribute(nid, attr::note::kRemindTime, static_cast<int>(now));
        db->SetNoteAttribute(nid, attr::note::kRemindAction, actions);
        db->SetNoteAttribute(nid, attr::note::kRemindRepeatTimes, count);
        db->SetNoteAttribute(nid, attr::note::kRemindRepeat, count != 0 ? 1 : 0);
        db->SetNoteAttribute(nid, attr::note::kRemindRepeatInterval, interval);
    }
    CNote* Open() {
        // Replaces a note opened earlier in the same test.
        note = std::make_unique<CNote>(*db, nid, &tray);
        note->InitFromRecord();
        note->ShowNote(true);
        return note.get();
    }
    // One scheduler pass and the checks it queued.
    void Tick(int seconds = 1) {
        // Tick(0) runs a pass without moving the clock, for an alarm that is already due.
        now += seconds;
        AlarmScheduler::Instance().Pass();
        QCoreApplication::processEvents();
    }
    int Attr(std::string_view name) { return db->GetNoteAttributeInt(nid, name); }

    // Fits a 32-bit int, whose largest value is 2147483647, so the casts to int when times are
    // stored lose nothing.
    AlarmTime::Value now = 1800000000;
    test::TempFolder temp;
    ScriptedMessages boxes;
    Doubles doubles;
    NullDesktop desktop;
    IDesktop* previousDesktop = nullptr;
    std::unique_ptr<CNotesDatabase> db;
    Tray tray;
    int nid = 0;
    // Declared last and so destroyed first, ahead of the database and the tray it was given.
    std::unique_ptr<CNote> note;
};

// With one repetition the count goes from 1 to 0 at the first firing and to -1 at the second. The
// value -1 marks the alarm as used up, and the check a second later switches it off.
TEST_F(NoteAlarmTest, FiringStoresTheNextTimeThenEndsTheAlarm) {
    SetAlarm(alarm::kBeep, 1, 3600);
    CNote* n = Open();
    n->Alarm()->Runner().SetBeep([] {});
    EXPECT_FALSE(n->TitleBar()->alarmButton->isHidden());
    EXPECT_EQ(AlarmScheduler::Instance().NextWake(), now);

    Tick(0);
    // The next time is stored at the firing itself: one interval, 3600 seconds, after the first.
    EXPECT_EQ(Attr(attr::note::kRemindTime), now + 3600);
    EXPECT_EQ(Attr(attr::note::kRemindRepeatTimes), 0);
    EXPECT_EQ(Attr(attr::note::kIsReminder), alarm::Reminder);
    EXPECT_EQ(AlarmScheduler::Instance().NextWake(), now + 3600);

    Tick(3600); // the last firing
    EXPECT_EQ(Attr(attr::note::kRemindRepeatTimes), -1);
    Tick(); // and a second later the alarm ends without actions
    EXPECT_EQ(Attr(attr::note::kIsReminder), 0);
    EXPECT_TRUE(n->TitleBar()->alarmButton->isHidden());
    EXPECT_FALSE(AlarmScheduler::Instance().NextWake());
    EXPECT_TRUE(n->TitleBar()->InfoTip().endsWith(QStringLiteral("next alarm: NOT ACTIVATED")));
}

TEST_F(NoteAlarmTest, AFailedActionKeepsTheAlarmForItsNextTime) {
    SetAlarm(alarm::kSound | alarm::kRun, alarm::kConstantly, 60);
    db->SetNoteAttribute(nid, attr::note::kRemindWav, "/nonexistent/alarm.wav");
    db->SetNoteAttribute(nid, attr::note::kRemindExe, "/nonexistent/program");
    doubles.playable = false;
    Open();
    Tick(0);
    QCoreApplication::processEvents();
    // The sound comes before the program, and its failure does not keep the second message from
    // appearing.
    EXPECT_EQ(boxes.Texts(),
              (QStringList{"Can't play *.wav file.", "Can't start program / open file or url."}));
    ASSERT_FALSE(boxes.Shown().isEmpty());
    EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes.Shown()[0].frame, QStringLiteral("Zarpine"));
    EXPECT_EQ(boxes.Shown()[0].icon, picture::kExclamation);
    EXPECT_EQ(Attr(attr::note::kIsReminder), alarm::Reminder);
    // A constant alarm is not counted down: the stored count is the same after the firing.
    EXPECT_EQ(Attr(attr::note::kRemindRepeatTimes), alarm::kConstantly);
    EXPECT_EQ(Attr(attr::note::kRemindTime), now + 60);
    EXPECT_FALSE(note->ModalOpen());
}

TEST_F(NoteAlarmTest, NothingFiresWhileClosingOrWithoutActions) {
    SetAlarm(alarm::kPopup, 0, 0);
    CNote* n = Open();
    n->SetClosing();
    Tick(0);
    // A firing would have taken the count from 0 to -1, as the test above shows, so an unchanged 0
    // means that nothing fired.
    EXPECT_EQ(Attr(attr::note::kRemindRepeatTimes), 0);
    note.reset();

    // Marked as a reminder and already due, but with no action bits, so the note must not be
    // scheduled at all.
    SetAlarm(0, 0, 0);
    Open();
    EXPECT_FALSE(AlarmScheduler::Instance().NextWake());
}

TEST_F(NoteAlarmTest, RemoveAlarmClearsItButDoesNotSave) {
    SetAlarm(alarm::kPopup | alarm::kFlash, 0, 0);
    CNote* n = Open();
    // Performed directly, without the scheduler, to have the note flashing when the button is
    // clicked.
    n->Alarm()->Runner().Perform(n->Alarm()->Record());
    EXPECT_TRUE(n->Alarm()->Runner().Flashing());
    // One click has to do two things: stop the flashing and take the alarm off the note and the
    // schedule.
    n->TitleBar()->alarmButton->click();
    EXPECT_FALSE(n->Alarm()->Runner().Flashing());
    EXPECT_EQ(Attr(attr::note::kIsReminder), 0);
    EXPECT_EQ(Attr(attr::note::kRemindAction), alarm::kPopup | alarm::kFlash); // only isReminder is written
    EXPECT_TRUE(n->TitleBar()->alarmButton->isHidden());
    EXPECT_FALSE(AlarmScheduler::Instance().NextWake());
}

TEST_F(NoteAlarmTest, AnExpiredNoteAsksTheTrayToDeleteIt) {
    db->SetNoteAttribute(nid, attr::note::kExpireTime, static_cast<int>(now + 5));
    Open();
    EXPECT_EQ(AlarmScheduler::Instance().NextWake(), now + 5);
    // Four of the five seconds pass, so the note has not expired; the next Tick reaches the moment
    // exactly.
    Tick(4);
    EXPECT_TRUE(tray.received.empty());
    Tick(1);
    // The note asks instead of deleting itself, and the tray must get that one message and no
    // other.
    EXPECT_EQ(tray.received, std::vector<unsigned>{tray::kMsgDeleteNote});
}

// Opens the dialog twice: first to set a moment, then to see it shown again and clear it. Each
// function pushed to the script plays the user for one dialog.
TEST_F(NoteAlarmTest, ExpiryDialogWritesTheMomentOrNothing) {
    test::ScriptedDialogs dialogs;
    CNote* n = Open();
    const QDateTime when(QDate(2031, 5, 17), QTime(14, 30, 15));
    dialogs.script.push_back([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Note Expire"));
        // A note without expiry opens with the date disabled; ticking the box must enable it.
        EXPECT_FALSE(Control<QDateEdit>(d, CNoteExpire::kDate)->isEnabled());
        Control<QCheckBox>(d, CNoteExpire::kExpireOn)->setChecked(true);
        EXPECT_TRUE(Control<QDateEdit>(d, CNoteExpire::kDate)->isEnabled());
        Control<QDateEdit>(d, CNoteExpire::kDate)->setDate(when.date());
        Control<QTimeEdit>(d, CNoteExpire::kTime)->setTime(when.time());
        d.accept();
        return d.result();
    });
    // Returns after the scripted dialog has finished, so the stored value can be checked right
    // away.
    SendMessage(n, notecmd::kExpiration);
    EXPECT_EQ(Attr(attr::note::kExpireTime), when.toSecsSinceEpoch());
    EXPECT_FALSE(n->TitleBar()->expiryButton->isHidden());
    EXPECT_EQ(AlarmScheduler::Instance().NextWake(), when.toSecsSinceEpoch());

    dialogs.script.push_back([&](QDialog& d) {
        EXPECT_TRUE(Control<QCheckBox>(d, CNoteExpire::kExpireOn)->isChecked());
        EXPECT_EQ(Control<QDateEdit>(d, CNoteExpire::kDate)->date(), when.date());
        Control<QCheckBox>(d, CNoteExpire::kExpireOn)->setChecked(false);
        d.accept();
        return d.result();
    });
    SendMessage(n, notecmd::kExpiration);
    // Zero stands for no expiry, and the button in the title bar goes with it.
    EXPECT_EQ(Attr(attr::note::kExpireTime), 0);
    EXPECT_TRUE(n->TitleBar()->expiryButton->isHidden());
}

// --- the alarm dialog -------------------------------------------------------------

TEST_F(NoteAlarmTest, AlarmDialogStoresWhatOkSays) {
    test::ScriptedDialogs dialogs;
    CNote* n = Open();
    using Step = std::function<void(QDialog&)>;
    const auto check = [](QDialog& d, int id, bool on) { Control<QCheckBox>(d, id)->setChecked(on); };
    const auto number = [](QDialog& d, int id, int v) { Control<QSpinBox>(d, id)->setValue(v); };
    // The cases share one note and build on each other: each dialog opens with what the one before
    // stored. Their order therefore matters, and a new case changes the starting point of those
    // after it.
    struct Case {
        const char* what;
        Step edit;
        int isReminder, action, repeat, count;
    } cases[] = {
        {"a new alarm pops up and flashes", [&](QDialog& d) { check(d, CReminder::kAlarmOn, true); }, 1,
         alarm::kPopup | alarm::kFlash, 0, 0},
        {"alarm off clears the actions",
         [&](QDialog& d) {
             // The alarm is still on from the first case, so beep is added to a live alarm before
             // it is switched off, and the stored actions must still come out as 0.
             check(d, CReminder::kBeep, true);
             check(d, CReminder::kAlarmOn, false);
         },
         0, 0, 0, 0},
        {"a count of 3 with no interval is no repetition",
         [&](QDialog& d) {
             // The case before stored no actions, so switching the alarm on brings back popup and
             // flash, as for a new one.
             check(d, CReminder::kAlarmOn, true);
             check(d, CReminder::kRepeat, true);
             number(d, CReminder::kCount, 3);
             for (int id : {CReminder::kDays, CReminder::kHours, CReminder::kMinutes, CReminder::kSeconds})
                 number(d, id, 0);
         },
         1, alarm::kPopup | alarm::kFlash, 0, 0},
        {"constantly is 9999",
         [&](QDialog& d) {
             check(d, CReminder::kRepeat, true);
             // Clicked as a user would, so the dialog reacts and disables the count, which has no
             // meaning for a constant alarm.
             Control<QRadioButton>(d, CReminder::kConstantly)->click();
             EXPECT_FALSE(Control<QSpinBox>(d, CReminder::kCount)->isEnabled());
             number(d, CReminder::kMinutes, 5);
         },
         1, alarm::kPopup | alarm::kFlash, 1, alarm::kConstantly},
        {"constantly comes back and hard shut down is both boxes",
         [&](QDialog& d) {
             EXPECT_TRUE(Control<QRadioButton>(d, CReminder::kConstantly)->isChecked());
             EXPECT_FALSE(Control<QSpinBox>(d, CReminder::kCount)->isEnabled());
             check(d, CReminder::kShutDown, true);
             // Both boxes are ticked, and the expected value for them is kHardShutDown; the next
             // case checks that this value ticks both again.
             check(d, CReminder::kHardShutDown, true);
         },
         1, alarm::kPopup | alarm::kFlash | alarm::kHardShutDown, 1, alarm::kConstantly},
        {"hard shut down survives an unchanged OK",
         [&](QDialog& d) {
             EXPECT_TRUE(Control<QCheckBox>(d, CReminder::kShutDown)->isChecked());
             EXPECT_TRUE(Control<QCheckBox>(d, CReminder::kHardShutDown)->isChecked());
         },
         1, alarm::kPopup | alarm::kFlash | alarm::kHardShutDown, 1, alarm::kConstantly},
    };
    for (const Case& c : cases) {
        dialogs.script.push_back([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Alarm settings"));
            // The note must count as having a modal dialog just while this runs; the check after
            // the message expects it to be over.
            EXPECT_TRUE(n->ModalOpen());
            c.edit(d);
            static_cast<CReminder&>(d).accept();
            return d.result();
        });
        SendMessage(n, notecmd::kAlarmSet);
        EXPECT_EQ(Attr(attr::note::kIsReminder), c.isReminder) << c.what;
        EXPECT_EQ(Attr(attr::note::kRemindAction), c.action) << c.what;
        EXPECT_EQ(Attr(attr::note::kRemindRepeat), c.repeat) << c.what;
        EXPECT_EQ(Attr(attr::note::kRemindRepeatTimes), c.count) << c.what;
        EXPECT_EQ(n->TitleBar()->alarmButton->isHidden(), c.isReminder == 0) << c.what;
        EXPECT_FALSE(n->ModalOpen()) << c.what;
    }
    // None of these settings may bring up a message box, not even the repetition without an
    // interval.
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// Presses OK three times in one dialog: first with actions that lack a path, then with none left
// and the answer "No", and last with the answer "Yes".
TEST_F(NoteAlarmTest, AlarmDialogChecksTheActionsBeforeClosing) {
    test::ScriptedDialogs dialogs;
    CNote* n = Open();
    bool closedByOk = false;
    dialogs.script.push_back([&](QDialog& d) {
        auto& r = static_cast<CReminder&>(d);
        Control<QCheckBox>(d, CReminder::kAlarmOn)->setChecked(true);
        // Popup and flash come ticked with a new alarm, so they are cleared to leave just the two
        // actions that need a path.
        for (int id : {CReminder::kPopup, CReminder::kFlash})
            Control<QCheckBox>(d, id)->setChecked(false);
        Control<QCheckBox>(d, CReminder::kSound)->setChecked(true);
        Control<QCheckBox>(d, CReminder::kRun)->setChecked(true);
        r.accept(); // no path for either: both are dropped, the dialog stays
        // No result has been set yet, which shows that accept did not close the dialog.
        EXPECT_EQ(d.result(), 0);
        EXPECT_FALSE(Control<QCheckBox>(d, CReminder::kSound)->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(d, CReminder::kRun)->isChecked());
        r.accept(); // now no action: "No" keeps it open
        EXPECT_EQ(d.result(), 0);
        // Added just before the third OK. Any earlier and the second OK would have used it up.
        boxes.AddAnswer(true);
        r.accept(); // "Yes" closes it as Cancel does
        closedByOk = d.result() == QDialog::Accepted;
        return d.result();
    });
    SendMessage(n, notecmd::kAlarmSet);
    EXPECT_FALSE(closedByOk);
    // Two messages about missing paths from the first OK, then the same question twice, once for
    // "No" and once for "Yes".
    EXPECT_EQ(boxes.Texts(),
              (QStringList{"Select *.wav file for alarm.", "Select program/file/url for alarm.",
                           "You have chosen no action. Alarm is not set.",
                           "You have chosen no action. Alarm is not set."}));
    EXPECT_EQ(Attr(attr::note::kIsReminder), 0);
    EXPECT_EQ(Attr(attr::note::kRemindAction), 0);
}

TEST_F(NoteAlarmTest, AlarmDialogShowsTheStoredAlarm) {
    // 90061 seconds are 86400 + 3600 + 60 + 1, so days, hours, minutes and seconds must each show
    // 1.
    SetAlarm(alarm::kBeep, 5, 90061);
    db->SetNoteAttribute(nid, attr::note::kRemindFlashInterval, 0);
    test::ScriptedDialogs dialogs;
    CNote* n = Open();
    dialogs.script.push_back([&](QDialog& d) {
        EXPECT_TRUE(Control<QCheckBox>(d, CReminder::kAlarmOn)->isChecked());
        EXPECT_TRUE(Control<QCheckBox>(d, CReminder::kBeep)->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(d, CReminder::kPopup)->isChecked());
        EXPECT_EQ(Control<QSpinBox>(d, CReminder::kCount)->value(), 5);
        EXPECT_EQ(Control<QSpinBox>(d, CReminder::kDays)->value(), 1);
        EXPECT_EQ(Control<QSpinBox>(d, CReminder::kHours)->value(), 1);
        EXPECT_EQ(Control<QSpinBox>(d, CReminder::kMinutes)->value(), 1);
        EXPECT_EQ(Control<QSpinBox>(d, CReminder::kSeconds)->value(), 1);
        // A stored flash interval of 0 is not shown as it is; the dialog offers 500 instead.
        EXPECT_EQ(Control<QSpinBox>(d, CReminder::kFlashInterval)->value(), 500);
        EXPECT_EQ(Control<QLabel>(d, CReminder::kNextAlarm)->text(), AlarmTime::Format(now));
        EXPECT_FALSE(Control<QRadioButton>(d, CReminder::kSchedulerMode)->isEnabled());
        EXPECT_FALSE(Control<QWidget>(d, CReminder::kStop)->isEnabled());
        // The stored alarm beeps but plays no sound file, so the path field stays disabled.
        EXPECT_FALSE(Control<QWidget>(d, CReminder::kSoundPath)->isEnabled());
        // The alarm waits while its dialog is open.
        EXPECT_FALSE(AlarmScheduler::Instance().NextWake());
        return int{QDialog::Rejected};
    });
    SendMessage(n, notecmd::kAlarmSet);
    EXPECT_EQ(Attr(attr::note::kRemindAction), alarm::kBeep);
    // After a cancel the alarm is back on the schedule at its old time, with its stored actions
    // unchanged.
    EXPECT_EQ(AlarmScheduler::Instance().NextWake(), now);
}

} // namespace
