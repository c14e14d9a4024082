#pragma once

#include "platform/MemoryRegistry.h"
#include "platform/ScriptedMessages.h"
#include "shell/CTrayWnd.h"
#include "storage/CNotesDatabase.h"
#include "support/FirstRunAnswer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace zarpine::test {

// The tray window of a new installation in a temporary folder, started with
// its set-up answered, without the receiving server; boxes are recorded.
class StartedTray : public ::testing::Test {
protected:
    void SetUp() override { StartTray(); }

    // Starts the tray window (again, after a reset); a new installation's
    // set-up is answered with the level and the administrator's password.
    void StartTray(int level = 0, const QString& adminPassword = QStringLiteral("secret")) {
        registry.WriteString(RegistryScope::Machine, kZarpineKey, kDatPathValue,
                             temp.File(QStringLiteral("s.dat")));
        tray = std::make_unique<CTrayWnd>(registry, db);
        tray->SetReceiving(false);
        AnsweredFirstRun setup(level, adminPassword);
        ASSERT_EQ(tray->StartUp(), CTrayWnd::kStartRun);
    }

    // Another copy of the database, read from the file the program saved.
    std::unique_ptr<CNotesDatabase> Reload() {
        auto copy = std::make_unique<CNotesDatabase>(tray->Folder().dataFolder, tray->Folder().notesDbPath);
        copy->Initialize();
        EXPECT_TRUE(copy->LoadNotesDatabase());
        return copy;
    }

    TempFolder temp;
    ScriptedMessages boxes;
    MemoryRegistry registry;
    CNotesDatabase db;
    std::unique_ptr<CTrayWnd> tray;
};

} // namespace zarpine::test
