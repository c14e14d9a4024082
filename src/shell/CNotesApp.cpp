#include "shell/CNotesApp.h"

#include "notes/TrayMessages.h"
#include "platform/IRegistry.h"
#include "platform/NestedLoops.h"
#include "platform/Paths.h"
#include "platform/PictureIds.h"
#include "platform/SessionWatcher.h"
#include "platform/SingleInstance.h"
#include "platform/UserMessages.h"
#include "shell/CTrayWnd.h"
#include "storage/CNotesDatabase.h"

#include <QApplication>

namespace zarpine {

namespace {
const QString kMutexName = QStringLiteral("ZarpineClientMutex");
const QString kProductName = QStringLiteral("Zarpine");
} // namespace

CNotesApp::CNotesApp(IRegistry& reg, CNotesDatabase& db) : registry(reg), database(db) {}

CNotesApp::~CNotesApp() = default;

CNotesApp::Init CNotesApp::Initialize() {
    // 1. The installation names the database path.
    if (!registry.ReadString(RegistryScope::Machine, kZarpineKey, kDatPathValue)) {
        UserMessages::ShowMessage(nullptr, QStringLiteral("Error"), QString(),
                                  QStringLiteral("Incorrect installation. You should reinstall the program"),
                                  picture::kExclamation);
        return Init::End;
    }

    // 2. One copy per user: a later start opens the running copy's tray menu.
    instance = std::make_unique<SingleInstance>(kMutexName);
    switch (instance->Acquire(tray::kMsgTrayIcon, tray::kTrayIconId, tray::kMouseRightDown)) {
    case SingleInstance::Result::First:
        break;
    case SingleInstance::Result::Delivered:
        return Init::End;
    case SingleInstance::Result::Refused:
        UserMessages::ShowMessage(nullptr, QStringLiteral("Error"), QString(), instance->ErrorText(),
                                  picture::kExclamation);
        return Init::End;
    case SingleInstance::Result::Unreachable:
        UserMessages::ShowMessage(nullptr, QStringLiteral("Warning"), QString(),
                                  kProductName + QStringLiteral(" is already running."),
                                  picture::kExclamation);
        return Init::End;
    }

    // 3. Help is the HTML manual beside the program.
    helpFile = Paths::Join(Paths::ProgramFolder(), QStringLiteral("zarpine.chm"));

    // 4-6. The hidden tray window; a later copy's message reaches it.
    tray = std::make_unique<CTrayWnd>(registry, database);
    tray->SetReceiving(receiving);
    connect(instance.get(), &SingleInstance::MessageReceived, tray.get(),
            [this](unsigned msg, WParam w, LParam l) { PostMessage(tray.get(), msg, w, l); });

    // Logout, shutdown and SIGTERM end the program as "Exit" does, from the
    // start: during start-up (a recovery question may be open) the questions
    // end at once and the program ends once start-up is over.
    auto* watcher = new SessionWatcher(tray.get());
    endRequested = false;
    connect(watcher, &SessionWatcher::EndSession, tray.get(), [this] {
        if (tray->IsReady()) {
            tray->ExitProgram();
            return;
        }
        endRequested = true;
        NestedLoops::EndAll();
    });

    // 7. Start-up.
    switch (tray->StartUp()) {
    case CTrayWnd::kStartRun:
        if (!endRequested)
            return Init::Run;
        tray->ExitProgram();
        break;
    case CTrayWnd::kStartFailed:
        if (endRequested)
            break;
        UserMessages::ShowMessage(nullptr, QStringLiteral("Error"), QString(),
                                  QStringLiteral("Initialization error."), picture::kExclamation);
        break;
    default:
        break;
    }
    if (endRequested)
        NestedLoops::Resume();
    tray.reset();
    return Init::End;
}

int CNotesApp::Run() {
    if (Initialize() == Init::End)
        return 0;
    QApplication::setQuitOnLastWindowClosed(false);
    const int code = QApplication::exec();
    tray.reset();
    return code;
}

} // namespace zarpine
