/*
 * Starts the application object and checks how Initialize ends: with a running tray, with a
 * message, or quietly. Each test builds its own temporary folder, in-memory registry and database,
 * and all but the missing-installation test write the data path that a start needs. Where a start
 * is to complete, a set-up answer must be in place before Initialize, because a new folder opens
 * the first-run dialog. The two session-end tests raise SIGTERM from a timer while start-up waits
 * for an answer, then read the files again to see that nothing was settled without the user.
 */
#include "shell/CNotesApp.h"

#include "platform/MemoryRegistry.h"
#include "platform/NestedLoops.h"
#include "platform/ScriptedMessages.h"
#include "platform/UserMessages.h"
#include "shell/CTrayWnd.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "ui/WidgetPresenter.h"
#include "users/CFirstRun.h"

#include "support/FirstRunAnswer.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <csignal>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

// Stands for an installed program: without this value the start ends with the installation
// message.
void Install(MemoryRegistry& registry, const test::TempFolder& temp) {
    registry.WriteString(RegistryScope::Machine, kZarpineKey, kDatPathValue,
                         temp.File(QStringLiteral("sticker.dat")));
}

} // namespace

TEST(NotesApp, MissingInstallationEndsWithItsMessage) {
    test::TempFolder temp;
    ScriptedMessages boxes;
    MemoryRegistry registry;
    CNotesDatabase db;
    CNotesApp app(registry, db);
    app.SetReceiving(false);
    EXPECT_EQ(app.Initialize(), CNotesApp::Init::End);
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes.Shown()[0].text,
              QStringLiteral("Incorrect installation. You should reinstall the program"));
    EXPECT_EQ(app.TrayWindow(), nullptr);
}

TEST(NotesApp, SecondStartOpensTheFirstCopysTrayMenuSilently) {
    test::TempFolder temp;
    ScriptedMessages boxes;
    MemoryRegistry registry;
    Install(registry, temp);
    CNotesDatabase db;
    CNotesApp first(registry, db);
    first.SetReceiving(false);
    test::AnsweredFirstRun setup;
    ASSERT_EQ(first.Initialize(), CNotesApp::Init::Run);
    // first is still alive here, so this start finds a running copy, ends without a box and has
    // that copy open its menu.
    CNotesApp second(registry, db);
    EXPECT_EQ(second.Initialize(), CNotesApp::Init::End);
    EXPECT_TRUE(boxes.Shown().isEmpty());
    // The request arrives through the event loop, so the check keeps it turning for up to 3
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(first.TrayWindow()->TrayMenuRequests(), 1, 3000);
}

TEST(NotesApp, StartUpFailureSaysInitializationError) {
    test::TempFolder temp;
    ScriptedMessages boxes;
    MemoryRegistry registry;
    Install(registry, temp);
    // A version file that is a folder cannot be opened.
    QDir().mkpath(
        QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Kestrane/Zrp/version.dat")));
    CNotesDatabase db;
    CNotesApp app(registry, db);
    app.SetReceiving(false);
    EXPECT_EQ(app.Initialize(), CNotesApp::Init::End);
    ASSERT_EQ(boxes.Texts(), QStringList{QStringLiteral("Initialization error.")});
    EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Error"));
}

// The session may end while start-up asks about a damaged database: the
// question ends, nothing is changed on disk and the program ends quietly.
TEST(NotesApp, SessionEndDuringAStartUpQuestionEndsWithoutTouchingTheDatabase) {
    test::TempFolder temp;
    MemoryRegistry registry;
    Install(registry, temp);
    QString path;
    QString folder;
    {
        ScriptedMessages boxes;
        CNotesDatabase db;
        CNotesApp app(registry, db);
        app.SetReceiving(false);
        test::AnsweredFirstRun setup;
        ASSERT_EQ(app.Initialize(), CNotesApp::Init::Run);
        path = app.TrayWindow()->Folder().notesDbPath;
        folder = app.TrayWindow()->Folder().dataFolder;
        app.TrayWindow()->ExitProgram();
    }
    QFile::remove(QDir(folder).filePath(QStringLiteral("~tmp.dat")));
    const QByteArray damaged(64, 'x');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
    }
    // Taken after the damage, so the comparison at the end shows only what the second start did to
    // the folder.
    const QStringList before = QDir(folder).entryList(QDir::Files);

    // Shows real message windows in place of scripted answers, so the question waits in its own
    // event loop and the signal can arrive during it.
    WidgetPresenter presenter;
    IMessagePresenter* previous = UserMessages::SetPresenter(&presenter);
    CNotesDatabase db;
    CNotesApp app(registry, db);
    app.SetReceiving(false);
    // The timer needs a running event loop, so the signal is raised while Initialize waits on the
    // question.
    QTimer::singleShot(300, [] { ::raise(SIGTERM); });
    EXPECT_EQ(app.Initialize(), CNotesApp::Init::End);
    UserMessages::SetPresenter(previous);

    // Later tests share this state: no loop may be left open and the ending flag must be cleared.
    EXPECT_EQ(NestedLoops::Depth(), 0);
    EXPECT_FALSE(NestedLoops::Ending());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
}

// The session may end while the first start asks for its set-up: the dialog
// ends, the program ends quietly, and the next start asks again.
TEST(NotesApp, SessionEndDuringTheFirstStartsSetUpLeavesItForTheNextStart) {
    test::TempFolder temp;
    ScriptedMessages boxes;
    MemoryRegistry registry;
    Install(registry, temp);
    bool setUpShown = false;
    QTimer poll;
    // Polls until the dialog is visible instead of relying on a fixed delay, so the signal can't
    // come before it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<CFirstRun*>(window) && window->isVisible() && !setUpShown) {
                // Set before the signal, so later timer ticks don't raise it again.
                setUpShown = true;
                ::raise(SIGTERM);
            }
        }
    });
    poll.start(20);
    QString path;
    {
        CNotesDatabase db;
        CNotesApp app(registry, db);
        app.SetReceiving(false);
        EXPECT_EQ(app.Initialize(), CNotesApp::Init::End);
        EXPECT_EQ(app.TrayWindow(), nullptr);
        path = db.NotesDbPath();
    }
    poll.stop();
    EXPECT_TRUE(setUpShown);
    EXPECT_EQ(NestedLoops::Depth(), 0);
    EXPECT_FALSE(NestedLoops::Ending());
    EXPECT_TRUE(boxes.Shown().isEmpty());
    CNotesDatabase saved(QFileInfo(path).absolutePath(), path);
    saved.Initialize();
    ASSERT_TRUE(saved.LoadNotesDatabase());
    EXPECT_EQ(saved.GetPropertyInt(attr::prop::kIsFirstRun), 1);

    // An empty script cancels the dialog: the count of 1 shows that the set-up was asked for
    // again, and the cancel ends the start.
    test::ScriptedDialogs dialogs;
    CNotesDatabase db;
    CNotesApp app(registry, db);
    app.SetReceiving(false);
    EXPECT_EQ(app.Initialize(), CNotesApp::Init::End);
    EXPECT_EQ(dialogs.runs, 1);
}
