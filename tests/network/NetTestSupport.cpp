/*
 * Runs a receiving server on loopback for tests and supplies the raw sockets, ready-made requests
 * and waits that drive it. A request built here goes out through RawClient, and the server hands
 * it to NoteRequestHandler, which is wired to a fixed login check, a temporary folder and a
 * recording tray. RawClient relies on blocking socket waits, while PumpUntil turns the event loop
 * for tests that watch server state.
 */
#include "NetTestSupport.h"

#include "network/NetMessages.h"
#include "network/TransferDocument.h"
#include "notes/TrayMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>

namespace zarpine::test {

MessageSink::MessageSink(unsigned msg) {
    Map(msg, [this](WParam w, LParam l) {
        received.emplace_back(w, l);
        return LResult{0};
    });
}

bool PumpUntil(const std::function<bool()>& done, int limit) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of 0.
    while (!done()) {
        if (timer.elapsed() > limit)
            return false;
        // Each turn is capped at about 10 ms, so a busy event queue cannot keep the condition and
        // the limit from being checked.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

bool RawClient::Connect(quint16 port) {
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(10000);
}

bool RawClient::ConnectFrom(const QString& local, quint16 port) {
    // Binding has to precede connecting, because it fixes the source address the server sees; port
    // 0 leaves the source port to the system.
    if (!socket.bind(QHostAddress(local), 0))
        return false;
    return Connect(port);
}

void RawClient::Send(const std::string& bytes) {
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // write() only queues the bytes; this wait pushes them out without an event loop.
    socket.waitForBytesWritten(10000);
}

std::optional<TransferAnswer> RawClient::ReadAnswer(int limit) {
    QElapsedTimer timer;
    timer.start();
    while (true) {
        // An answer is a 4-byte length followed by that many bytes: with length 10, nothing is
        // parsed until 14 bytes are buffered. Bytes beyond those stay in the buffer for the next
        // call.
        if (buffer.size() >= 4) {
            const std::uint32_t length = WireFormat::GetU32(buffer, 0);
            if (buffer.size() - 4 >= length) {
                TransferAnswer answer;
                const bool ok =
                    WireFormat::ParseAnswerBody(std::string_view(buffer).substr(4, length), answer);
                // The frame is removed even when it did not parse, so the next call starts at the
                // one after it.
                buffer.erase(0, 4 + length);
                if (ok)
                    return answer;
                return std::nullopt;
            }
        }
        const qint64 left = limit - timer.elapsed();
        if (left <= 0 || socket.state() != QAbstractSocket::ConnectedState)
            return std::nullopt;
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(static_cast<int>(left)))
            continue;
        const QByteArray bytes = socket.readAll();
        buffer.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
}

bool RawClient::WaitClosed(int limit) {
    QElapsedTimer timer;
    timer.start();
    while (socket.state() == QAbstractSocket::ConnectedState) {
        if (timer.elapsed() > limit)
            return false;
        socket.waitForReadyRead(50);
        // Arriving data is thrown away, so an expected answer must be read before waiting for the
        // close.
        socket.readAll();
    }
    return true;
}

std::string NoteFile(std::size_t bodySize) {
    const std::string element = "<note nid=|<|<|<|<|<1>|>|>|>|>| uid=|<|<|<|<|<2>|>|>|>|>| "
                                "isDeleted=|<|<|<|<|<0>|>|>|>|>|>\r\n<![CDATABEGIN[\r\n" +
                                std::string(bodySize, 'b') + "\r\n]CDATAEND]!>";
    std::string file;
    TransferDocument::Encrypt(TransferDocument::Build(element), file);
    return file;
}

TransferRequest VersionQuery() {
    TransferRequest request;
    request.kind = WireFormat::kKindVersion;
    request.version = WireFormat::kProgramVersion;
    return request;
}

TransferRequest NoteRequest(const std::string& noteFile, std::string login, std::string password,
                            std::uint32_t version) {
    TransferRequest request;
    request.kind = WireFormat::kKindNote;
    request.noteNumber = 1;
    request.version = version;
    request.login = std::move(login);
    request.password = std::move(password);
    request.payload = WireFormat::NotePayload(noteFile);
    return request;
}

ServerFixture::ServerFixture(ServerLimits limits, ReceiveQuota::Limits waiting)
    : tray(tray::kMsgNoteReceived), quota(waiting) {
    NoteRequestHandler::Setup setup;
    // The result is a user id, 2 for guest and 1 for admin, or -1 for no match, such as guest with
    // a non-empty password.
    setup.findUser = [](std::string_view login, std::string_view password) {
        if (login == "guest" && password.empty())
            return 2;
        if (login == "admin" && password == "secret")
            return 1;
        return -1;
    };
    setup.dataFolder = [path = folder.Path()] { return path; };
    setup.tray = &tray;
    setup.notices = &notices;
    setup.quota = &quota;
    handler = std::make_unique<NoteRequestHandler>(setup);
    server = std::make_unique<ReceivingServer>(
        [this](const TransferRequest& request, std::uint32_t peer) { return handler->Handle(request, peer); },
        limits);
    // Port 0 lets the system pick a free port, which tests then learn from Port().
    server->Start(0, net::kListenBacklog, "127.0.0.1");
}

ServerFixture::~ServerFixture() {
    // Stopped while the members still exist, since its callback goes through handler, which was
    // given pointers to tray, notices and quota.
    server->Stop();
}

QStringList ServerFixture::ReceivedFiles() const {
    return QDir(folder.Path()).entryList({QStringLiteral("temp*.dat")}, QDir::Files, QDir::Name);
}

long ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmRSS:   5120 kB" loses its 6-character label and the padding, and its first
    // word gives 5120.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace zarpine::test
