#pragma once

#include "network/NoteRequestHandler.h"
#include "network/NoticeGate.h"
#include "network/ReceiveQuota.h"
#include "network/ReceivingServer.h"
#include "network/WireFormat.h"
#include "platform/MessageTarget.h"

#include "support/TempFolder.h"

#include <QObject>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zarpine::test {

// Stands in for the tray window: records the messages posted to it.
class MessageSink : public QObject, public MessageTarget {
public:
    explicit MessageSink(unsigned msg);
    std::vector<std::pair<WParam, LParam>> received;
};

// Runs the event loop until done() holds or limit milliseconds pass.
bool PumpUntil(const std::function<bool()>& done, int limit = 10000);

// A raw loopback client that says exactly what the test tells it.
class RawClient {
public:
    bool Connect(quint16 port);
    // Connects from another loopback address ("127.0.0.2" ...), as another peer.
    bool ConnectFrom(const QString& local, quint16 port);
    void Send(const std::string& bytes);
    // The next answer, or nothing when none comes within limit ms.
    std::optional<TransferAnswer> ReadAnswer(int limit = 10000);
    // Whether the server closed the connection within limit ms.
    bool WaitClosed(int limit = 10000);
    QTcpSocket socket;

private:
    std::string buffer;
};

// A note file as a sender makes it: one note whose body is bodySize bytes,
// in a notes-database document encrypted with the transfer key.
std::string NoteFile(std::size_t bodySize = 64);

TransferRequest VersionQuery();
TransferRequest NoteRequest(const std::string& noteFile, std::string login = "guest",
                            std::string password = {}, std::uint32_t version = WireFormat::kProgramVersion);

// A server on loopback with the real request handler, a stand-in login check
// (guest with an empty password, admin with "secret") and a temporary data folder.
class ServerFixture {
public:
    explicit ServerFixture(ServerLimits limits = {}, ReceiveQuota::Limits waiting = {});
    ~ServerFixture();
    quint16 Port() const { return server->LocalPort(); }
    QStringList ReceivedFiles() const;

    TempFolder folder;
    MessageSink tray;
    NoticeGate notices;
    ReceiveQuota quota;
    std::unique_ptr<NoteRequestHandler> handler;
    std::unique_ptr<ReceivingServer> server;
};

// VmRSS of this process in KiB.
long ResidentKiB();

} // namespace zarpine::test
