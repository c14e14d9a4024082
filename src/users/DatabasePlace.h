#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class QObject;

namespace zarpine {

// The files behind a change of where the notes database is kept: moving the
// shared database to a new path, and the copies made when every user of the
// computer gets a database of his own or gives it up. Every file is written
// whole beside its target and renamed over it, and an old file goes only once
// its copy is in place and reads back the same, so a failure never loses a
// database. Errors and questions go to the user's boxes.
class DatabasePlace {
public:
    enum class Kind { Notes, AddressBook };

    explicit DatabasePlace(QObject* boxOwner) : owner(boxOwner) {}

    // Writes the database at `from` to the place the field names: the full
    // path written, or nothing when the user said "No" or the error has been
    // shown. `from` stays; the caller removes it once the new place is recorded.
    std::optional<QString> CopyToNewPath(const QString& from, const QString& fieldText) const;

    // The switch's copy of `from` to `to`: made when `to` is free; over an
    // existing `to` only when the user agrees, after a dated copy of it is
    // kept in its folder. False when the user refused or `to` could not be
    // replaced (the message has been shown). Other failures pass silently.
    bool CopyForSwitch(const QString& from, const QString& to, Kind kind, const QString& programVersion,
                       const QDateTime& localTime = QDateTime::currentDateTime()) const;

    // "copy_zarpine_<version>_<T>.dat" or "copy-addrbook_<version>_<T>.dat".
    static QString KeptCopyName(Kind kind, const QString& programVersion, const QDateTime& localTime);
    // Whether the two names lead to one file (both must exist).
    static bool SameFile(const QString& a, const QString& b);
    // "Unknow error 0x<errno>".
    void ShowSystemError(int error) const;

private:
    void ShowError(const QString& text) const;
    bool AskOverwrite(const QString& text) const;

    QObject* owner;
};

} // namespace zarpine
