#pragma once

#include <string>

#include "network/NetReceiveHandler.h"
#include "network/NoteRequestHandler.h"
#include "network/NoticeGate.h"
#include "network/ReceiveQuota.h"
#include "network/ReceivingServer.h"

class QObject;

namespace zarpine {

class CNotesDatabase;
class IReceiveTray;

// Receiving notes, put together for the tray window: the server with its
// request handler, the one-at-a-time warnings and the import on tray::kMsgNoteReceived.
//
//   NetReceiveService receive(db, trayAdapter, trayWindow);   // on the GUI thread
//   Map(tray::kMsgNoteReceived, [&](WParam w, LParam l) { return receive.OnNoteReceived(w, l); });
//   receive.ImportWaiting();                                   // start-up, after the hot keys
//   receive.StartFromSettings();
class NetReceiveService {
public:
    // trayWindow receives tray::kMsgNoteReceived (a MessageTarget living on the GUI thread).
    NetReceiveService(CNotesDatabase& db, IReceiveTray& tray, QObject* trayWindow);
    ~NetReceiveService();

    // When receiveNotesMode is below 3: listens on Port (every local address)
    // with a backlog of 10. A failure has shown its message and then
    // "Initialization failed! ..."; the program goes on without receiving.
    // address: the local address to listen on (every one by default).
    bool StartFromSettings(const std::string& address = "0.0.0.0");
    void Stop();
    // Whether a start on port could listen now: the port this server already
    // listens on, or one free to bind on the address it listens on.
    bool PortUsable(int port) const;

    LResult OnNoteReceived(WParam wParam, LParam lParam) { return handler.OnNoteReceived(wParam, lParam); }
    // Start-up, before StartFromSettings: the notes an earlier run took but had not saved.
    void ImportWaiting() { handler.ImportWaiting(); }

    ReceivingServer& Server() { return server; }
    NetReceiveHandler& Handler() { return handler; }

private:
    CNotesDatabase& db;
    std::string listenAddress = "0.0.0.0";
    NoticeGate notices;
    ReceiveQuota quota;
    NoteRequestHandler requests;
    ReceivingServer server;
    NetReceiveHandler handler;
};

} // namespace zarpine
