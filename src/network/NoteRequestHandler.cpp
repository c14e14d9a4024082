#include "network/NoteRequestHandler.h"

#include "network/NetMessages.h"
#include "network/NoticeGate.h"
#include "network/ReceiveQuota.h"
#include "network/ReceivedNoteFile.h"
#include "network/TransferDocument.h"
#include "notes/TrayMessages.h"
#include "platform/IMessagePresenter.h"
#include "platform/MessageTarget.h"
#include "platform/PictureIds.h"

#include <QFile>

namespace zarpine {

QString NoteRequestHandler::Dotted(std::uint32_t address) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg((address >> 24) & 0xFFu)
        .arg((address >> 16) & 0xFFu)
        .arg((address >> 8) & 0xFFu)
        .arg(address & 0xFFu);
}

TransferAnswer NoteRequestHandler::Handle(const TransferRequest& request, std::uint32_t peerAddress) {
    switch (request.kind) {
    case WireFormat::kKindVersion:
        return {WireFormat::kStatusVersion, WireFormat::kProgramVersion, {}};
    case WireFormat::kKindNote:
        return HandleNote(request, peerAddress);
    default:
        // Unknown kinds are echoed and nothing else happens.
        return {request.kind, 0, {}};
    }
}

TransferAnswer NoteRequestHandler::HandleNote(const TransferRequest& request, std::uint32_t peerAddress) {
    TransferAnswer answer{WireFormat::kStatusRefused, 0, {}};
    if (!setup.findUser || setup.findUser(request.login, request.password) == -1) {
        answer.status = WireFormat::kStatusBadLogin;
        return answer;
    }
    if (request.version < WireFormat::kLowestAcceptedVersion) {
        // Shown on the GUI thread; the connection gets its answer at once.
        if (setup.notices)
            setup.notices->Show(QStringLiteral("Warning"), QString(),
                                QString::fromLatin1(kOldVersionText).arg(Dotted(peerAddress)),
                                picture::kExclamation);
        return answer;
    }
    std::string_view noteFile;
    // Only what a sender makes is taken: anything else would be answered
    // "taken" and then fail on import, with nothing to show for it.
    if (!WireFormat::NoteFileOf(request.payload, noteFile) || !TransferDocument::Check(noteFile))
        return answer; // refused, nothing stored
    // Too many notes, or too many bytes, already wait for the user: this one
    // cannot be taken now, and the sender is told so.
    if (setup.quota && !setup.quota->Reserve(noteFile.size()))
        return answer;
    const QDateTime now = setup.clock ? setup.clock() : QDateTime::currentDateTime();
    std::int32_t number = ReceivedNoteFile::ReceiveNumber(now);
    const QString folder = setup.dataFolder ? setup.dataFolder() : QString();
    if (folder.isEmpty() || !ReceivedNoteFile::Write(folder, number, noteFile)) {
        if (setup.quota)
            setup.quota->Cancel(noteFile.size());
        // The note is lost: say so here, and tell the sender it was not taken.
        if (setup.notices)
            setup.notices->Show(QStringLiteral("Error"), QString(), QString::fromLatin1(kCannotSaveText),
                                picture::kExclamation);
        return answer;
    }
    if (setup.quota)
        setup.quota->Assign(number, noteFile.size());
    if (!PostMessage(setup.tray.data(), tray::kMsgNoteReceived, static_cast<WParam>(peerAddress),
                     static_cast<LParam>(number))) {
        // Without a tray window nobody would ever import or remove the file.
        QFile::remove(ReceivedNoteFile::PathOf(folder, number));
        if (setup.quota)
            setup.quota->Release(number);
        return answer;
    }
    answer.status = WireFormat::kStatusNoteTaken;
    return answer;
}

} // namespace zarpine
