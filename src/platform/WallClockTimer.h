#pragma once

#include <QObject>

class QSocketNotifier;
class QTimer;

namespace zarpine {

// One timer on the calendar clock: it fires when the wall clock reaches a
// moment, also when the clock is set or the machine wakes meanwhile, and
// tells when the clock was set, so its owner can look at the time again.
class WallClockTimer : public QObject {
    Q_OBJECT
public:
    explicit WallClockTimer(QObject* parent = nullptr);
    ~WallClockTimer() override;

    // Seconds since 1970 UTC; a moment already past fires at once.
    void ArmAt(qint64 seconds);
    void Disarm();
    bool Armed() const { return armed; }

Q_SIGNALS:
    void Fired();
    void ClockChanged();

private:
    void ArmFallback(qint64 seconds);
    int fd = -1;
    QSocketNotifier* notifier = nullptr;
    QTimer* fallback = nullptr; // where the kernel's calendar timer is missing
    bool armed = false;
};

} // namespace zarpine
