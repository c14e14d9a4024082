/*
 * Asks logind over D-Bus to power off and passes its answer to the caller's callback. PowerOff
 * picks the bus, then sends either the plain request or the one with flags, which falls back to
 * the plain one when logind rejects its form. Both go through Call, which returns at once and
 * reports later from the event loop.
 */
#include "platform/LogindPowerControl.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <memory>

namespace zarpine {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

QDBusConnection Bus(const QString& address) {
    if (address.isEmpty())
        return QDBusConnection::systemBus();
    return QDBusConnection::connectToBus(address, QStringLiteral("zarpine-power"));
}

using Done = std::function<void(bool)>;

void Call(QDBusConnection bus, QDBusMessage message, std::function<void(const QDBusError&)> finished) {
    message.setInteractiveAuthorizationAllowed(true);
    // The application owns the watcher, so a pending answer does not depend on the
    // LogindPowerControl staying alive. The watcher deletes itself once it has reported; -1 leaves
    // the timeout at its default.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, -1), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [finished = std::move(finished)](QDBusPendingCallWatcher* w) {
                         const QDBusPendingReply<> reply = *w;
                         // A default QDBusError is not valid, which is how success is told from
                         // failure in the callbacks.
                         finished(reply.isError() ? reply.error() : QDBusError());
                         w->deleteLater();
                     });
}

void PlainPowerOff(QDBusConnection bus, Done done) {
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("PowerOff"));
    m << true; // interactive: the user may be asked to authorise
    Call(bus, m, [done = std::move(done)](const QDBusError& e) { done(!e.isValid()); });
}

} // namespace

LogindPowerControl::LogindPowerControl(QString busAddress) : address(std::move(busAddress)) {}

void LogindPowerControl::PowerOff(bool skipInhibitors, Done done) {
    QDBusConnection bus = Bus(address);
    // Without a bus the callback runs here, before PowerOff returns; otherwise it runs after the
    // reply.
    if (!bus.isConnected()) {
        done(false);
        return;
    }
    if (!skipInhibitors) {
        PlainPowerOff(bus, std::move(done));
        return;
    }
    QDBusMessage m =
        QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("PowerOffWithFlags"));
    // The flags must travel as an unsigned 64-bit number, since D-Bus matches argument types
    // exactly.
    m << QVariant::fromValue<qulonglong>(kSkipInhibitors);
    // The callback is either moved into the second request or called here, so it runs once per
    // request. Other errors, such as a refused authorisation, are final and are not retried.
    Call(bus, m, [bus, done = std::move(done)](const QDBusError& e) mutable {
        // An older logind knows neither the call nor the flag: the plain request then.
        if (e.type() == QDBusError::UnknownMethod || e.type() == QDBusError::InvalidArgs)
            PlainPowerOff(bus, std::move(done));
        else
            done(!e.isValid());
    });
}

} // namespace zarpine
