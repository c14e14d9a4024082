/*
 * Loads the notes database and the address book at start-up and, when one of them cannot be read,
 * leads the user through a restore from a backup or a fresh empty database. Both databases share
 * one path: a Target bundles the file, its load and create functions and its texts, and Recover,
 * Restore and StartEmpty work on that bundle without knowing which database it is. Recover asks
 * the questions, Restore copies a chosen backup into place and loads it, and StartEmpty sets the
 * damaged file aside before creating a new one. A false result travels up to LoadDatabases, whose
 * caller then stops.
 */
#include "shell/DatabaseRecovery.h"

#include "platform/DurableFile.h"
#include "platform/Paths.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "shell/BackupFileDialog.h"
#include "storage/CNotesDatabase.h"
#include "storage/FileCipher.h"

#include <QFileInfo>
#include <QWidget>

namespace zarpine {

namespace {

const QString kError = QStringLiteral("Error");
const QString kFilter = QStringLiteral("Dat Files (*.dat)");
const QString kExtension = QStringLiteral(".dat");

// Holds the tray's busy flag for the life of a restore, whichever way it ends.
class BusyScope {
public:
    // Scopes must not be nested on the same flag: the destructor writes false, not the value found
    // here, so an inner scope would clear the flag while the outer one still runs.
    explicit BusyScope(bool& busy) : flag(busy) { flag = true; }
    ~BusyScope() { flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag;
};

// Canonical paths resolve links and "..", so two spellings of one file compare equal. Qt gives an
// empty canonical path for a file that does not exist; without the emptiness test two missing
// files would count as the same one.
bool SameFile(const QString& a, const QString& b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

DatabaseRecovery::DatabaseRecovery(CNotesDatabase& database, QString version, bool& busy, QWidget* parent)
    : db(database), programVersion(std::move(version)), modalBusy(busy), owner(parent) {}

// The two functions capture this, so a Target must not outlive the DatabaseRecovery that made it;
// here each one is a temporary that lasts for a single Recover or Restore call. The %1 in
// askKeepCopy takes the damaged file's name, the one in restored the path of the backup.
DatabaseRecovery::Target DatabaseRecovery::NotesTarget(const QString& path) const {
    return {
        DatabaseBackup::Kind::Notes,
        path,
        [this] { return db.LoadNotesDatabase(); },
        [this](const QString& at) { return db.CreateDefaultNotesDatabase(at); },
        QStringLiteral("Your Notes database has been corrupted. It may happen because of abnormal system "
                       "or program shutdown. Do you want to try to restore your notes from backup?"),
        QStringLiteral("You weren't able to restore notes from backup files. Do you want to delete current "
                       "notes database and create new empty database?"),
        QStringLiteral("Do you want to delete current notes database and create new empty database?"),
        QStringLiteral("Do you want to save your current corrupted %1 file? If you answer NO, it will be "
                       "ovewritten with the selected backup!"),
        QStringLiteral("Your notes backup file can't be loaded. Do you want to try to restore your notes "
                       "from another backup?"),
        QStringLiteral("Your notes database has been restored from %1")};
}

DatabaseRecovery::Target DatabaseRecovery::AddressBookTarget() const {
    return {
        DatabaseBackup::Kind::AddressBook,
        db.AddressBookPath(),
        [this] { return db.LoadAddressBook(); },
        [this](const QString& at) { return db.CreateDefaultAddressBook(at); },
        QStringLiteral("Your Address Book database has been corrupted. It may happen because of abnormal "
                       "system or program shutdown. Do you want to try to restore your address book from "
                       "backup?"),
        QStringLiteral("You weren't able to restore Address book from backup files. Do you want to delete "
                       "current Address book and create new empty database?"),
        QStringLiteral("Do you want to delete current Address book database and create new empty database?"),
        QStringLiteral("Do you want to save your current corrupted %1 file? If you answer NO, it will be "
                       "overwritten with the selected backup!"),
        QStringLiteral("Your Address book backup file can't be loaded. Do you want to try to restore your "
                       "address book from another backup?"),
        QStringLiteral("Your address book has been restored from %1")};
}

// The notes come first, and the address book is not touched unless they were loaded, restored or
// replaced. After a version change nothing is loaded and no question is asked: both databases are
// created anew at the given paths.
bool DatabaseRecovery::LoadDatabases(const QString& notesDbPath, const QString& addressBookPath,
                                     bool versionChanged) {
    if (versionChanged)
        return db.CreateDefaultNotesDatabase(notesDbPath) && db.CreateDefaultAddressBook(addressBookPath);
    // The save file is the fall-back, then a backup or a new database.
    if (!db.LoadNotesDatabase() && !db.LoadNotesDatabase(true) && !RecoverNotesDatabase(notesDbPath))
        return false;
    // Unlike the notes, the address book has no second file to fall back on, so a failed load goes
    // straight to the questions.
    return db.LoadAddressBook() || RecoverAddressBook();
}

bool DatabaseRecovery::RecoverNotesDatabase(const QString& path) {
    return Recover(NotesTarget(path));
}

bool DatabaseRecovery::RecoverAddressBook() {
    return Recover(AddressBookTarget());
}

bool DatabaseRecovery::RestoreNotesFromBackup(const QString& fileName) {
    // A direct restore aims at the path the database object holds at the moment, while
    // RecoverNotesDatabase works on the path its caller passes.
    return Restore(NotesTarget(db.NotesDbPath()), fileName);
}

bool DatabaseRecovery::RestoreAddressBookFromBackup(const QString& fileName) {
    return Restore(AddressBookTarget(), fileName);
}

bool DatabaseRecovery::Ask(const QString& title, const QString& frame, const QString& text) {
    return UserMessages::AskYesNo(owner, title, frame, text, picture::kQuestion);
}

// Yes leads to Restore, and only if that fails to the question about a new database; No leads to a
// differently worded form of the same question. Refusing the new database gives false on either
// way, and agreeing ends in StartEmpty.
bool DatabaseRecovery::Recover(const Target& target) {
    if (Ask(kError, QString(), target.askRestore)) {
        if (Restore(target, Paths::FileNameOf(target.path)))
            return true;
        if (!Ask(kError, QString(), target.askNewAfterFailure))
            return false;
    } else if (!Ask(kError, QString(), target.askNew)) {
        return false;
    }
    return StartEmpty(target);
}

bool DatabaseRecovery::StartEmpty(const Target& target) {
    // The damaged file may be the only copy of the user's data: it goes aside
    // before the new database takes its name, and stays when it cannot.
    if (DurableFile::Exists(target.path) && !KeepDamagedCopy(target))
        return false;
    // A new database that could not be written still lives in memory; start-up goes on.
    target.createDefault(target.path);
    return true;
}

bool DatabaseRecovery::KeepDamagedCopy(const Target& target) {
    // An empty name from DatabaseBackup means that no copy was made. The message is shown here, so
    // callers just give up and leave the file alone.
    if (!DatabaseBackup::KeepDamagedCopy(target.path, target.kind, programVersion).isEmpty())
        return true;
    UserMessages::ShowMessage(
        owner, kError, QString(),
        QStringLiteral("%1 could not be copied aside, so it was left as it is.").arg(target.path),
        picture::kExclamation);
    return false;
}

QString DatabaseRecovery::ChooseBackup() {
    QString chosen = BackupFileDialog::Current().ChooseOpenFile(owner, db.DataFolder(), kFilter);
    // The dialog has the one filter, so it is always the one in use.
    if (!chosen.isEmpty() && !chosen.endsWith(kExtension, Qt::CaseInsensitive))
        chosen += kExtension;
    return chosen;
}

bool DatabaseRecovery::PutInPlace(const QString& backup, const QString& path) {
    // Picking the database file itself needs no copy and counts as placed, so Restore simply tries
    // to load it again.
    if (SameFile(backup, path))
        return true;
    // What no load would take (a pipe, a device, an oversized file) is not copied
    // over the file; a complete copy replaces it in one rename.
    return FileCipher::CheckDataFile(backup) && DurableFile::Copy(backup, path);
}

bool DatabaseRecovery::Restore(const Target& target, const QString& fileName) {
    // Held from the first dialog to the closing message; every return below clears the flag.
    const BusyScope busy(modalBusy);
    QString chosen = ChooseBackup();
    if (chosen.isEmpty())
        return false;
    // The three conditions are tested in order: No skips the copy, a missing file has nothing to
    // keep, and only a copy that was wanted and failed ends the restore.
    if (Ask(QStringLiteral("Warnning"), QStringLiteral("Restoring from backup"),
            target.askKeepCopy.arg(fileName)) &&
        DurableFile::Exists(target.path) && !KeepDamagedCopy(target))
        return false; // the file the user asked to keep is not overwritten
    bool placed = PutInPlace(chosen, target.path);
    // The load is skipped when the copy failed, since the target would still hold the old file.
    // The loop ends with a successful load or with No to another backup.
    while (!placed || !target.load()) {
        if (!Ask(kError, QString(), target.askAnotherBackup))
            return false;
        const QString another = ChooseBackup();
        // Cancel in this dialog keeps the earlier choice and its placed state, so the loop tests
        // that once more and repeats the question instead of ending the restore.
        if (!another.isEmpty()) {
            chosen = another;
            placed = PutInPlace(chosen, target.path);
        }
    }
    UserMessages::ShowMessage(owner, QStringLiteral("Confirmation"), QString(), target.restored.arg(chosen),
                              picture::kExclamation);
    return true;
}

} // namespace zarpine
