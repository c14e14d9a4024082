#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QObject;

namespace zarpine {

class CNotesDatabase;
class IMessagePresenter;
class TransferClient;

// The "Send" of the send dialog without the dialog: name resolution, the
// version query and the note transfer on one connection, the net send
// fallback and the e-mail channel, with every message the user sees.
// Transfer may run on a worker thread with its boxes collected; everything
// else belongs to the GUI thread.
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

    // Called with the looked-up target: found false after the message was shown.
    using LookedUp = std::function<void(bool found, const QString& name, std::uint32_t address)>;

    // A missing target (by name an empty name, by IP the address 0): false
    // after the message was shown; the dialog then stays open. name is trimmed.
    bool CheckTarget(bool byName, QString& name, std::uint32_t address);
    // Resolves the name to its first IPv4 address, or an address to its host
    // name (empty when none), without blocking: done runs later on context's
    // thread unless context is gone by then.
    void LookUp(bool byName, const QString& name, std::uint32_t address, QObject* context, LookedUp done);
    // The version query, then the note; the client is stopped afterwards.
    // What went wrong is shown through messages (a worker collects it); no
    // fallback is started.
    Result Transfer(int nid, std::uint32_t address, std::uint16_t port, IMessagePresenter& messages);
    // Transfer, then the net send fallback when it failed.
    Result SendOverNetwork(int nid, std::uint32_t address, std::uint16_t port, const QString& computerName,
                           const QString& plainText);
    // When useNetSend is set and a computer name is known: smbclient -M with
    // the text on its standard input, not awaited.
    void NetSendFallback(const QString& computerName, const QString& plainText);
    // The e-mail channel; false after "Unable to create the e-mail!".
    bool SendMail(int nid, const QString& address, const QString& plainText);

    // Replaces the system's lookups (tests); they then answer at once.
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
    static void Box(IMessagePresenter& messages, const QString& title, const char* text);
    static void Box(const QString& title, const char* text);
    bool VersionQuery(IMessagePresenter& messages);
    // Builds and sends the note; false after its message.
    bool SendNote(int nid, IMessagePresenter& messages);

    CNotesDatabase& db;
    TransferClient& client;
    Resolve resolve;
    ReverseLookup reverse;
};

} // namespace zarpine
