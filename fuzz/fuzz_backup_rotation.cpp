// The names in a shared data folder come from anyone who may write there: the
// rotation must take any list, and delete only backups of its own kind or
// older backups, never more than it must, never a name that is not there.
#include "storage/DatabaseBackup.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    using zarpine::DatabaseBackup;
    const int maximum = static_cast<int8_t>(data[0]);
    const QStringList names =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1))
            .split(QLatin1Char('\n'));
    for (const auto kind : {DatabaseBackup::Kind::Notes, DatabaseBackup::Kind::AddressBook}) {
        const QStringList deletes = DatabaseBackup::RotationDeletes(names, kind, maximum);
        if (deletes.size() > names.size())
            __builtin_trap();
        for (const QString& name : deletes)
            if (!names.contains(name) ||
                !(DatabaseBackup::IsBackupOf(kind, name) || DatabaseBackup::IsOlderBackup(name)))
                __builtin_trap();
    }
    return 0;
}
