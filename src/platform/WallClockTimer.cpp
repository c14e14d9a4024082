#include "platform/WallClockTimer.h"

#include <QDateTime>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace zarpine {

WallClockTimer::WallClockTimer(QObject* parent) : QObject(parent) {
    fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return;
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        std::uint64_t expirations = 0;
        const ssize_t n = ::read(fd, &expirations, sizeof expirations);
        if (n < 0 && errno == ECANCELED) {
            // The clock was set: the timer stays armed for the same moment,
            // but the owner's view of "now" is out of date.
            Q_EMIT ClockChanged();
            return;
        }
        if (n != static_cast<ssize_t>(sizeof expirations))
            return;
        armed = false;
        Q_EMIT Fired();
    });
}

WallClockTimer::~WallClockTimer() {
    if (fd >= 0)
        ::close(fd);
}

void WallClockTimer::ArmAt(qint64 seconds) {
    armed = true;
    if (fd < 0) {
        ArmFallback(seconds);
        return;
    }
    itimerspec when{};
    // 0 would disarm: the earliest moment there is stands for "now".
    when.it_value.tv_sec = static_cast<time_t>(std::max<qint64>(seconds, 1));
    if (::timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) != 0)
        ArmFallback(seconds);
}

void WallClockTimer::ArmFallback(qint64 seconds) {
    if (!fallback) {
        fallback = new QTimer(this);
        fallback->setSingleShot(true);
        fallback->setTimerType(Qt::PreciseTimer);
        connect(fallback, &QTimer::timeout, this, [this] {
            armed = false;
            Q_EMIT Fired();
        });
    }
    // A monotonic timer misses clock changes: it wakes at least once a minute
    // so that its owner looks at the calendar clock again.
    const qint64 ms = seconds * 1000 - QDateTime::currentMSecsSinceEpoch();
    fallback->start(static_cast<int>(std::clamp<qint64>(ms, 0, 60 * 1000)));
}

void WallClockTimer::Disarm() {
    armed = false;
    if (fallback)
        fallback->stop();
    if (fd >= 0) {
        const itimerspec off{};
        ::timerfd_settime(fd, 0, &off, nullptr);
    }
}

} // namespace zarpine
