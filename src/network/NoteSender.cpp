#include "network/NoteSender.h"

#include "network/SendPrograms.h"
#include "network/TransferClient.h"
#include "network/TransferDocument.h"
#include "network/WireFormat.h"
#include "platform/IMessagePresenter.h"
#include "platform/UserMessages.h"
#include "storage/CNotesDatabase.h"

#include <QHostAddress>
#include <QHostInfo>

namespace zarpine {

namespace {

void Box(const QString& title, const char* text) {
    UserMessages::ShowMessage(nullptr, title, QString(), QString::fromUtf8(text), kIconExclamation);
}

bool ResolveName(const QString& name, std::uint32_t& address) {
    const QHostInfo info = QHostInfo::fromName(name);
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

QString ReverseName(std::uint32_t address) {
    const QString dotted = NoteSender::Dotted(address);
    const QHostInfo info = QHostInfo::fromName(dotted);
    if (info.error() != QHostInfo::NoError || info.hostName() == dotted)
        return {};
    return info.hostName();
}

} // namespace

NoteSender::NoteSender(CNotesDatabase& database, TransferClient& transferClient)
    : db(database), client(transferClient), resolve(ResolveName), reverse(ReverseName) {}

void NoteSender::SetResolvers(Resolve resolveName, ReverseLookup reverseLookup) {
    resolve = std::move(resolveName);
    reverse = std::move(reverseLookup);
}

QString NoteSender::Dotted(std::uint32_t address) {
    return QHostAddress(address).toString();
}

bool NoteSender::ParseDotted(const QString& text, std::uint32_t& address) {
    QHostAddress parsed;
    if (!parsed.setAddress(text.trimmed()) || parsed.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    address = parsed.toIPv4Address();
    return true;
}

bool NoteSender::ResolveTarget(bool byName, QString& name, std::uint32_t& address) {
    name = name.trimmed();
    if ((byName && name.isEmpty()) || (!byName && address == 0)) {
        Box(QStringLiteral("Error"), kNoTargetText);
        return false;
    }
    if (byName) {
        std::uint32_t found = 0;
        if (!resolve(name, found)) {
            Box(QStringLiteral("Error"), kNameNotFoundText);
            return false;
        }
        address = found;
    } else {
        name = reverse(address);
    }
    return true;
}

bool NoteSender::VersionQuery() {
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
        Box(QStringLiteral("Warning"), kOldReceiverText);
    return false;
}

bool NoteSender::SendNote(int nid) {
    std::string file;
    {
        // The element is read under the data lock, then the lock is let go.
        const std::string text = db.NotesText();
        std::string_view element;
        const TransferDocument::Find found = TransferDocument::FindNoteElement(text, nid, element);
        if (found != TransferDocument::kFound) {
            UserMessages::SystemMessage(found == TransferDocument::kNoElement
                                            ? QStringLiteral("Send Note Error 1")
                                            : QStringLiteral("Send Note Error 2"),
                                        QString::fromLatin1(kNoNoteText), SystemIcon::Error);
            return false;
        }
        if (!TransferDocument::Encrypt(TransferDocument::Build(element), file)) {
            Box(QStringLiteral("Warning"), kSendFailedText);
            return false;
        }
    }
    TransferRequest request;
    request.kind = WireFormat::kKindNote;
    request.noteNumber = static_cast<std::uint32_t>(nid);
    request.version = WireFormat::kProgramVersion;
    request.login = "guest";
    request.payload = WireFormat::NotePayload(file);
    TransferAnswer answer;
    if (!client.Request(request, answer)) {
        Box(QStringLiteral("Warning"), kSendFailedText);
        return false;
    }
    return true;
}

NoteSender::Result NoteSender::SendOverNetwork(int nid, std::uint32_t address, std::uint16_t port,
                                               const QString& computerName, const QString& plainText) {
    client.Start(Dotted(address).toStdString(), port);
    if (!VersionQuery()) {
        client.Stop();
        NetSendFallback(computerName, plainText);
        return Result::ConnectFailed;
    }
    const bool sent = SendNote(nid);
    if (!sent) {
        Box(QStringLiteral("Error"), kNotAcceptedText);
        NetSendFallback(computerName, plainText);
    }
    client.Stop();
    return sent ? Result::Sent : Result::SendFailed;
}

void NoteSender::NetSendFallback(const QString& computerName, const QString& plainText) {
    if (db.GetPropertyInt("useNetSend") != 1 || computerName.isEmpty())
        return;
    SendPrograms::Start(SendPrograms::NetSendProgram(), SendPrograms::NetSendArguments(computerName),
                        plainText.toUtf8());
}

bool NoteSender::SendMail(int nid, const QString& address, const QString& plainText) {
    const QString subject = QString::fromStdString(db.GetNoteAttribute(nid, "title"));
    const QStringList arguments = SendPrograms::MailArguments(address, subject, plainText);
    if (arguments.isEmpty() || !SendPrograms::Start(SendPrograms::MailProgram(), arguments)) {
        Box(QStringLiteral("Error"), kMailFailedText);
        return false;
    }
    return true;
}

} // namespace zarpine
