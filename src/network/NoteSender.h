#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace zarpine {

class CNotesDatabase;
class TransferClient;

// The "Send" of the send dialog without the dialog: name resolution, the
// version query and the note transfer on one connection, the net send
// fallback and the e-mail channel, with every message the user sees.
class NoteSender {
public:
    // The first IPv4 address of a computer name (host byte order); false when none.
    using Resolve = std::function<bool(const QString& name, std::uint32_t& address)>;
    // The host name of an address; empty when none is known.
    using ReverseLookup = std::function<QString(std::uint32_t address)>;

    enum class Result {
        Sent,
        ConnectFailed, // the version query failed: the dialog closes, then kCannotConnectText
        SendFailed     // the note request failed; its messages have been shown
    };

    NoteSender(CNotesDatabase& db, TransferClient& client);

    // Steps before the transfer: a missing target, resolving the name (or the
    // reverse lookup of an address). False after the message was shown; the
    // dialog then stays open. address and name are updated.
    bool ResolveTarget(bool byName, QString& name, std::uint32_t& address);
    // The version query, then the note; the client is stopped afterwards.
    Result SendOverNetwork(int nid, std::uint32_t address, std::uint16_t port, const QString& computerName,
                           const QString& plainText);
    // When useNetSend is set and a computer name is known: smbclient -M with
    // the text on its standard input, not awaited.
    void NetSendFallback(const QString& computerName, const QString& plainText);
    // The e-mail channel; false after "Unable to create the e-mail!".
    bool SendMail(int nid, const QString& address, const QString& plainText);

    void SetResolvers(Resolve resolve, ReverseLookup reverse);

    static QString Dotted(std::uint32_t address);
    static bool ParseDotted(const QString& text, std::uint32_t& address);

    static constexpr const char* kNoTargetText =
        "To send note you need to enter Computer IP or Computer Name";
    static constexpr const char* kNameNotFoundText =
        "Can't find the computer with the name you have entered.";
    static constexpr const char* kOldReceiverText =
        "Program version on the recipient's PC is not up-to-date\nTo receive your notes, they should install "
        "the "
        "latest version";
    static constexpr const char* kCannotConnectText = "Can't connect to the Computer you specified!";
    static constexpr const char* kSendFailedText = "SendNote() failed.";
    static constexpr const char* kNotAcceptedText =
        "Can't send the note. The Computer you specified doesn't accept your connection!";
    static constexpr const char* kNoNoteText = "Unable to get Note";
    static constexpr const char* kMailFailedText = "Unable to create the e-mail!";

private:
    bool VersionQuery();
    // Builds and sends the note; false after its message.
    bool SendNote(int nid);

    CNotesDatabase& db;
    TransferClient& client;
    Resolve resolve;
    ReverseLookup reverse;
};

} // namespace zarpine
