#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zarpine {

class CNotesDatabase;

// The copies made of the two databases: time-stamped backups at exit with
// their rotation, and the copies of a damaged file kept aside. Every copy is
// a byte copy through DurableFile, readable by its owner only.
class DatabaseBackup {
public:
    enum class Kind { Notes, AddressBook };

    // T of every name: local time as 2009-03-14--08-05-09.
    static QString TimeStamp(const QDateTime& localTime);
    // "backup_zarpine_<version>_<T>.dat" or "backup-addrbook_<version>_<T>.dat".
    static QString BackupFileName(Kind kind, const QString& programVersion, const QDateTime& localTime);
    // "corrupted_<version>_<file>_<n>_<T>.dat", "corrupted_addrbook_<version>_<file>_<n>_<T>.dat".
    static QString CorruptedFileName(Kind kind, const QString& programVersion, const QString& fileName,
                                     int number, const QDateTime& localTime);

    // Names without their folder, as the rotation tells them apart.
    static bool IsBackupOf(Kind kind, const QString& name);
    static bool IsOlderBackup(const QString& name);
    // The rotation of one kind keeping at most `maximum`: of the names in the
    // folder that match "*--*.dat", those to delete, smallest first.
    static QStringList RotationDeletes(QStringList names, Kind kind, int maximum);

    // Exit backups; each returns whether its copy was made.
    static bool BackupNotesDatabase(const CNotesDatabase& db, const QString& programVersion, int backupMax,
                                    const QDateTime& localTime = QDateTime::currentDateTime());
    static bool BackupAddressBook(const CNotesDatabase& db, const QString& programVersion, int backupMax,
                                  const QDateTime& localTime = QDateTime::currentDateTime());
    // Both, when backupMode is 1, reading the settings from the database.
    static void MakeExitBackups(CNotesDatabase& db, const QString& programVersion);

    // Copies a damaged database file aside under the first free "corrupted_"
    // name (an earlier kept copy is never replaced); the new path, or empty.
    static QString KeepDamagedCopy(const QString& path, Kind kind, const QString& programVersion,
                                   const QDateTime& localTime = QDateTime::currentDateTime());

private:
    static void Rotate(const QString& folder, Kind kind, int maximum);
};

} // namespace zarpine
