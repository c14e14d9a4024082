/*
 * Starts outside programs without waiting for their result, and builds their argument lists. Start
 * uses the replaceable starter when one is set and a real QProcess otherwise. The starter is one
 * variable for the whole process, guarded by a mutex.
 */
#include "network/SendPrograms.h"

#include <QCoreApplication>
#include <QProcess>

#include <mutex>

namespace zarpine {

namespace {

std::mutex starterLock;
// Hands out a reference, so callers hold starterLock for as long as they use it.
SendPrograms::Starter& CurrentStarter() {
    static SendPrograms::Starter starter;
    return starter;
}

bool StartProcess(const QString& program, const QStringList& arguments, const QByteArray& input) {
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The object deletes itself when the program ends. A failed start does not emit finished, so
    // errorOccurred covers that case.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    process->start(QIODevice::WriteOnly);
    if (!process->waitForStarted(3000)) {
        return false;
    }
    process->write(input);
    // Ends the program's input once the written bytes are out, so one that reads to the end of its
    // input can go on.
    process->closeWriteChannel();
    return true;
}

} // namespace

bool SendPrograms::Start(const QString& program, const QStringList& arguments, const QByteArray& input) {
    Starter starter;
    {
        std::lock_guard guard(starterLock);
        // Copied under the lock but called outside it, so a starter may itself call SetStarter
        // without a deadlock.
        starter = CurrentStarter();
    }
    return starter ? starter(program, arguments, input) : StartProcess(program, arguments, input);
}

SendPrograms::Starter SendPrograms::SetStarter(Starter starter) {
    std::lock_guard guard(starterLock);
    Starter previous = std::move(CurrentStarter());
    CurrentStarter() = std::move(starter);
    return previous;
}

QStringList SendPrograms::MailArguments(const QString& address, const QString& subject, const QString& body) {
    // xdg-email puts a plain address behind "mailto:"; a '?' or '&' would add
    // header fields (an attachment, say) and a leading '-' would be an option.
    const QString trimmed = address.trimmed();
    // An empty list means the address is refused: "ann?cc=bob" stops at the '?' in the loop below.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('-')) ||
        trimmed.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        return {};
    for (const QChar c : trimmed)
        if (c == QLatin1Char('?') || c == QLatin1Char('&') || c == QLatin1Char('#') || c.isSpace() ||
            c.category() == QChar::Other_Control)
            return {};
    return {QStringLiteral("--utf8"),
            QStringLiteral("--subject"),
            subject,
            QStringLiteral("--body"),
            body,
            trimmed};
}

QStringList SendPrograms::NetSendArguments(const QString& computer) {
    // -N: no password prompt, which would otherwise eat the message text.
    return {QStringLiteral("-N"), QStringLiteral("-M"), computer};
}

} // namespace zarpine
