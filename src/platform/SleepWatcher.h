#pragma once

#include <QObject>

namespace zarpine {

// Tells when the machine has woken from suspend or hibernation (logind's
// PrepareForSleep on the system bus). Without the bus nothing is reported.
class SleepWatcher : public QObject {
    Q_OBJECT
public:
    explicit SleepWatcher(QObject* parent = nullptr);

Q_SIGNALS:
    void Resumed();

private Q_SLOTS:
    void OnPrepareForSleep(bool goingDown);
};

} // namespace zarpine
