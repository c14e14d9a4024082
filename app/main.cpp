// Zarpine: sticky notes that live in the tray.
#include "platform/PictureIds.h"
#include "platform/Services.h"
#include "platform/SessionDisplay.h"
#include "platform/UserMessages.h"
#include "resources/Resources.h"
#include "shell/CNotesApp.h"
#include "storage/CNotesDatabase.h"
#include "ui/WidgetPresenter.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // Before the application object, which picks its platform when made.
    if (zarpine::SessionDisplay::Prepare(argc, argv) == zarpine::SessionDisplay::Choice::None) {
        // No QApplication exists yet, so the reason can go only to standard error, not into a
        // window.
        std::fprintf(stderr, "zarpine: %s\n", qPrintable(zarpine::SessionDisplay::NoDisplayText()));
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarpine"));
    QApplication::setOrganizationName(QStringLiteral("Kestrane"));
    // Otherwise closing the last open note window would end the event loop, and the tray program
    // with it.
    QApplication::setQuitOnLastWindowClosed(false);
    zarpine::Resources::Init();
    QApplication::setWindowIcon(zarpine::Resources::Icon(zarpine::picture::kProgram));

    zarpine::WidgetPresenter presenter;
    zarpine::UserMessages::SetPresenter(&presenter);

    zarpine::CNotesApp notesApp(zarpine::Services::Registry(), zarpine::CNotesDatabase::Instance());
    const int code = notesApp.Run();
    // The presenter is a local of main, so the pointer to it is withdrawn before the locals are
    // destroyed and cannot be used afterwards.
    zarpine::UserMessages::SetPresenter(nullptr);
    return code;
}
