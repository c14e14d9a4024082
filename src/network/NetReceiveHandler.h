#pragma once

#include "platform/MessageTarget.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace zarpine {

class CNotesDatabase;
class IReceiveTray;

// The tray window's side of a received note (message 10011): asks the user
// when so configured, imports every note of the received file as a new
// local note, opens it and removes the temporary file. Runs on the tray
// window's thread.
class NetReceiveHandler {
public:
    // Asks whether to take the note from that dotted address; true for "Yes".
    using Ask = std::function<bool(const QString& dottedAddress)>;

    NetReceiveHandler(CNotesDatabase& db, IReceiveTray& tray);

    // The handler of message 10011: wParam the sender's IPv4 address (host
    // byte order), lParam the receive number.
    LResult OnNoteReceived(WParam wParam, LParam lParam);
    // Replaces the question dialog (tests answer it).
    void SetAsk(Ask ask) { askUser = std::move(ask); }

    // receiveNotesMode values.
    static constexpr int kReceiveAll = 0;
    static constexpr int kReceiveTrusted = 1;
    static constexpr int kReceiveAsk = 2;
    static constexpr int kReceiveBlock = 3;

private:
    bool Accept(const QString& dotted);
    // Imports one note of the opened foreign database; -1 when AddNote failed.
    int ImportNote(int foreignNid);

    CNotesDatabase& db;
    IReceiveTray& tray;
    Ask askUser;
};

} // namespace zarpine
