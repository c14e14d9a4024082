#pragma once

#include <QObject>

class QSocketNotifier;

namespace zarpine {

// Tells when the desktop session or the system ends the program: SIGTERM,
// SIGHUP and SIGINT, and the session manager's request to save. The signal
// arrives on the GUI thread once, so the program can save and quit.
class SessionWatcher : public QObject {
    Q_OBJECT
public:
    explicit SessionWatcher(QObject* parent = nullptr);
    ~SessionWatcher() override;

Q_SIGNALS:
    void EndSession();

private:
    void Fire();
    QSocketNotifier* notifier = nullptr;
    bool fired = false;
};

} // namespace zarpine
