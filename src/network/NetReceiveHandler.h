#pragma once

#include "platform/MessageTarget.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace zarpine {

class CNotesDatabase;
class IReceiveTray;
class ReceiveQuota;

// The tray window's side of a received note (tray::kMsgNoteReceived): asks the user
// when so configured, imports every note of the received file as a new
// local note, opens it, saves the database and only then removes the
// temporary file, so a note answered "taken" survives a crash. Files that a
// crash left behind are imported at the next start. Runs on the tray
// window's thread.
class NetReceiveHandler {
public:
    // Asks whether to take the note from that dotted address; true for "Yes".
    using Ask = std::function<bool(const QString& dottedAddress)>;

    // quota: the share of each received file, given back when the file is gone.
    NetReceiveHandler(CNotesDatabase& db, IReceiveTray& tray, ReceiveQuota* quota = nullptr);
    ~NetReceiveHandler();
    NetReceiveHandler(const NetReceiveHandler&) = delete;
    NetReceiveHandler& operator=(const NetReceiveHandler&) = delete;

    // The handler of tray::kMsgNoteReceived: wParam the sender's IPv4 address (host
    // byte order), lParam the receive number.
    LResult OnNoteReceived(WParam wParam, LParam lParam);
    // Start-up, before the server listens: imports the notes whose files an
    // earlier run left in the data folder, without asking (they were taken).
    void ImportWaiting();
    // Replaces the question dialog (tests answer it).
    void SetAsk(Ask ask) { askUser = std::move(ask); }

    // receiveNotesMode values.
    static constexpr int kReceiveAll = 0;
    static constexpr int kReceiveTrusted = 1;
    static constexpr int kReceiveAsk = 2;
    static constexpr int kReceiveBlock = 3;

private:
    // A received file whose notes are in memory but not yet in a saved database.
    struct Unsaved {
        QString path;
        std::int32_t number;
        std::uint64_t edition;
    };

    enum class Decision { Take, Refuse, Undecided };

    struct Arrival {
        QString dotted;
        std::int32_t number;
    };

    // dotted: the sender's address; empty for a file left by an earlier run.
    // Notes are handled one at a time in the order they came: one that comes
    // while an earlier one's question or message box is open waits its turn.
    void Receive(const QString& dotted, std::int32_t number);
    void ReceiveOne(const QString& dotted, std::int32_t number);
    Decision Accept(const QString& dotted);
    // Removes the unsaved files whose notes a later save has written.
    void RemoveSaved();
    void RemoveFile(const QString& path, std::int32_t number);
    // Imports one note of the opened foreign database; -1 when AddNote failed.
    int ImportNote(int foreignNid);

    CNotesDatabase& db;
    IReceiveTray& tray;
    ReceiveQuota* quota;
    Ask askUser;
    std::vector<Unsaved> unsaved;
    std::deque<Arrival> arrivals;
    bool receiving = false;
};

} // namespace zarpine
