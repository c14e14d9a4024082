#include "shell/CNotesApp.h"

#include "platform/MemoryRegistry.h"
#include "platform/ScriptedMessages.h"
#include "shell/CTrayWnd.h"
#include "storage/CNotesDatabase.h"

#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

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
    ASSERT_EQ(first.Initialize(), CNotesApp::Init::Run);
    CNotesApp second(registry, db);
    EXPECT_EQ(second.Initialize(), CNotesApp::Init::End);
    EXPECT_TRUE(boxes.Shown().isEmpty());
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
