#pragma once

#include <QObject>

#include <memory>

namespace zarpine {

class CNotesDatabase;
class CTrayWnd;
class IRegistry;
class SingleInstance;

// The application object: checks the installation, keeps to one running
// copy, creates the tray window and runs the program until it ends.
class CNotesApp : public QObject {
    Q_OBJECT
public:
    enum class Init { Run, End };

    CNotesApp(IRegistry& registry, CNotesDatabase& database);
    ~CNotesApp() override;

    // Everything before the message loop; End when the program must end now.
    Init Initialize();
    // Initialize, then the message loop; the process exit code.
    int Run();

    CTrayWnd* TrayWindow() const { return tray.get(); }
    // Tests run without the server on the program's port.
    void SetReceiving(bool on) { receiving = on; }
    QString HelpFilePath() const { return helpFile; }

private:
    IRegistry& registry;
    CNotesDatabase& database;
    std::unique_ptr<SingleInstance> instance;
    std::unique_ptr<CTrayWnd> tray;
    QString helpFile;
    bool receiving = true;
    // The session ended while start-up was still running.
    bool endRequested = false;
};

} // namespace zarpine
