/*
 * Sends one note to another computer, or its text through the mail program. A network send first
 * checks the target and looks it up, which ends in a callback, then transfers in two requests over
 * one client: the receiver's version, and the note only if that version is new enough. The
 * transfer blocks its caller and reports through the presenter it is given, so it can run away
 * from the GUI thread. When it fails, a separate fallback can pass the plain text to another
 * program.
 */
#include "network/NoteSender.h"

#include "network/SendPrograms.h"
#include "network/TransferClient.h"
#include "network/TransferDocument.h"
#include "network/WireFormat.h"
#include "platform/IMessagePresenter.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"

#include <QHostAddress>
#include <QHostInfo>

namespace zarpine {

namespace {

// The first IPv4 address of a lookup; false when there is none.
bool FirstIPv4(const QHostInfo& info, std::uint32_t& address) {
    if (info.error() != QHostInfo::NoError)
        return false;
    for (const QHostAddress& found : info.addresses()) {
        bool ok = false;
        const quint32 v4 = found.toIPv4Address(&ok);
        if (ok) {
            address = v4;
            return true;
        }
    }
    return false;
}

QString HostNameOf(const QHostInfo& info, const QString& dotted) {
    if (info.error() != QHostInfo::NoError || info.hostName() == dotted)
        return {};
    return info.hostName();
}

} // namespace

NoteSender::NoteSender(CNotesDatabase& database, TransferClient& transferClient)
    : db(database), client(transferClient) {}

void NoteSender::SetResolvers(Resolve resolveName, ReverseLookup reverseLookup) {
    resolve = std::move(resolveName);
    reverse = std::move(reverseLookup);
}

void NoteSender::Box(IMessagePresenter& messages, const QString& title, const char* text) {
    messages.ShowMessage(nullptr, title, QString(), QString::fromUtf8(text), picture::kExclamation);
}

void NoteSender::Box(const QString& title, const char* text) {
    Box(UserMessages::Presenter(), title, text);
}

QString NoteSender::Dotted(std::uint32_t address) {
    return QHostAddress(address).toString();
}

// Only IPv4 passes: "::1" parses but is turned down by the protocol test. On failure address keeps
// its old value.
bool NoteSender::ParseDotted(const QString& text, std::uint32_t& address) {
    QHostAddress parsed;
    if (!parsed.setAddress(text.trimmed()) || parsed.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    address = parsed.toIPv4Address();
    return true;
}

// Trims the caller's name in place, so a name of blanks counts as empty. Address 0 stands for
// "none given", which also rules out 0.0.0.0. The value that byName does not select is ignored.
bool NoteSender::CheckTarget(bool byName, QString& name, std::uint32_t address) {
    name = name.trimmed();
    if ((byName && name.isEmpty()) || (!byName && address == 0)) {
        Box(QStringLiteral("Error"), kNoTargetText);
        return false;
    }
    return true;
}

// All four branches call done later, from the event loop of context's thread, and drop the call if
// context is destroyed first. The error box comes before done. Only a lookup by name can fail.
void NoteSender::LookUp(bool byName, const QString& name, std::uint32_t address, QObject* context,
                        LookedUp done) {
    const auto finish = [done](bool found, const QString& host, std::uint32_t at) {
        if (!found)
            Box(QStringLiteral("Error"), kNameNotFoundText);
        done(found, host, at);
    };
    if (byName && resolve) {
        std::uint32_t found = 0;
        const bool ok = resolve(name, found);
        // The resolver has already run on the calling thread; queueing its result keeps done from
        // running inside LookUp, as with QHostInfo.
        QMetaObject::invokeMethod(
            context, [finish, ok, name, found] { finish(ok, name, found); }, Qt::QueuedConnection);
    } else if (!byName && reverse) {
        const QString host = reverse(address);
        QMetaObject::invokeMethod(
            context, [finish, host, address] { finish(true, host, address); }, Qt::QueuedConnection);
    } else if (byName) {
        QHostInfo::lookupHost(name, context, [finish, name](const QHostInfo& info) {
            std::uint32_t found = 0;
            const bool ok = FirstIPv4(info, found);
            finish(ok, name, found);
        });
    } else {
        const QString dotted = Dotted(address);
        QHostInfo::lookupHost(dotted, context, [finish, dotted, address](const QHostInfo& info) {
            // Found even without a host name: the address alone is enough for the transfer.
            finish(true, HostNameOf(info, dotted), address);
        });
    }
}

// Waits for the connection that Transfer started, then asks for the version. True only for
// kLowestAcceptedVersion or higher; a lower one gets the warning box only from
// kLowestWarnedVersion up.
bool NoteSender::VersionQuery(IMessagePresenter& messages) {
    if (!client.WaitConnected(TransferClient::kConnectLimit))
        return false;
    TransferRequest query;
    query.kind = WireFormat::kKindVersion;
    query.version = WireFormat::kProgramVersion;
    TransferAnswer answer;
    if (!client.Request(query, answer))
        return false;
    if (answer.value >= WireFormat::kLowestAcceptedVersion)
        return true;
    if (answer.value >= WireFormat::kLowestWarnedVersion)
        Box(messages, QStringLiteral("Warning"), kOldReceiverText);
    return false;
}

bool NoteSender::SendNote(int nid, IMessagePresenter& messages) {
    std::string file;
    {
        // The element is read under the data lock, then the lock is let go.
        const std::string text = db.NotesText();
        // A view, not a copy: text must live until Build has used it. Only the encrypted file
        // leaves this block, so the full notes text is freed before the network wait.
        std::string_view element;
        const TransferDocument::Find found = TransferDocument::FindNoteElement(text, nid, element);
        if (found != TransferDocument::kFound) {
            messages.SystemMessage(found == TransferDocument::kNoElement
                                       ? QStringLiteral("Send Note Error 1")
                                       : QStringLiteral("Send Note Error 2"),
                                   QString::fromLatin1(kNoNoteText), SystemIcon::Error);
            return false;
        }
        if (!TransferDocument::Encrypt(TransferDocument::Build(element), file)) {
            Box(messages, QStringLiteral("Warning"), kSendFailedText);
            return false;
        }
    }
    TransferRequest request;
    request.kind = WireFormat::kKindNote;
    request.noteNumber = static_cast<std::uint32_t>(nid);
    request.version = WireFormat::kProgramVersion;
    request.login = "guest";
    // The receiver unwraps this with NoteFileOf and checks the document before it stores anything.
    request.payload = WireFormat::NotePayload(file);
    TransferAnswer answer;
    if (!client.Request(request, answer)) {
        Box(messages, QStringLiteral("Warning"), kSendFailedText);
        return false;
    }
    return true;
}

// Any failure in VersionQuery, a receiver that is too old included, comes back as ConnectFailed.
// SendFailed shows two boxes: first the one from SendNote with the cause, then kNotAcceptedText.
NoteSender::Result NoteSender::Transfer(int nid, std::uint32_t address, std::uint16_t port,
                                        IMessagePresenter& messages) {
    client.SetMessages(&messages);
    client.Start(Dotted(address).toStdString(), port);
    Result result = Result::ConnectFailed;
    if (VersionQuery(messages)) {
        result = SendNote(nid, messages) ? Result::Sent : Result::SendFailed;
        if (result == Result::SendFailed)
            Box(messages, QStringLiteral("Error"), kNotAcceptedText);
    }
    // Reached on success and failure alike, so the client is stopped and keeps no pointer to a
    // presenter that belongs to the caller.
    client.Stop();
    client.SetMessages(nullptr);
    return result;
}

NoteSender::Result NoteSender::SendOverNetwork(int nid, std::uint32_t address, std::uint16_t port,
                                               const QString& computerName, const QString& plainText) {
    // Shows the boxes directly and blocks until the transfer ends; a caller on a worker uses
    // Transfer with its own presenter instead.
    const Result result = Transfer(nid, address, port, UserMessages::Presenter());
    if (result != Result::Sent)
        NetSendFallback(computerName, plainText);
    return result;
}

void NoteSender::NetSendFallback(const QString& computerName, const QString& plainText) {
    // Needs the setting to be exactly 1 and a known computer name. The fallback does not change
    // the result of the failed transfer.
    if (db.GetPropertyInt(attr::prop::kUseNetSend) != 1 || computerName.isEmpty())
        return;
    SendPrograms::Start(SendPrograms::NetSendProgram(), SendPrograms::NetSendArguments(computerName),
                        plainText.toUtf8());
}

bool NoteSender::SendMail(int nid, const QString& address, const QString& plainText) {
    const QString subject = QString::fromStdString(db.GetNoteAttribute(nid, attr::note::kTitle));
    const QStringList arguments = SendPrograms::MailArguments(address, subject, plainText);
    // Empty arguments count as failure and nothing is started. True means that the mail program
    // was started, not that the mail was sent.
    if (arguments.isEmpty() || !SendPrograms::Start(SendPrograms::MailProgram(), arguments)) {
        Box(QStringLiteral("Error"), kMailFailedText);
        return false;
    }
    return true;
}

} // namespace zarpine
