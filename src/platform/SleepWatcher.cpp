/*
 * Subscribes to logind's sleep signal on the system bus and passes on only the waking half of it.
 */
#include "platform/SleepWatcher.h"

#include <QDBusConnection>

namespace zarpine {

SleepWatcher::SleepWatcher(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected())
        bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                    SLOT(OnPrepareForSleep(bool)));
}

void SleepWatcher::OnPrepareForSleep(bool goingDown) {
    // logind sends true before going down and false after waking.
    if (!goingDown)
        Q_EMIT Resumed();
}

} // namespace zarpine
