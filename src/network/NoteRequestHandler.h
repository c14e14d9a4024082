#pragma once

#include "network/WireFormat.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>

class QObject;

namespace zarpine {

class NoticeGate;
class ReceiveQuota;

// What the receiving server does with a complete request. Runs on a server
// worker thread: it checks the sender's login and version, writes the note
// file and posts tray::kMsgNoteReceived to the tray window, which imports the note on
// its own thread. It never waits for the user.
class NoteRequestHandler {
public:
    // The user with that login and password, or -1 (the notes database's
    // FindUserByLoginAndPass, which takes its own lock).
    using FindUser = std::function<int(std::string_view login, std::string_view password)>;

    struct Setup {
        FindUser findUser;
        std::function<QString()> dataFolder; // read per note: start-up may set it late
        QPointer<QObject> tray;              // receives tray::kMsgNoteReceived
        NoticeGate* notices = nullptr;       // warnings shown on the GUI thread
        std::function<QDateTime()> clock;    // local time; empty: the system's
        ReceiveQuota* quota = nullptr;       // notes waiting for the tray window; null: unbounded
    };

    explicit NoteRequestHandler(Setup given) : setup(std::move(given)) {}

    TransferAnswer Handle(const TransferRequest& request, std::uint32_t peerAddress);

    static constexpr const char* kOldVersionText =
        "The sender(IP:%1) is sending you a note from an old program version.\nUnfortunately it is not "
        "possible "
        "to receive it.\nTo send you notes, they should update their program.";
    static constexpr const char* kCannotSaveText = "Can't temporary save note!";

    // "a.b.c.d" of an IPv4 address in host byte order.
    static QString Dotted(std::uint32_t address);

private:
    TransferAnswer HandleNote(const TransferRequest& request, std::uint32_t peerAddress);

    Setup setup;
};

} // namespace zarpine
