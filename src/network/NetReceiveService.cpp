/*
 * Connects the receiving server to the import of notes. The server's callback passes requests to
 * the request handler, which stores the note and posts a message to the tray window; that message
 * later reaches the import handler. Both handlers share one quota, reserved when a file is stored
 * and released once it is removed. Starting takes the mode and port from the database and keeps
 * the listening address, which the port test uses too.
 */
#include "network/NetReceiveService.h"

#include "network/NetMessages.h"
#include "platform/IMessagePresenter.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"

namespace zarpine {

namespace {

NoteRequestHandler::Setup MakeSetup(CNotesDatabase& db, QObject* trayWindow, NoticeGate* notices,
                                    ReceiveQuota* quota) {
    NoteRequestHandler::Setup setup;
    setup.findUser = [&db](std::string_view login, std::string_view password) {
        return db.FindUserByLoginAndPass(login, password);
    };
    setup.dataFolder = [&db] { return db.DataFolder(); };
    setup.tray = trayWindow;
    setup.notices = notices;
    setup.quota = quota;
    return setup;
}

bool InPortRange(int port) {
    return port >= 1 && port <= 65535;
}

} // namespace

NetReceiveService::NetReceiveService(CNotesDatabase& database, IReceiveTray& tray, QObject* trayWindow)
    : db(database), requests(MakeSetup(database, trayWindow, &notices, &quota)),
      server([this](const TransferRequest& request, std::uint32_t peer) {
          return requests.Handle(request, peer);
      }),
      handler(database, tray, &quota) {}

NetReceiveService::~NetReceiveService() {
    // Stopped while the members still exist: the server's callback goes through requests, which
    // uses notices and quota.
    server.Stop();
}

bool NetReceiveService::StartFromSettings(const std::string& address) {
    listenAddress = address;
    if (db.GetPropertyInt(attr::prop::kReceiveNotesMode) >= NetReceiveHandler::kReceiveBlock)
        return false;
    const int port = db.GetPropertyInt(attr::prop::kPort);
    bool started = false;
    // Tested before the cast to 16 bits, where 70000 would wrap to 4464. A port out of range
    // leaves started false, so the second box follows this one.
    if (!InPortRange(port))
        UserMessages::ShowMessage(nullptr, QStringLiteral("Error"), QString(),
                                  QString::fromLatin1(ReceivingServer::kBindFailedText),
                                  picture::kExclamation);
    else
        started = server.Start(static_cast<std::uint16_t>(port), net::kListenBacklog, address);
    if (!started)
        UserMessages::ShowMessage(nullptr, QStringLiteral("Error"), QString(),
                                  QString::fromLatin1(ReceivingServer::kInitFailedText),
                                  picture::kExclamation);
    return started;
}

void NetReceiveService::Stop() {
    server.Stop();
}

bool NetReceiveService::PortUsable(int port) const {
    if (!InPortRange(port))
        return false;
    // A trial listen on the port this server holds would collide with the server itself.
    if (server.Running() && server.LocalPort() == port)
        return true;
    return ReceivingServer::CanListen(static_cast<std::uint16_t>(port), listenAddress);
}

} // namespace zarpine
