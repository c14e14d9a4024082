#pragma once

#include "storage/DatabaseBackup.h"

#include <QString>

#include <functional>

class QWidget;

namespace zarpine {

class CNotesDatabase;

// What start-up does when a database cannot be loaded: offer a restore from a
// backup the user picks, or a new empty database. The damaged file is never
// lost on the way: a restore or a new database replaces it only through a
// complete new file, and a new database first keeps it aside.
class DatabaseRecovery {
public:
    // modalBusy is the tray window's flag, set while a restore asks the user.
    DatabaseRecovery(CNotesDatabase& db, QString programVersion, bool& modalBusy, QWidget* owner = nullptr);

    // Start-up's load of both databases: new ones after a version change,
    // otherwise the files, the save file, then recovery. False: stop.
    bool LoadDatabases(const QString& notesDbPath, const QString& addressBookPath, bool versionChanged);
    // True: start-up goes on; false: stop.
    bool RecoverNotesDatabase(const QString& path);
    bool RecoverAddressBook();
    // fileName names the damaged file in the question; true once a backup loaded.
    bool RestoreNotesFromBackup(const QString& fileName);
    bool RestoreAddressBookFromBackup(const QString& fileName);

private:
    // One database: its file, how it loads and starts afresh, and its texts.
    struct Target {
        DatabaseBackup::Kind kind;
        QString path;
        std::function<bool()> load;
        std::function<bool(const QString&)> createDefault;
        QString askRestore;
        QString askNewAfterFailure;
        QString askNew;
        QString askKeepCopy;
        QString askAnotherBackup;
        QString restored;
    };

    Target NotesTarget(const QString& path) const;
    Target AddressBookTarget() const;
    bool Recover(const Target& target);
    bool Restore(const Target& target, const QString& fileName);
    bool StartEmpty(const Target& target);
    bool KeepDamagedCopy(const Target& target);
    // The dialog, with ".dat" added to a name without it; empty on Cancel.
    QString ChooseBackup();
    // Replaces the database file by a copy of the backup (nothing when they are one file);
    // false, with its message, when the backup is not a file a load could take.
    bool PutInPlace(const QString& backup, const QString& path);
    bool Ask(const QString& title, const QString& frame, const QString& text);

    CNotesDatabase& db;
    QString programVersion;
    bool& modalBusy;
    QWidget* owner;
};

} // namespace zarpine
