#include "network/NetReceiveHandler.h"

#include "network/CAskForNetReceive.h"
#include "network/IReceiveTray.h"
#include "network/NetMessages.h"
#include "network/NoteRequestHandler.h"
#include "network/ReceiveQuota.h"
#include "network/ReceivedNoteFile.h"
#include "network/ReceivedNoteMapping.h"
#include "network/ReceivingServer.h"
#include "platform/NestedLoops.h"
#include "storage/CNotesDatabase.h"
#include "storage/KeyRoles.h"
#include "storage/NoteCopy.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "storage/StoredGeometry.h"
#include "ui/ModalLoop.h"

#include <QFile>

#include <string_view>

namespace zarpine {

NetReceiveHandler::NetReceiveHandler(CNotesDatabase& database, IReceiveTray& trayWindow, ReceiveQuota* share)
    : db(database), tray(trayWindow), quota(share) {
    askUser = [this](const QString& dotted) {
        CAskForNetReceive dialog(tray.DialogOwner(), dotted);
        return ModalLoop::Exec(dialog) == QDialog::Accepted;
    };
}

NetReceiveHandler::~NetReceiveHandler() {
    RemoveSaved();
}

NetReceiveHandler::Decision NetReceiveHandler::Accept(const QString& dotted) {
    switch (db.GetPropertyInt(attr::prop::kReceiveNotesMode)) {
    case kReceiveAll:
    case kReceiveTrusted:
        return Decision::Take;
    case kReceiveAsk: {
        // A note left from an earlier run was already answered "taken", and
        // its sender is no longer known to ask about.
        if (dotted.isEmpty())
            return Decision::Take;
        tray.SetModalBusy(true);
        const bool yes = askUser && askUser(dotted);
        tray.SetModalBusy(false);
        if (yes)
            return Decision::Take;
        // The program's end closed the question, not the user: the file waits for the next start.
        return NestedLoops::Ending() ? Decision::Undecided : Decision::Refuse;
    }
    default:
        return Decision::Refuse;
    }
}

LResult NetReceiveHandler::OnNoteReceived(WParam wParam, LParam lParam) {
    Receive(NoteRequestHandler::Dotted(static_cast<std::uint32_t>(wParam)),
            static_cast<std::int32_t>(lParam));
    return 0;
}

void NetReceiveHandler::ImportWaiting() {
    for (const std::int32_t number : ReceivedNoteFile::CollectWaiting(db.DataFolder()))
        Receive(QString(), number);
}

void NetReceiveHandler::Receive(const QString& dotted, std::int32_t number) {
    arrivals.push_back({dotted, number});
    if (receiving)
        return; // the loop below, further out on this thread, takes it next
    receiving = true;
    while (!arrivals.empty()) {
        const Arrival next = arrivals.front();
        arrivals.pop_front();
        ReceiveOne(next.dotted, next.number);
    }
    receiving = false;
}

void NetReceiveHandler::ReceiveOne(const QString& dotted, std::int32_t number) {
    RemoveSaved();
    const QString path = ReceivedNoteFile::PathOf(db.DataFolder(), number);
    bool imported = false;
    const Decision decision = Accept(dotted);
    if (decision == Decision::Undecided)
        return;
    if (decision == Decision::Take) {
        if (db.GetPropertyInt(attr::prop::kBeepWhen) != 0)
            tray.Beep();
        // The server wrote the file; no request carries a larger one.
        const std::vector<int> received = db.OpenForeignDatabase(
            path, KeyRole::Transfer, FileReader::Links::Refuse, ServerLimits{}.maxRequestLength);
        const bool readAloud = db.GetPropertyInt(attr::prop::kReadWhen) != 0;
        for (const int foreignNid : received) {
            const int nid = ImportNote(foreignNid);
            if (nid == -1)
                break; // the notes after it are dropped
            imported = true;
            tray.StartReceivedNote(nid, net::kNoteReadyWait);
            tray.RefreshTrayIcon();
            if (readAloud)
                tray.ReadAloud(nid);
        }
    }
    // The sender was told the note was taken: its file is the only copy that
    // survives a crash until the new notes are in the saved database.
    if (imported) {
        const std::uint64_t edition = db.Edition();
        if (!db.SaveNotesDatabase()) {
            unsaved.push_back({path, number, edition});
            return;
        }
    }
    RemoveFile(path, number);
}

void NetReceiveHandler::RemoveFile(const QString& path, std::int32_t number) {
    QFile::remove(path);
    if (quota)
        quota->Release(number);
}

void NetReceiveHandler::RemoveSaved() {
    std::erase_if(unsaved, [this](const Unsaved& file) {
        if (!db.SavedSince(file.edition))
            return false;
        RemoveFile(file.path, file.number);
        return true;
    });
}

int NetReceiveHandler::ImportNote(int foreignNid) {
    const DbSource foreign = DbSource::Foreign;
    // Owner and group are matched by name; the document knows only admin and guest.
    const int foreignUid = db.GetNoteAttributeInt(foreignNid, attr::note::kUid, foreign);
    int uid = db.GetUserID(db.GetUserAttribute(foreignUid, attr::user::kLogin, foreign));
    if (uid == -1)
        uid = builtin::kGuestUid;
    const int foreignGid = db.GetNoteAttributeInt(foreignNid, attr::note::kGid, foreign);
    int gid = db.FindGroupByName(db.GetGroupAttribute(foreignGid, attr::group::kGName, foreign));
    if (gid == -1)
        gid = db.GetDefaultGroup();

    // Marked for good: its attachments name files of this computer that the sender chose.
    const int nid = db.AddNote(uid, gid, NoteOrigin::Received);
    if (nid == -1)
        return -1;

    const QRect placed =
        ReceivedNoteMapping::FitGeometry(StoredGeometry::Read(db, foreignNid, foreign), tray.DesktopArea());
    StoredGeometry::Write(db, nid, placed);
    db.SetNoteAttribute(
        nid, attr::note::kBorder,
        ReceivedNoteMapping::FitBorder(db.GetNoteAttributeInt(foreignNid, attr::note::kBorder, foreign),
                                       db.GetPropertyInt(attr::prop::kBorder)));
    NoteCopy::CopyAttributes(db, foreignNid, foreign, nid, NoteCopy::Kind::Received);
    db.SetNoteAttribute(nid, attr::note::kRemindAction,
                        ReceivedNoteMapping::FilterRemindAction(
                            db.GetNoteAttributeInt(foreignNid, attr::note::kRemindAction, foreign)));

    // The body as read ends with the line break that writing a body adds;
    // without it the body does not grow by a line at every hop.
    std::string body = db.GetNoteBody(foreignNid, foreign);
    if (body.size() >= 2 && body.compare(body.size() - 2, 2, "\r\n") == 0)
        body.resize(body.size() - 2);
    db.SetNoteBody(nid, body);

    NoteCopy::CopyAttachments(db, foreignNid, foreign, nid);
    return nid;
}

} // namespace zarpine
