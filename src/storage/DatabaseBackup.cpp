#include "storage/DatabaseBackup.h"

#include "platform/DurableFile.h"
#include "platform/Paths.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace zarpine {

namespace {

const QString kNotesPrefix = QStringLiteral("backup_zarpine_");
const QString kAddressBookPrefix = QStringLiteral("backup-addrbook_");
const QString kExtension = QStringLiteral(".dat");
// Shorter names are not taken for backups of any kind.
constexpr qsizetype kMinBackupName = 24;
// Kept copies of one file within one second: "_1_" upwards.
constexpr int kMaxKeptCopies = 99;

// The folder's pattern "*--*.dat".
bool MatchesRotationPattern(const QString& name) {
    return name.endsWith(kExtension) &&
           name.left(name.size() - kExtension.size()).contains(QStringLiteral("--"));
}

QStringList FilesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

QString DatabaseBackup::TimeStamp(const QDateTime& localTime) {
    return localTime.toString(QStringLiteral("yyyy-MM-dd--HH-mm-ss"));
}

QString DatabaseBackup::BackupFileName(Kind kind, const QString& programVersion, const QDateTime& localTime) {
    const QString& prefix = kind == Kind::Notes ? kNotesPrefix : kAddressBookPrefix;
    return prefix + programVersion + QLatin1Char('_') + TimeStamp(localTime) + kExtension;
}

QString DatabaseBackup::CorruptedFileName(Kind kind, const QString& programVersion, const QString& fileName,
                                          int number, const QDateTime& localTime) {
    const QString prefix =
        kind == Kind::Notes ? QStringLiteral("corrupted_") : QStringLiteral("corrupted_addrbook_");
    return QStringLiteral("%1%2_%3_%4_%5.dat")
        .arg(prefix, programVersion, fileName, QString::number(number), TimeStamp(localTime));
}

bool DatabaseBackup::IsBackupOf(Kind kind, const QString& name) {
    return name.size() >= kMinBackupName &&
           name.startsWith(kind == Kind::Notes ? kNotesPrefix : kAddressBookPrefix);
}

bool DatabaseBackup::IsOlderBackup(const QString& name) {
    // As in "2009-03-14--08-05-09.dat".
    return name.size() >= kMinBackupName && name[4] == QLatin1Char('-') && name[7] == QLatin1Char('-') &&
           name[10] == QLatin1Char('-') && name[11] == QLatin1Char('-');
}

QStringList DatabaseBackup::RotationDeletes(QStringList names, Kind kind, int maximum) {
    names.removeIf([](const QString& name) { return !MatchesRotationPattern(name); });
    // Every matching file counts against the maximum, but only this kind's
    // backups and the older ones are ever deleted.
    if (names.size() <= maximum)
        return {};
    auto deletable = [kind](const QString& name) { return IsBackupOf(kind, name) || IsOlderBackup(name); };
    qsizetype count = std::count_if(names.cbegin(), names.cend(), deletable);
    // Byte order of the names: time stamps sort in time order, older versions first.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QFile::encodeName(a) < QFile::encodeName(b); });
    QStringList deletes;
    for (const QString& name : names) {
        if (count <= maximum)
            break;
        if (deletable(name)) {
            deletes << name;
            --count;
        }
    }
    return deletes;
}

void DatabaseBackup::Rotate(const QString& folder, Kind kind, int maximum) {
    // A file that cannot be deleted stays; the rotation still ends as planned.
    for (const QString& name : RotationDeletes(FilesOf(folder), kind, maximum))
        QFile::remove(Paths::Join(folder, name));
}

bool DatabaseBackup::BackupNotesDatabase(const CNotesDatabase& db, const QString& programVersion,
                                         int backupMax, const QDateTime& localTime) {
    const QString folder = db.DataFolder();
    const QString backup = Paths::Join(folder, BackupFileName(Kind::Notes, programVersion, localTime));
    if (!DurableFile::Copy(db.NotesDbPath(), backup))
        return false;
    Rotate(folder, Kind::Notes, backupMax);
    // Received notes waiting in their "temp" files were answered "taken": they
    // stay for the next start, which imports them, and are never cleared here.
    return true;
}

bool DatabaseBackup::BackupAddressBook(const CNotesDatabase& db, const QString& programVersion, int backupMax,
                                       const QDateTime& localTime) {
    const QString folder = db.DataFolder();
    const QString backup = Paths::Join(folder, BackupFileName(Kind::AddressBook, programVersion, localTime));
    if (!DurableFile::Copy(db.AddressBookPath(), backup))
        return false;
    Rotate(folder, Kind::AddressBook, backupMax);
    return true;
}

void DatabaseBackup::MakeExitBackups(CNotesDatabase& db, const QString& programVersion) {
    if (db.GetPropertyInt(attr::prop::kBackupMode) != 1)
        return;
    const int backupMax = db.GetPropertyInt(attr::prop::kBackupMax);
    // A failed copy means no backup of that file; exit goes on.
    BackupNotesDatabase(db, programVersion, backupMax);
    BackupAddressBook(db, programVersion, backupMax);
}

QString DatabaseBackup::KeepDamagedCopy(const QString& path, Kind kind, const QString& programVersion,
                                        const QDateTime& localTime) {
    const QString folder = Paths::FolderOf(path);
    const QString fileName = Paths::FileNameOf(path);
    for (int number = 1; number <= kMaxKeptCopies; ++number) {
        const QString kept =
            Paths::Join(folder, CorruptedFileName(kind, programVersion, fileName, number, localTime));
        if (DurableFile::Exists(kept))
            continue;
        if (DurableFile::Copy(path, kept, DurableFile::Existing::Keep))
            return kept;
        if (!DurableFile::Exists(kept))
            return {};
    }
    return {};
}

} // namespace zarpine
