#include "platform/SingleInstance.h"

#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace zarpine {

namespace {
// One message is three decimal numbers on one line; anything longer is not ours.
constexpr qint64 kMaxLine = 64;
constexpr int kTimeoutMs = 2000;
constexpr qsizetype kMaxSocketPath = 100;
} // namespace

SingleInstance::SingleInstance(const QString& instanceName, QObject* parent)
    : QObject(parent), name(instanceName) {}

SingleInstance::~SingleInstance() {
    if (server)
        server->close();
}

QString SingleInstance::SocketPath() const {
    const QString path = Paths::Join(runtimeFolder.isEmpty() ? Paths::RuntimeFolder() : runtimeFolder,
                                     name + QStringLiteral(".sock"));
    if (QFile::encodeName(path).size() < kMaxSocketPath)
        return path;
    // A socket's path is limited to about 100 bytes. A longer runtime folder
    // gets a short stand-in: a private folder of this user below /tmp, named
    // by a hash of the long path so that every runtime folder keeps its own.
    const QString folder = QStringLiteral("/tmp/zarpine-") + QString::number(::getuid());
    QString why;
    if (!Paths::MakePrivateFolder(folder, why))
        return path; // not ours: better no connection than someone else's folder
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return folder + QLatin1Char('/') + QString::fromLatin1(hash) + QStringLiteral(".sock");
}

SingleInstance::Result SingleInstance::Acquire(unsigned msg, WParam wParam, LParam lParam) {
    runtimeFolder = Paths::RuntimeFolder(&errorText);
    if (runtimeFolder.isEmpty())
        return Result::Refused;
    lock = std::make_unique<QLockFile>(Paths::Join(runtimeFolder, name + QStringLiteral(".lock")));
    lock->setStaleLockTime(0); // a lock is stale only when its process is gone
    if (lock->tryLock(0)) {
        server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(SocketPath());
        server->listen(SocketPath());
        connect(server, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
        return Result::First;
    }
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(kTimeoutMs))
        return Result::Unreachable;
    socket.write(QByteArray::number(msg) + ' ' + QByteArray::number(wParam) + ' ' +
                 QByteArray::number(lParam) + '\n');
    if (!socket.waitForBytesWritten(kTimeoutMs))
        return Result::Unreachable;
    socket.disconnectFromServer();
    return Result::Delivered;
}

void SingleInstance::OnNewConnection() {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine() || socket->bytesAvailable() > kMaxLine) {
                const QByteArray line = socket->readLine(kMaxLine + 1).trimmed();
                const QList<QByteArray> parts = line.split(' ');
                bool ok[3] = {false, false, false};
                if (parts.size() == 3) {
                    const unsigned m = parts[0].toUInt(&ok[0]);
                    const WParam w = parts[1].toULongLong(&ok[1]);
                    const LParam l = parts[2].toLongLong(&ok[2]);
                    if (ok[0] && ok[1] && ok[2])
                        Q_EMIT MessageReceived(m, w, l);
                }
                if (!ok[0] || !ok[1] || !ok[2]) {
                    socket->abort(); // not a copy of ours
                    return;
                }
            }
        });
    }
}

} // namespace zarpine
