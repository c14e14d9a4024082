// Switching off through logind, against a stand-in for logind on a private
// bus of the test's own: the machine's buses are never asked.
#include "platform/LogindPowerControl.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace zarpine;

namespace {

// The class info gives the exported slots logind's interface name; without it Qt would derive one
// from the class. QDBusContext supplies sendErrorReply, which works only while a slot is handling
// a D-Bus call.
class FakeLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // A refused call is recorded too, so a test can tell a refusal from a request that never
    // arrived.
    QStringList calls;
    bool refuse = false;
    bool knowsFlags = true;

public Q_SLOTS:
    void PowerOff(bool interactive) {
        calls << QStringLiteral("PowerOff %1")
                     .arg(interactive ? QStringLiteral("true") : QStringLiteral("false"));
        if (refuse)
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not allowed"));
    }
    void PowerOffWithFlags(qulonglong flags) {
        // Answers as a logind without this method would. Nothing is recorded, so in the fallback
        // case the list holds only the PowerOff call that follows.
        if (!knowsFlags) {
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("no such method"));
            return;
        }
        calls << QStringLiteral("PowerOffWithFlags %1").arg(flags);
        if (refuse)
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not allowed"));
    }
};

// Starts a bus daemon for each test and puts the fake on it under logind's service name and object
// path. The control under test reaches it through the address alone.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        // With --nofork the daemon stays the direct child of this QProcess, so TearDown can end
        // it. It prints its address to standard output, which is read below.
        bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus.waitForStarted());
        ASSERT_TRUE(bus.waitForReadyRead(10000));
        address = QString::fromUtf8(bus.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
        // Qt keeps the connection open under its name after this local handle is gone, until
        // TearDown disconnects it.
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("fake-logind"));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.login1")));
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                           QDBusConnection::ExportAllSlots));
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
        QDBusConnection::disconnectFromBus(QStringLiteral("zarpine-power"));
        // TearDown also runs after a skipped or failed SetUp, when the daemon may never have
        // started.
        if (bus.state() != QProcess::NotRunning) {
            bus.terminate();
            bus.waitForFinished(5000);
        }
    }
    // Returns the answer, or nothing after ten seconds, which then fails the caller's comparison
    // as well.
    std::optional<bool> Request(bool hard) {
        std::optional<bool> answer;
        LogindPowerControl power(address);
        power.PowerOff(hard, [&answer](bool accepted) { answer = accepted; });
        // The wait has to run the event loop: the fake lives in this same thread, and its slots
        // and the reply are delivered there. A blocking wait would hold up the answer it waits
        // for.
        EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000));
        return answer;
    }

    QProcess bus;
    QString address;
    FakeLogind logind;
};

TEST_F(PrivateBus, AsksLogindAndReportsItsAnswer) {
    struct Case {
        const char* what;
        bool hard, refuse, knowsFlags;
        QStringList calls;
        bool accepted;
    } cases[] = {
        {"plain", false, false, true, {"PowerOff true"}, true},
        {"hard skips the inhibitors", true, false, true, {"PowerOffWithFlags 16"}, true},
        {"hard on a logind without flags", true, false, false, {"PowerOff true"}, true},
        {"refused", false, true, true, {"PowerOff true"}, false},
        {"hard and refused", true, true, true, {"PowerOffWithFlags 16"}, false},
    };
    for (const Case& c : cases) {
        // All cases share one fake, so its record and both switches are set anew before each
        // request.
        logind.calls.clear();
        logind.refuse = c.refuse;
        logind.knowsFlags = c.knowsFlags;
        EXPECT_EQ(Request(c.hard), std::optional<bool>(c.accepted)) << c.what;
        EXPECT_EQ(logind.calls, c.calls) << c.what;
    }
}

// Needs no daemon, hence no fixture. With no socket at the address, the callback must still come,
// with false, so that a caller is not left waiting.
TEST(LogindPowerControlTest, NoBusIsARefusal) {
    std::optional<bool> answer;
    LogindPowerControl power(QStringLiteral("unix:path=/nonexistent/bus"));
    power.PowerOff(false, [&answer](bool accepted) { answer = accepted; });
    EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 5000));
    EXPECT_EQ(answer, std::optional<bool>(false));
}

} // namespace

#include "test_logind_power.moc"
