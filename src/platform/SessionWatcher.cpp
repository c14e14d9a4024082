/*
 * Turns termination signals and the session manager's request into one EndSession. A signal
 * travels as a byte through a socket pair to a notifier in the event loop, which calls Fire; the
 * session manager's request calls Fire directly.
 */
#include "platform/SessionWatcher.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zarpine {

namespace {

// The signal handler only writes a byte; the GUI thread does the work.
int signalPipe[2] = {-1, -1};

// Only async-signal-safe calls are allowed here, which write is and emitting a Qt signal is not.
void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

} // namespace

SessionWatcher::SessionWatcher(QObject* parent) : QObject(parent) {
    // The pair is made once and reused by later watchers. The writing end does not block, so a
    // full buffer cannot hang the handler.
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0)
        ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    if (signalPipe[0] >= 0) {
        notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char buffer[16];
            [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], buffer, sizeof buffer);
            Fire();
        });
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int sig : {SIGTERM, SIGHUP, SIGINT})
            ::sigaction(sig, &action, nullptr);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { Fire(); });
    }
}

SessionWatcher::~SessionWatcher() {
    // With the default action back, a later signal ends the process rather than writing a byte
    // nobody reads.
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        ::signal(sig, SIG_DFL);
}

void SessionWatcher::Fire() {
    if (fired)
        return;
    // Set before emitting, so a second request arriving while a slot runs is ignored.
    fired = true;
    Q_EMIT EndSession();
}

} // namespace zarpine
