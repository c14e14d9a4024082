#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace zarpine {

// The outside programs of the other sending channels, always started with
// an argument list and never through a shell: xdg-email for the e-mail
// channel and smbclient's message mode in place of "net send".
class SendPrograms {
public:
    // Starts program with arguments and writes input to its standard input;
    // its outcome is not awaited. False when it could not be started.
    using Starter =
        std::function<bool(const QString& program, const QStringList& arguments, const QByteArray& input)>;

    static bool Start(const QString& program, const QStringList& arguments, const QByteArray& input = {});
    // Replaces the starter (tests record instead); returns the previous one.
    static Starter SetStarter(Starter starter);

    static QString MailProgram() { return QStringLiteral("xdg-email"); }
    static QString NetSendProgram() { return QStringLiteral("smbclient"); }
    // xdg-email's arguments; empty when the address could carry more than
    // an address into the mailto URL (fields, options).
    static QStringList MailArguments(const QString& address, const QString& subject, const QString& body);
    static QStringList NetSendArguments(const QString& computer);
};

} // namespace zarpine
