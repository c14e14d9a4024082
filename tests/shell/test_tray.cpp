/*
 * Drives the tray window from start-up to exit through direct calls, window messages and menu
 * commands, and checks the result in the note windows, in the records and in the file read back
 * from disk. TrayTest begins with a tray already started on an empty database. The start-up and
 * auto-save tests build CTrayWnd themselves, because they need a second start on the same file or
 * a registry value set before StartUp. Boxes are scripted and the registry is kept in memory.
 * Modal dialogs are closed by a zero timer queued before the command that opens them.
 */
#include "shell/CTrayWnd.h"

#include "notes/CBody.h"
#include "notes/CNote.h"
#include "notes/CThread.h"
#include "notes/NoteCommands.h"
#include "notes/TrayMessages.h"
#include "platform/MemoryRegistry.h"
#include "platform/RecordingShellOpen.h"
#include "platform/ScriptedMessages.h"
#include "platform/Services.h"
#include "shell/CAboutDlg.h"
#include "shell/CTrayMenu.h"
#include "shell/NoteArrangement.h"
#include "shell/TrayMenuStyle.h"
#include "storage/CNotesDatabase.h"
#include "storage/Markup.h"

#include "storage/RecordNames.h"
#include "support/FirstRunAnswer.h"
#include "support/StartedTray.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

class TrayTest : public test::StartedTray {
protected:
    // Separators come out as a dash, so both the count and the positions in the list show how the
    // popup is divided.
    QStringList Texts(QMenu* popup) {
        QStringList texts;
        for (QAction* a : popup->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }
};

} // namespace

TEST_F(TrayTest, MenuWithoutNotes) {
    // The popups are read after this call, which fills them from the notes of the moment. A test
    // that adds notes calls it again before looking.
    tray->PrepareTrayMenu();
    EXPECT_TRUE(tray->Menu()->GotoPopup()->actions().isEmpty());
    // An empty popup is not offered: once shown empty it would never open again.
    EXPECT_FALSE(tray->Menu()->GotoPopup()->menuAction()->isEnabled());
    EXPECT_EQ(Texts(tray->Menu()->ShowHidePopup()),
              (QStringList{QStringLiteral("Show all\tAlt + Ctrl + S"),
                           QStringLiteral("Hide all\tAlt + Ctrl + H")}));
    EXPECT_EQ(tray->Menu()->ItemOf(310)->text, QStringLiteral("Exit   -   Alt + Ctrl + E"));
    EXPECT_EQ(tray->Menu()->ItemOf(308)->text, QStringLiteral("Help   -   Alt + Ctrl + F1"));
    EXPECT_TRUE(tray->Menu()->Items().front().header);
    EXPECT_EQ(tray->TrayTip(), QStringLiteral("Kestrane Zarpine\r\nTotal: 0\r\nShown: 0\r\nHidden: 0"));
}

TEST_F(TrayTest, NewNotesAreSavedShownAndListed) {
    tray->CreateNewNote(1);
    tray->CreateNewNote(1);
    ASSERT_EQ(tray->NoteThreads().size(), 2u);
    EXPECT_TRUE(boxes.Shown().isEmpty());
    const int nid = tray->NoteThreads()[0]->Nid();
    EXPECT_EQ(db.GetNoteAttributeInt(nid, attr::note::kUid), 2); // the guest at security level Low
    EXPECT_NE(db.GetNoteAttributeUnsigned(nid, attr::note::kTitleBackColor), 0xffffffu);
    EXPECT_FALSE(db.GetNoteAttribute(nid, attr::note::kTitle).empty());
    EXPECT_EQ(tray->TrayTip(), QStringLiteral("Kestrane Zarpine\r\nTotal: 2\r\nShown: 2\r\nHidden: 0"));
    // Reads the file, not the records in memory, so it shows that creating a note saves the
    // database without a further call.
    EXPECT_EQ(Reload()->ListNotes().size(), 2u);

    tray->PrepareTrayMenu();
    EXPECT_EQ(tray->Menu()->GotoPopup()->actions().size(), 2);
    EXPECT_TRUE(tray->Menu()->GotoPopup()->menuAction()->isEnabled());
    const QStringList showHide = Texts(tray->Menu()->ShowHidePopup());
    // The two commands for all notes, one separator and one entry for each of the two notes: 2 + 1
    // + 2 = 5. Without notes the popup has just the first two.
    ASSERT_EQ(showHide.size(), 5);
    EXPECT_EQ(showHide[2], QStringLiteral("-"));

    tray->HideAllNotes();
    EXPECT_TRUE(tray->HiddenIcon());
    EXPECT_EQ(tray->TrayTip(), QStringLiteral("Kestrane Zarpine\r\nTotal: 2\r\nShown: 0\r\nHidden: 2"));
    EXPECT_EQ(db.GetNoteAttributeInt(nid, attr::note::kIsHidden), 1);
    tray->OnCommand(60000); // Show/Hide of the first note
    EXPECT_TRUE(tray->NoteThreads()[0]->Note()->isVisible());
    EXPECT_EQ(tray->TrayTip(), QStringLiteral("Kestrane Zarpine\r\nTotal: 2\r\nShown: 1\r\nHidden: 1"));
}

TEST_F(TrayTest, MaxNotesCountsOnlyNotesOutsideTheBin) {
    // The limit is set for user 2, the owner new notes get here. The first note fills it, so the
    // second call opens the box and adds no thread.
    db.SetUserAttribute(2, attr::user::kMaxNotes, 1);
    tray->CreateNewNote(1);
    tray->CreateNewNote(1);
    EXPECT_EQ(tray->NoteThreads().size(), 1u);
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Attention"));
    EXPECT_EQ(boxes.Shown()[0].text,
              QStringLiteral("You can't make more notes.\nMax number of notes id limited.'"));

    // Deleting with the bin on moves the note there; it no longer counts.
    SendMessage(tray.get(), tray::kMsgDeleteNoteId, static_cast<WParam>(tray->NoteThreads()[0]->Nid()), 0);
    EXPECT_TRUE(tray->NoteThreads().empty());
    EXPECT_EQ(db.ListDeletedNotes().size(), 1u);
    // The bin still holds the first note, yet the limit of 1 leaves room again because only notes
    // outside it are counted.
    tray->CreateNewNote(1);
    EXPECT_EQ(tray->NoteThreads().size(), 1u);
}

TEST_F(TrayTest, MessagesForUnknownNotesSayWhat) {
    // No note has the id 4711, as the fixture starts without notes. The boxes are cleared on every
    // pass, so each message has to bring up exactly one box of its own.
    for (unsigned msg : {tray::kMsgShowNote, tray::kMsgHideNote, tray::kMsgDeleteNoteId}) {
        boxes.Clear();
        SendMessage(tray.get(), msg, 4711, 0);
        ASSERT_EQ(boxes.Texts(),
                  QStringList{QStringLiteral("Unable to find address of Note in threads list")})
            << msg;
        EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Error"));
    }
}

TEST_F(TrayTest, ExitStoresTheTypedBodyAndPlaceBeforeSaving) {
    tray->CreateNewNote(1);
    // Taken before the exit, which removes the threads. The note pointer below must not be used
    // after that either.
    const int nid = tray->NoteThreads()[0]->Nid();
    CNote* note = tray->NoteThreads()[0]->Note();
    // The text goes into the body widget and the move changes only the window. Neither is written
    // to the records here, so the exit has to collect both before it saves.
    note->Body()->insertPlainText(QStringLiteral("typed before exit"));
    note->move(321, 123);
    tray->ExitProgram();
    EXPECT_TRUE(tray->NoteThreads().empty());
    const auto saved = Reload();
    EXPECT_NE(saved->GetNoteBody(nid).find("typed before exit"), std::string::npos);
    EXPECT_EQ(saved->GetNoteAttributeInt(nid, attr::note::kXPos), 321);
    EXPECT_EQ(saved->GetNoteAttributeInt(nid, attr::note::kYPos), 123);
}

TEST_F(TrayTest, DuplicateCopiesTheNoteButNotItsPasswordFlag) {
    tray->CreateNewNote(1);
    const int source = tray->NoteThreads()[0]->Nid();
    db.SetNoteAttribute(source, attr::note::kIsPassNote, 1);
    db.SetNoteAttribute(source, attr::note::kTime, 12345);
    // The source id travels in the last parameter here, while kMsgDeleteNoteId takes its id in the
    // first one.
    SendMessage(tray.get(), tray::kMsgDuplicateNote, 0, source);
    ASSERT_EQ(tray->NoteThreads().size(), 2u);
    const int copy = tray->NoteThreads()[1]->Nid();
    EXPECT_EQ(db.GetNoteAttributeInt(copy, attr::note::kTime), 12345);
    EXPECT_EQ(db.GetNoteAttributeInt(copy, attr::note::kIsPassNote), 0);
    EXPECT_EQ(db.GetNoteAttribute(copy, attr::note::kTitle), db.GetNoteAttribute(source, attr::note::kTitle));
}

TEST_F(TrayTest, AReceivedNoteStaysMarkedButItsDuplicateIsTheUsersOwn) {
    // Added to the database directly, so the source gets no thread. The duplicate is therefore the
    // first and only entry in the thread list.
    const int source = db.AddNote(2, db.GetDefaultGroup(), NoteOrigin::Received);
    SendMessage(tray.get(), tray::kMsgDuplicateNote, 0, source);
    ASSERT_EQ(tray->NoteThreads().size(), 1u);
    const int copy = tray->NoteThreads()[0]->Nid();
    EXPECT_FALSE(db.IsNoteReceived(copy));
    // Both marks are checked again after a save and a reload, since the difference has to survive
    // in the file.
    ASSERT_TRUE(db.SaveNotesDatabase());
    const auto saved = Reload();
    EXPECT_TRUE(saved->IsNoteReceived(source));
    EXPECT_FALSE(saved->IsNoteReceived(copy));
}

// Two starts of the program on one installation.
class TrayStart : public ::testing::Test {
protected:
    // The registry and the folder live as long as the fixture, so every tray a test starts finds
    // the same data path and with it the same database.
    TrayStart() {
        registry.WriteString(RegistryScope::Machine, kZarpineKey, kDatPathValue,
                             temp.File(QStringLiteral("s.dat")));
    }
    test::TempFolder temp;
    ScriptedMessages boxes;
    MemoryRegistry registry;
};

TEST_F(TrayStart, NotesComeBackByShowNotesModeAndAbsurdGeometryStaysUsable) {
    int shown = 0;
    int hidden = 0;
    int huge = 0;
    {
        // The inner scope destroys the first tray and its database before the second start opens
        // the same file.
        CNotesDatabase db;
        CTrayWnd tray(registry, db);
        tray.SetReceiving(false);
        // Answers the first-run setup of the first start. The second start finds a database and
        // runs without it.
        test::AnsweredFirstRun setup;
        ASSERT_EQ(tray.StartUp(), CTrayWnd::kStartRun);
        tray.CreateNewNote(1);
        tray.CreateNewNote(1);
        tray.CreateNewNote(1);
        shown = tray.NoteThreads()[0]->Nid();
        hidden = tray.NoteThreads()[1]->Nid();
        huge = tray.NoteThreads()[2]->Nid();
        tray.NoteThreads()[1]->Note()->ShowNote(false);
        tray.ExitProgram();
        // Changed after ExitProgram, because the exit stores the window's real geometry and would
        // overwrite these values. They then need a save of their own.
        db.SetNoteAttribute(huge, attr::note::kXPos, -1000000000);
        db.SetNoteAttribute(huge, attr::note::kWidth, 1000000000);
        db.SetNoteAttribute(huge, attr::note::kHeight, -5);
        db.SaveNotesDatabase();
    }
    CNotesDatabase db;
    CTrayWnd tray(registry, db);
    tray.SetReceiving(false);
    ASSERT_EQ(tray.StartUp(), CTrayWnd::kStartRun);
    ASSERT_EQ(tray.NoteThreads().size(), 3u);
    EXPECT_TRUE(tray.FindNoteThread(shown)->Note()->isVisible());
    EXPECT_FALSE(tray.FindNoteThread(hidden)->Note()->isVisible());
    const QRect r = tray.FindNoteThread(huge)->Note()->geometry();
    // The stored x of -1000000000 has to come back as 0 or more, the width of 1000000000 as at
    // most 4096 and the height of -5 as at least 16.
    EXPECT_GE(r.x(), 0);
    EXPECT_LE(r.width(), 4096);
    EXPECT_GE(r.height(), 16);
    EXPECT_EQ(db.GetNoteAttributeInt(huge, attr::note::kWidth),
              r.width()); // the record keeps what the window can take
}

TEST_F(TrayStart, ANoteWithADamagedIdIsReportedOnceAndGetsNoWindow) {
    std::vector<int> nids;
    {
        CNotesDatabase db;
        CTrayWnd tray(registry, db);
        tray.SetReceiving(false);
        test::AnsweredFirstRun setup;
        ASSERT_EQ(tray.StartUp(), CTrayWnd::kStartRun);
        for (int i = 0; i < 3; ++i)
            tray.CreateNewNote(1);
        // The ids are collected while the threads still exist, since the exit empties the list.
        for (const auto& thread : tray.NoteThreads())
            nids.push_back(thread->Nid());
        tray.ExitProgram();
        // Two notes whose ids are not numbers.
        std::string text = db.NotesText();
        for (const int damaged : {nids[0], nids[1]}) {
            // Searches for the whole attribute with its name, not the bare number, which could
            // turn up anywhere in the text. The first note's id becomes abc, the second's becomes
            // empty, and the third note stays intact for comparison.
            const std::string id = Markup::AttributeText("nid", std::to_string(damaged));
            const std::size_t at = text.find(id);
            ASSERT_NE(at, std::string::npos);
            text.replace(at, id.size(), Markup::AttributeText("nid", damaged == nids[0] ? "abc" : ""));
        }
        ASSERT_TRUE(db.LoadNotesText(text));
        ASSERT_TRUE(db.SaveNotesDatabase());
    }
    // Drops whatever the first start and the damaging steps showed, so the count of two below
    // belongs to the second start alone.
    boxes.Clear();
    CNotesDatabase db;
    CTrayWnd tray(registry, db);
    tray.SetReceiving(false);
    ASSERT_EQ(tray.StartUp(), CTrayWnd::kStartRun);
    // Lets queued work run before the boxes are counted, so a report that arrives late, or a
    // second one for the same note, is seen too.
    QCoreApplication::processEvents();
    ASSERT_EQ(tray.NoteThreads().size(), 1u);
    EXPECT_EQ(tray.NoteThreads()[0]->Nid(), nids[2]);
    ASSERT_NE(tray.NoteThreads()[0]->Note(), nullptr);
    // One box per damaged note, with the record operation's own text.
    EXPECT_EQ(boxes.Texts(), QStringList(2, QStringLiteral("Unable to get Note Attributes")));
    for (const auto& box : boxes.Shown())
        EXPECT_EQ(box.kind, ScriptedMessages::Kind::System);
}

TEST_F(TrayTest, CascadeAndMinimizeAllPlaceTheNotesInRegistryOrder) {
    tray->CreateNewNote(1);
    tray->CreateNewNote(1);
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    // The expected places come from the same layout function with the same size and count. The
    // test thus checks that the tray applies them in thread order and stores them, not the layout
    // arithmetic itself.
    const auto cascade = NoteArrangement::Cascade(desktop.size(), 2);
    ASSERT_TRUE(cascade);
    tray->Cascade();
    for (int i = 0; i < 2; ++i) {
        const int nid = tray->NoteThreads()[static_cast<size_t>(i)]->Nid();
        // The layout knows only the size of the area and counts from its corner, so the result is
        // moved to where the available area begins on the screen, for example below a panel at the
        // top.
        const QRect expected = (*cascade)[static_cast<size_t>(i)].translated(desktop.topLeft());
        EXPECT_EQ(tray->NoteThreads()[static_cast<size_t>(i)]->Note()->geometry(), expected);
        EXPECT_EQ(db.GetNoteAttributeInt(nid, attr::note::kXPos), expected.x());
        EXPECT_EQ(db.GetNoteAttributeInt(nid, attr::note::kHeight), expected.height());
    }
    const int heightBefore = db.GetNoteAttributeInt(tray->NoteThreads()[1]->Nid(), attr::note::kHeight);
    tray->MinimizeAll();
    const auto minimized = NoteArrangement::MinimizeAll(desktop.size(), 2);
    ASSERT_TRUE(minimized);
    for (int i = 0; i < 2; ++i) {
        const CNote* note = tray->NoteThreads()[static_cast<size_t>(i)]->Note();
        const QRect expected = (*minimized)[static_cast<size_t>(i)].translated(desktop.topLeft());
        // Position and width are compared with the layout, but the height is left to the collapse,
        // which the checks after the loop cover.
        EXPECT_EQ(note->pos(), expected.topLeft()) << i;
        EXPECT_EQ(note->width(), expected.width()) << i;
    }
    const CNote* second = tray->NoteThreads()[1]->Note();
    EXPECT_FALSE(second->BodyShown());
    EXPECT_EQ(second->height(), second->TitleHeight() + 6); // the title bar and the sizing border
    EXPECT_EQ(db.GetNoteAttributeInt(second->Nid(), attr::note::kHeight),
              heightBefore); // collapsing keeps the height
}

TEST(TrayMenuStyle, EntrySizes) {
    TrayMenuStyle style;
    QStyleOptionMenuItem item;
    item.font = QApplication::font();
    item.state = QStyle::State_Enabled;
    item.menuItemType = QStyleOptionMenuItem::Normal;
    struct Case {
        QString text;
        QStyleOptionMenuItem::MenuItemType type;
        bool enabled;
        int height;
    };
    const QString longText(60, QLatin1Char('W'));
    // The cases give text, entry type, enabled state and expected height. The header differs from
    // an ordinary entry by having no text and being disabled, and that alone makes it 25 high
    // instead of 20.
    for (const Case& c : {Case{QStringLiteral("Exit"), QStyleOptionMenuItem::Normal, true, 20},
                          Case{QString(), QStyleOptionMenuItem::Normal, false, 25}, // the header
                          Case{QString(), QStyleOptionMenuItem::Separator, true, 6},
                          Case{longText, QStyleOptionMenuItem::SubMenu, true, 20}}) {
        item.text = c.text;
        item.menuItemType = c.type;
        item.state = c.enabled ? QStyle::State_Enabled : QStyle::State_None;
        const QSize size = style.sizeFromContents(QStyle::CT_MenuItem, &item, QSize(), nullptr);
        EXPECT_EQ(size.height(), c.height) << c.text.toStdString();
        const int text = QFontMetrics(item.font).horizontalAdvance(c.text);
        // The text column is at least 100 wide. An entry without text has an advance of 0 and so
        // comes to 20 + 25 + 100 = 145 plus the padding, and a text wider than 100 adds its own
        // advance instead.
        EXPECT_EQ(size.width(), 20 + 25 + std::max(100, text) + TrayMenuStyle::kTextPadding)
            << c.text.toStdString();
    }
}

TEST_F(TrayTest, SendNoteOpensTheSendDialogBetweenModalMarks) {
    tray->CreateNewNote(1);
    CNote* note = tray->NoteThreads()[0]->Note();
    QString shown;
    bool modalWhileOpen = false;
    // SendMessage does not return while the modal dialog is open, so the dialog has to be examined
    // and closed from inside its own event loop. A zero timer queued now fires there, and reject()
    // lets the call below finish.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = dialog->windowTitle();
            modalWhileOpen = note->ModalOpen();
            dialog->reject();
        }
    });
    SendMessage(note, notecmd::kSendNote);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(modalWhileOpen);
    EXPECT_FALSE(note->ModalOpen());
}

TEST(TrayAutoSave, TheInstallationsSecondsReplaceTheMinutesOfTheDatabase) {
    test::TempFolder temp;
    ScriptedMessages boxes;
    MemoryRegistry registry;
    registry.WriteString(RegistryScope::Machine, kZarpineKey, kDatPathValue,
                         temp.File(QStringLiteral("s.dat")));
    // One second between saves, set before StartUp so that the tray finds it when it starts.
    registry.WriteString(RegistryScope::Machine, kZarpineKey, kAutoSaveSecondsValue, QStringLiteral("1"));
    CNotesDatabase db;
    CTrayWnd tray(registry, db);
    tray.SetReceiving(false);
    test::AnsweredFirstRun setup;
    ASSERT_EQ(tray.StartUp(), CTrayWnd::kStartRun);
    ASSERT_GE(db.GetPropertyInt(attr::prop::kAutoSave),
              1); // whole minutes: nothing would be saved in this test
    // The note goes straight into the database and nothing here saves it, so it can reach the file
    // only through the timer.
    const int nid = db.AddNote(2, db.GetDefaultGroup());
    db.SetNoteAttribute(nid, attr::note::kTitle, "saved by the timer");
    const auto saved = [&] {
        // Each poll reads the file with a new database object, because db already holds the note
        // in memory and would prove nothing.
        CNotesDatabase copy(tray.Folder().dataFolder, tray.Folder().notesDbPath);
        copy.Initialize();
        // The count is tested before front() is called, so a file that does not hold the note yet
        // gives false instead of reading from an empty list.
        return copy.LoadNotesDatabase() && copy.ListNotes().size() == 1 &&
               copy.GetNoteAttribute(copy.ListNotes().front(), attr::note::kTitle) == "saved by the timer";
    };
    // Runs the event loop while it waits, without which the timer could not fire. The limit of 10
    // seconds leaves room for several one-second saves but stays under a minute.
    EXPECT_TRUE(QTest::qWaitFor(saved, 10000));
}

TEST_F(TrayTest, AboutShowsTheProgramsNameAndVersion) {
    tray->PrepareTrayMenu();
    ASSERT_TRUE(tray->Menu()->Action(tray::kAbout)->isEnabled());
    QString product;
    QString version;
    bool busyWhileOpen = false;
    // Queued before the command for the same reason as in the send test: OnCommand returns only
    // once the box is closed, and accept() closes it.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            product = box->ProductText();
            version = box->VersionText();
            // Read while the box is open and again after the command returns, which shows that the
            // mark is set for exactly that time.
            busyWhileOpen = tray->modalBusy;
            box->accept();
        }
    });
    tray->OnCommand(tray::kAbout);
    EXPECT_EQ(product, QStringLiteral("Zarpine"));
    EXPECT_EQ(version, QStringLiteral("version 9.3"));
    EXPECT_TRUE(busyWhileOpen);
    EXPECT_FALSE(tray->modalBusy);
}

TEST_F(TrayTest, HelpOpensTheManualThatIsInstalled) {
    RecordingShellOpen shell;
    IShellOpen* previous = Services::SetShellOpen(&shell);
    tray->OnCommand(tray::kHelp);
    // Put back before the first ASSERT, which leaves the test at once on failure and would
    // otherwise keep a pointer to the local shell installed.
    Services::SetShellOpen(previous);
    ASSERT_EQ(shell.opened.size(), 1);
    // The path handed to the shell has to name a file that exists, so this also fails when the
    // manual is absent from the place the program looks in.
    EXPECT_TRUE(QFileInfo(shell.opened[0]).isFile()) << shell.opened[0].toStdString();
    EXPECT_TRUE(shell.opened[0].endsWith(QStringLiteral("/zarpine.html")));
    EXPECT_TRUE(boxes.Shown().isEmpty());
}
