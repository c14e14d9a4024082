/*
 * Checks how a second copy of the program hands its message to the first. The first Acquire on a
 * name takes the lock and listens at a local socket; a later one connects there and sends its
 * three numbers, which the first copy emits as MessageReceived. Both copies live in one process
 * here, so the test has to run the event loop before the first can receive.
 */
#include "platform/SingleInstance.h"

#include "support/TempFolder.h"

#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace zarpine;

TEST(SingleInstance, SecondCopyDeliversItsMessageToTheFirst) {
    test::TempFolder temp;
    SingleInstance first(QStringLiteral("ZarpineClientMutex"));
    ASSERT_EQ(first.Acquire(1, 2, 3), SingleInstance::Result::First);
    // The spy must be in place before the second copy sends, or the signal could be missed.
    QSignalSpy received(&first, &SingleInstance::MessageReceived);

    SingleInstance second(QStringLiteral("ZarpineClientMutex"));
    EXPECT_EQ(second.Acquire(10001, 10206, 516), SingleInstance::Result::Delivered);
    // Delivered comes back before the signal is seen; wait runs the event loop until it arrives
    // and gives up after three seconds.
    ASSERT_TRUE(received.wait(3000));
    EXPECT_EQ(received.at(0).at(0).toUInt(), 10001u);
    EXPECT_EQ(received.at(0).at(1).value<WParam>(), 10206u);
    EXPECT_EQ(received.at(0).at(2).value<LParam>(), 516);
}

TEST(SingleInstance, UnreachableFirstCopyIsReported) {
    test::TempFolder temp;
    SingleInstance first(QStringLiteral("ZarpineClientMutex"));
    ASSERT_EQ(first.Acquire(0, 0, 0), SingleInstance::Result::First);
    // The lock is held but nobody answers at the socket.
    QFile::remove(first.SocketPath());
    SingleInstance second(QStringLiteral("ZarpineClientMutex"));
    EXPECT_EQ(second.Acquire(10001, 10206, 516), SingleInstance::Result::Unreachable);
}

TEST(SingleInstance, GarbageOnTheSocketIsDropped) {
    test::TempFolder temp;
    SingleInstance first(QStringLiteral("ZarpineClientMutex"));
    ASSERT_EQ(first.Acquire(0, 0, 0), SingleInstance::Result::First);
    QSignalSpy received(&first, &SingleInstance::MessageReceived);
    QLocalSocket socket;
    socket.connectToServer(first.SocketPath());
    ASSERT_TRUE(socket.waitForConnected(2000));
    // Two bad lines: one long run of letters, and one with two numbers where a message has three.
    socket.write(QByteArray(500, 'x') + "\n1 2\n");
    socket.waitForBytesWritten(2000);
    // There is no signal to wait for, so the first copy gets a fixed time to read the lines before
    // the count is checked.
    QTest::qWait(200);
    EXPECT_EQ(received.count(), 0);
}

TEST(SingleInstance, WorksWhenTheRuntimeFolderPathIsLong) {
    test::TempFolder temp;
    const QString deep = temp.File(QString(120, QLatin1Char('r')));
    QDir().mkpath(deep);
    QFile::setPermissions(deep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", deep.toUtf8());
    SingleInstance first(QStringLiteral("ZarpineClientMutex"));
    ASSERT_EQ(first.Acquire(0, 0, 0), SingleInstance::Result::First);
    // The folder's name alone has 120 characters, while a Unix socket address on Linux holds about
    // 108 bytes. The socket path must therefore be a shorter one than a file in that folder would
    // have.
    EXPECT_LT(QFile::encodeName(first.SocketPath()).size(), 100);
    QSignalSpy received(&first, &SingleInstance::MessageReceived);
    SingleInstance second(QStringLiteral("ZarpineClientMutex"));
    EXPECT_EQ(second.Acquire(10001, 10206, 516), SingleInstance::Result::Delivered);
    EXPECT_TRUE(received.wait(3000));
    qputenv("XDG_RUNTIME_DIR", saved);
}
